#!/usr/bin/env bash
# The installer under Wine, in a prefix of the test's own: the installer and the uninstaller
# show Pontix's icon; a silent install leaves the files, the Start-menu folder (Pontix, LEGGIMI,
# the uninstaller) and the Run key; Pontix starts from the Run key's command line; an upgrade
# over the running copy closes it through its close message, without the exit question, once
# the fiscal receipt it is delivering is done, and keeps a changed _Pontix.ini; the uninstaller
# stops the program, removes what it installed and nothing else, and its last page says it
# uninstalled and what stays. The installer and the uninstaller carry the DPI-aware manifest; the
# uninstall entry has the installed files' size and LEGGIMI as its help link. Installed again and
# uninstalled with the option to remove the data (its check box, or /RIMUOVIDATI when silent),
# the settings, jobs, logs, crash reports and session file go, and the technician's own files in
# the folder stay.
# In a 64-bit prefix the x64 exe is installed, in a 32-bit one (x86) the x86 exe; the stand-in
# driver and the page reader are 64-bit programs, so the job in flight and the pages are
# looked at in the 64-bit prefix only.
# Usage: installer_wine.sh SETUP_EXE PREFIX x64|x86 PONTIX_ICO STANDIN_EXE SETUP_PAGES_EXE
set -euo pipefail
setup=$1
source "$(dirname "${BASH_SOURCE[0]}")/../integration/lib.sh"
# Installed and started as a shop has it: with its guardian.
unset PONTIX_TEST_SENZA_GUARDIANO
use_wine_prefix "$2"
arch=$3
icon=$4
standin=$5
setup_pages=$6
if [ "$arch" = x86 ]; then
  [ -e /usr/lib/wine/wine ] || { echo "no 32-bit Wine (wine32:i386): skipped"; exit 77; }
  export WINEARCH=win32
fi
needs_display

pontix_running() { [ -n "$(pontix_pids)" ]; }
# (A page left open on a failure would hold wineserver -w: the prefix is the test's own.)
end_prefix_at_exit
boot_wine_prefix --fresh

shows_pontix_icon() { python3 "$(dirname "${BASH_SOURCE[0]}")/pe_icons.py" "$1" "$icon"; }
check 'shows_pontix_icon "$setup"' "the installer shows Pontix's icon"
# Windows scales the pages of a program that does not say it is DPI-aware as a blurred picture.
dpi_aware() { grep -aq '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' "$1"; }
check 'dpi_aware "$setup"' "the installer's manifest says it is DPI-aware"

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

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
check 'shows_pontix_icon "$folder/Disinstalla Pontix.exe"' "the uninstaller shows Pontix's icon"
start_menu=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")"/Microsoft/Windows/Start Menu/Programs"
# A link names its target's path; Wine's links carry it in the ANSI and in the UTF-16 form.
links_to() {
  [ -f "$1" ] || return 1
  grep -qaF "$2" "$1" || grep -qaF "$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE)" "$1"
}
check 'links_to "$start_menu/Pontix/Pontix.lnk" "Pontix.exe"' "the Start-menu folder holds Pontix"
check 'links_to "$start_menu/Pontix/LEGGIMI.lnk" "LEGGIMI.txt"' "the Start-menu folder holds LEGGIMI"
check 'links_to "$start_menu/Pontix/Disinstalla Pontix.lnk" "Disinstalla Pontix.exe"' "the Start-menu folder holds the uninstaller"
check '[ ! -e "$start_menu/Pontix.lnk" ]' "no single entry beside the folder"
check '[ "$(pe_machine "$folder/Pontix.exe")" = "$([ "$arch" = x64 ] && echo 8664 || echo 014c)" ]' \
  "the $arch exe is installed"
command_line=$(reg_value "$run_key" Pontix)
check '[ "$command_line" = "\"$installed\\Pontix.exe\"" ]' "the Run key starts the installed exe"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pontix'
check '[ -n "$(reg_value "$uninstall_key" UninstallString)" ]' "the uninstaller is registered for this user"
check 'dpi_aware "$folder/Disinstalla Pontix.exe"' "the uninstaller's manifest says it is DPI-aware"
# In KB, rounded up: what the installer put there.
installed_bytes=$(cat "$folder/Pontix.exe" "$folder/LEGGIMI.txt" "$folder/Disinstalla Pontix.exe" | wc -c)
estimated=$(reg_value "$uninstall_key" EstimatedSize)
check '[ -n "$estimated" ] && [ "$((estimated))" = "$(((installed_bytes + 1023) / 1024))" ]' \
  "the uninstall entry's EstimatedSize is the installed files' size in KB ($estimated for $installed_bytes bytes)"
check '[ "$(reg_value "$uninstall_key" HelpLink)" = "$installed\\LEGGIMI.txt" ]' \
  "the uninstall entry's help link is LEGGIMI in the program folder ($(reg_value "$uninstall_key" HelpLink))"
[ $fail -eq 0 ] || exit 1

# The shop's fiscal printer: an RCH ONDA taken over from Gestaro, its driver a stand-in that
# answers a receipt after ten seconds, so the upgrade comes while a receipt is being delivered.
# (Only in the 64-bit prefix, where the 64-bit stand-in runs.)
with_job=$([ "$arch" = x64 ] && echo 1 || echo 0)
if [ "$with_job" = 1 ]; then
  onda_driver "$standin" "$work/Driver/Onda Driver.exe" 1000
  gestaro_onda "$work/Tarvenix" 30 "$work/Driver/Onda Driver.exe"
  pontix_takes_over "$folder/_Pontix.ini" "$work/Tarvenix" "$work/Driver/MF_File.txt" "$work/Driver/MF_Output.txt"
fi

# At logon Windows runs the Run key's command line: a quoted program path, started from a
# working folder that is not the program's.
start_from_run_key() {
  local program=${command_line#\"}
  program=${program%\"}
  (cd "$work" && exec wine "$program") >"$work/pontix.log" 2>&1 &
  launcher=$!
  pids+=($launcher)
  wait_for 'grep -q "^RunTimeGestaro=" "$folder/_Pontix.ini" && [ -d "$folder/IN" ]'
}
start_from_run_key
check 'pontix_running' "Pontix runs, started from the Run key"
# A normal start leaves a guardian: the program, and beside it a Pontix.exe "/guardiano".
# (The folder as the program names it is the C: drive's: any of the prefix's own will do.)
guardians() {
  local p
  for p in $(pontix_pids); do { tr '\0' '\n' <"/proc/$p/cmdline"; } 2>/dev/null | grep -qx /guardiano && echo "$p"; done
  return 0
}
one_with_its_guardian() { [ "$(guardians | wc -l)" = 1 ] && [ "$(pontix_pids | wc -l)" = 2 ]; }
wait_for 'one_with_its_guardian' || true
check 'one_with_its_guardian' "Pontix runs with its guardian ($(pontix_pids | wc -l) processes, $(guardians | wc -l) guardian)"

# The shop's own settings and jobs, which an upgrade and the uninstaller must leave alone.
printf 'MF_ChkLog=-1\r\n' >>"$folder/_Pontix.ini"
printf 'note' >"$folder/note del tecnico.txt"

if [ "$with_job" = 1 ]; then
  receipt=$(printf 'SCONTRINO 1\r\nTOTALE 10,00\r\n')
  printf '%s' "$receipt" | write_aside "$folder/Gestaro/scontrino 1.txt"
  # Handed to the driver, whose answer is still to come.
  wait_for 'grep -q "^started: " "$work/Driver/journal.txt" 2>/dev/null'
  check '[ ! -e "$work/Driver/MF_Output.txt" ] && [ -n "$(find "$folder/IN" -type f)" ]' \
    "the receipt is still with the driver when the upgrade starts"
fi

running_before=$(pontix_pids)
wine "$setup" /S >"$work/upgrade.log" 2>&1
check '[ -f "$folder/Pontix.exe" ]' "the upgrade leaves an exe"
# Ended by its close message it returns 0, like "Esci"; ended by force, 1.
status=0
wait "$launcher" || status=$?
check '[ "$status" = 0 ]' "the upgrade closed the running copy through its close message (exit status $status)"
if [ "$with_job" = 1 ]; then
  check '[ "$(grep -c "^started: " "$work/Driver/journal.txt")" = 1 ]' "the receipt in flight went to the driver once"
  check '[ "$(cat "$work/Driver/MF_File.txt" 2>/dev/null)" = "$receipt" ] || [ ! -e "$work/Driver/MF_File.txt" ]' \
    "the driver was given the receipt"
  check '[ ! -e "$work/Driver/MF_Output.txt" ]' "the driver's answer was taken before the program ended"
  check '[ -z "$(find "$folder/Gestaro" "$folder/IN" -type f)" ]' "the receipt left the work folders"
  check '[ -z "$(find "$folder/Accantonati" -type f 2>/dev/null)" ]' \
    "the copy started again found no half-done receipt to set aside"
fi
# (Wine's launcher of an ended program may take a moment to follow it.)
for p in $running_before; do
  wait_for "[ ! -e /proc/$p ]" || true
  check '[ ! -e "/proc/$p" ]' "the upgrade ended the running copy $p to replace it ($({ tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null))"
done
wait_for 'pontix_running'
check 'pontix_running' "the copy that ran before the upgrade runs again after it"
wait_for 'one_with_its_guardian' || true
check 'one_with_its_guardian' \
  "the copy started again is one program with one guardian ($(pontix_pids | wc -l) processes, $(guardians | wc -l) guardian)"
# (The copy started again rewrites its flags and takeover keys; the shop's own change stays.)
check 'grep -q "^MF_ChkLog=-1" "$folder/_Pontix.ini"' "the upgrade keeps the changed _Pontix.ini"

mkdir -p "$folder/Accantonati"
printf 'job' >"$folder/Accantonati/20261218-1200 scontrino.txt"
(cd "$folder" && find . | sort) >"$work/files-before"
if [ "$with_job" = 1 ]; then
  # Through its pages, as the technician does: the last one says it uninstalled.
  pages() { wine "$setup_pages" "$@" 2>/dev/null | tr -d '\r'; }
  wine "$folder/Disinstalla Pontix.exe" >"$work/uninstall.log" 2>&1 &
  check 'pages click "Disinstallazione di Pontix" "Disinstalla" >/dev/null' "the uninstaller asks before it uninstalls"
  check 'pages wait "Disinstallazione di Pontix" "Fine" >/dev/null' "the uninstaller reaches its last page"
  pages texts "Disinstallazione di Pontix" >"$work/last-page.txt" || true
  check 'grep -q "Pontix è stato disinstallato" "$work/last-page.txt"' "the last page says Pontix was uninstalled"
  check 'grep -q "Nella cartella del programma restano _Pontix.ini" "$work/last-page.txt"' "the last page says what stays"
  check '! grep -qi "installazione completata" "$work/last-page.txt" || grep -q "Disinstallazione completata" "$work/last-page.txt"' \
    "the last page does not say an installation was completed"
  pages click "Disinstallazione di Pontix" "Fine" >/dev/null || true
else
  wine "$folder/Disinstalla Pontix.exe" /S >"$work/uninstall.log" 2>&1
fi
# The uninstaller runs on from a copy of itself; it is done when its own file is gone.
wait_for '[ ! -e "$folder/Disinstalla Pontix.exe" ]'
wait_for '! pontix_running'
check '! pontix_running' "the uninstaller stopped Pontix"
for file in Pontix.exe LEGGIMI.txt "Disinstalla Pontix.exe"; do
  check '[ ! -e "$folder/$file" ]' "$file is removed"
done
check '[ ! -e "$start_menu/Pontix" ]' "the Start-menu folder is removed"
check '[ -z "$(reg_value "$run_key" Pontix)" ]' "the Run key value is removed"
check '[ -z "$(reg_value "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pontix" UninstallString)" ]' \
  "the uninstall entry is removed"
check 'grep -q "^MF_ChkLog=-1" "$folder/_Pontix.ini"' "_Pontix.ini stays"
check '[ -f "$folder/Accantonati/20261218-1200 scontrino.txt" ]' "the set-aside jobs stay"
for sub in Gestaro IN CortGestaro CortIN; do check '[ -d "$folder/$sub" ]' "the job folder $sub stays"; done
grep -vx -e './Pontix.exe' -e './LEGGIMI.txt' -e './Disinstalla Pontix.exe' "$work/files-before" >"$work/files-expected"
(cd "$folder" && find . | sort) >"$work/files-after"
check 'diff "$work/files-expected" "$work/files-after"' "everything else in the folder stays"
[ $fail -eq 0 ] || exit 1

# Installed again over what stayed, running, with the data of a till that has worked for a while
# and files of the technician's beside it; then uninstalled with its data.
wine "$setup" /S >"$work/setup-again.log" 2>&1
wineserver -w >/dev/null 2>&1 || true
# Started until its start line is in the log: now and then Wine fails to start a program at all
# ("ShellExecuteEx failed: Internal error"), and such a start is made again, at most twice.
starts() { grep -c " - Avvio: Pontix versione " "$folder/Pontix.log" 2>/dev/null || true; }
before=$(starts)
for attempt in 1 2 3; do
  start_from_run_key
  wait_within 60 '[ "$(starts)" -gt "$before" ]' && break
  grep -q "ShellExecuteEx failed" "$work/pontix.log" || break
done
check '[ "$(starts)" -gt "$before" ] && pontix_running' "Pontix runs again from the Run key ($(cat "$work/pontix.log"))"
mkdir -p "$folder/Rapporti" "$folder/Listini"
printf 'old' >"$folder/Pontix.log.1"
printf 'dump' >"$folder/Rapporti/Pontix 2027-01-03 19.04.35.dmp"
printf 'Regolare\r\n' >"$folder/Sessione.txt"
printf 'job' >"$folder/CortIN/preconto.txt"
printf 'prezzi' >"$folder/Listini/prezzi.txt"
data=(_Pontix.ini Pontix.log Pontix.log.1 Sessione.txt Pontix.prom Gestaro IN CortGestaro CortIN Accantonati Rapporti)
for item in "${data[@]}"; do check '[ -e "$folder/$item" ]' "$item is there before the uninstall"; done
remove_data="Togliere anche impostazioni, lavori e registri"
if [ "$with_job" = 1 ]; then
  wine "$folder/Disinstalla Pontix.exe" >"$work/uninstall-data.log" 2>&1 &
  check 'pages click "Disinstallazione di Pontix" "$remove_data" >/dev/null' "the first page offers to remove the data too"
  check 'pages click "Disinstallazione di Pontix" "Disinstalla" >/dev/null' "the uninstaller asks before it uninstalls"
  check 'pages wait "Disinstallazione di Pontix" "Fine" >/dev/null' "the uninstaller reaches its last page"
  pages texts "Disinstallazione di Pontix" >"$work/last-page-data.txt" || true
  check 'grep -q "Sono stati tolti anche _Pontix.ini" "$work/last-page-data.txt"' "the last page says the data went too"
  pages click "Disinstallazione di Pontix" "Fine" >/dev/null || true
else
  wine "$folder/Disinstalla Pontix.exe" /S /RIMUOVIDATI >"$work/uninstall-data.log" 2>&1
fi
wait_for '[ ! -e "$folder/Disinstalla Pontix.exe" ]'
wait_for '! pontix_running'
check '! pontix_running' "the uninstaller stopped Pontix before removing its data"
wait_for '[ ! -e "$folder/_Pontix.ini" ]' || true
for item in "${data[@]}" Pontix.exe LEGGIMI.txt; do check '[ ! -e "$folder/$item" ]' "$item is removed with the data"; done
check '[ -f "$folder/note del tecnico.txt" ] && [ -f "$folder/Listini/prezzi.txt" ]' \
  "the technician's own files in the folder stay ($(cd "$folder" && find . | sort | tr '\n' ' '))"
check '[ -z "$(reg_value "$uninstall_key" UninstallString)" ]' "the uninstall entry is removed"
[ $fail -eq 0 ] && echo "$arch: installed silently with its icons and Start-menu folder, started from the Run key, upgraded by closing the running copy after its job and keeping the settings, uninstalled leaving the settings and jobs, then with them, leaving the technician's files"
exit $fail
