#!/usr/bin/env bash
# The installer under Wine, in a prefix of the test's own: a silent install leaves the files,
# the Start-menu entry and the Run key; Pontix starts from the Run key's command line; an
# upgrade over the running copy keeps a changed _Pontix.ini; the uninstaller stops the program
# and removes what it installed and nothing else.
# In a 64-bit prefix the x64 exe is installed, in a 32-bit one (x86) the x86 exe.
# Usage: installer_wine.sh SETUP_EXE PREFIX x64|x86
set -euo pipefail
setup=$1
source "$(dirname "${BASH_SOURCE[0]}")/../integration/lib.sh"
use_wine_prefix "$2"
arch=$3
if [ "$arch" = x86 ]; then
  [ -e /usr/lib/wine/wine ] || { echo "no 32-bit Wine (wine32:i386): skipped"; exit 77; }
  export WINEARCH=win32
fi
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

pontix_running() { [ -n "$(pontix_pids)" ]; }
at_exit+=('for p in $(pontix_pids); do kill "$p"; done; wineserver -w >/dev/null 2>&1')
rm -rf "$WINEPREFIX"
wineboot --init >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
reg_value() {  # KEY NAME: the value's data, or nothing
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

wine "$setup" /S >"$work/setup.log" 2>&1
wineserver -w >/dev/null 2>&1 || true

installed=$(reg_value 'HKCU\Software\Pontix' InstallDir)
check '[ -n "$installed" ]' "the install folder is recorded"
folder=$(winepath -u "$installed" 2>/dev/null)
local_appdata=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
check '[ "$(realpath -m "$folder")" = "$(realpath -m "$local_appdata/Pontix")" ]' \
  "the default folder is the user's local application data + \\Pontix"
for file in Pontix.exe LEGGIMI.txt _Pontix.ini "Disinstalla Pontix.exe"; do
  check '[ -f "$folder/$file" ]' "$file is installed"
done
start_menu=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")"/Microsoft/Windows/Start Menu/Programs"
check '[ -f "$start_menu/Pontix.lnk" ]' "the Start-menu entry is there"
# The PE header's machine field: 8664 for x64, 014c for x86.
pe_machine() {
  local offset
  offset=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
  od -An -t x2 -j "$offset" -N 6 "$1" | awk '{print $3}'
}
check '[ "$(pe_machine "$folder/Pontix.exe")" = "$([ "$arch" = x64 ] && echo 8664 || echo 014c)" ]' \
  "the $arch exe is installed"
command_line=$(reg_value "$run_key" Pontix)
check '[ "$command_line" = "\"$installed\\Pontix.exe\"" ]' "the Run key starts the installed exe"
check '[ -n "$(reg_value "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pontix" UninstallString)" ]' \
  "the uninstaller is registered for this user"
[ $fail -eq 0 ] || exit 1

# At logon Windows runs the Run key's command line: a quoted program path, started from a
# working folder that is not the program's.
start_from_run_key() {
  local program=${command_line#\"}
  program=${program%\"}
  (cd "$work" && exec wine "$program") >"$work/pontix.log" 2>&1 &
  pids+=($!)
  wait_for 'grep -q "^RunTimeGestaro=" "$folder/_Pontix.ini" && [ -d "$folder/IN" ]'
}
start_from_run_key
check 'pontix_running' "Pontix runs, started from the Run key"

# The shop's own settings and jobs, which an upgrade and the uninstaller must leave alone.
printf 'MF_ChkLog=-1\r\n' >>"$folder/_Pontix.ini"
mkdir -p "$folder/Accantonati"
printf 'job' >"$folder/Accantonati/20261218-1200 scontrino.txt"
printf 'note' >"$folder/note del tecnico.txt"

running_before=$(pontix_pids)
wine "$setup" /S >"$work/upgrade.log" 2>&1
check '[ -f "$folder/Pontix.exe" ]' "the upgrade leaves an exe"
# (Wine's launcher of an ended program may take a moment to follow it.)
for p in $running_before; do
  wait_for "[ ! -e /proc/$p ]" || true
  check '[ ! -e "/proc/$p" ]' "the upgrade ended the running copy $p to replace it ($({ tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null))"
done
wait_for 'pontix_running'
check 'pontix_running' "the copy that ran before the upgrade runs again after it"
# (The copy started again rewrites its flags and takeover keys; the shop's own change stays.)
check 'grep -q "^MF_ChkLog=-1" "$folder/_Pontix.ini"' "the upgrade keeps the changed _Pontix.ini"

(cd "$folder" && find . | sort) >"$work/files-before"
wine "$folder/Disinstalla Pontix.exe" /S >"$work/uninstall.log" 2>&1
# The uninstaller runs on from a copy of itself; it is done when its own file is gone.
wait_for '[ ! -e "$folder/Disinstalla Pontix.exe" ]'
wait_for '! pontix_running'
check '! pontix_running' "the uninstaller stopped Pontix"
for file in Pontix.exe LEGGIMI.txt "Disinstalla Pontix.exe"; do
  check '[ ! -e "$folder/$file" ]' "$file is removed"
done
check '[ ! -e "$start_menu/Pontix.lnk" ]' "the Start-menu entry is removed"
check '[ -z "$(reg_value "$run_key" Pontix)" ]' "the Run key value is removed"
check '[ -z "$(reg_value "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pontix" UninstallString)" ]' \
  "the uninstall entry is removed"
check 'grep -q "^MF_ChkLog=-1" "$folder/_Pontix.ini"' "_Pontix.ini stays"
check '[ -f "$folder/Accantonati/20261218-1200 scontrino.txt" ]' "the set-aside jobs stay"
for sub in Gestaro IN CortGestaro CortIN; do check '[ -d "$folder/$sub" ]' "the job folder $sub stays"; done
grep -vx -e './Pontix.exe' -e './LEGGIMI.txt' -e './Disinstalla Pontix.exe' "$work/files-before" >"$work/files-expected"
(cd "$folder" && find . | sort) >"$work/files-after"
check 'diff "$work/files-expected" "$work/files-after"' "everything else in the folder stays"
[ $fail -eq 0 ] && echo "$arch: installed silently, started from the Run key, upgraded keeping the settings, uninstalled leaving the settings and jobs"
exit $fail
