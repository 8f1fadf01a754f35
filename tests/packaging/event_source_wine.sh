#!/usr/bin/env bash
# The event log's source "Pontix" under Wine, in a prefix of the test's own: the installer
# registers it (EventMessageFile the installed exe, TypesSupported 7), as Wine lets the user
# write the machine's keys; the uninstaller removes it, but leaves one that names another
# folder's Pontix. Where the key cannot be written, as for a user without administrator rights
# on Windows, the install and the uninstall go on and leave the key as it was.
# Usage: event_source_wine.sh SETUP_EXE PREFIX READ_ONLY_KEY_EXE
set -euo pipefail
setup=$1
source "$(dirname "${BASH_SOURCE[0]}")/../integration/lib.sh"
read_only_key=$3
needs_display
fresh_wine_prefix "$2"

source_key='SYSTEM\CurrentControlSet\Services\EventLog\Application\Pontix'
key="HKLM\\$source_key"
install() { wine "$setup" /S "$@" >>"$work/setup.log" 2>&1; wineserver -w >/dev/null 2>&1 || true; }
uninstall() {
  wine "$folder/Disinstalla Pontix.exe" /S >>"$work/setup.log" 2>&1
  # The uninstaller runs on from a copy of itself; it is done when its own file is gone.
  wait_for '[ ! -e "$folder/Disinstalla Pontix.exe" ]'
  wineserver -w >/dev/null 2>&1 || true
}
# Nothing left of the key: neither its values nor the key itself.
key_gone() { ! wine reg query "$key" >/dev/null 2>&1; }

install
installed=$(reg_value 'HKCU\Software\Pontix' InstallDir)
folder=$(winepath -u "$installed" 2>/dev/null)
check '[ -f "$folder/Pontix.exe" ]' "Pontix is installed"
check '[ "$(reg_value "$key" EventMessageFile)" = "$installed\\Pontix.exe" ]' \
  "the source names the installed exe as its message file ($(reg_value "$key" EventMessageFile))"
check 'wine reg query "$key" /v EventMessageFile 2>/dev/null | grep -q REG_EXPAND_SZ' "the message file is an expandable text"
check '[ "$(reg_value "$key" TypesSupported)" = 0x7 ]' "the source supports information, warnings and errors"
uninstall
check 'key_gone' "the uninstaller removes the source"

# Another folder's Pontix named since: its source stays.
install
wine reg add "$key" /v EventMessageFile /t REG_EXPAND_SZ /d 'C:\Cassa 2\Pontix.exe' /f >/dev/null 2>&1
uninstall
check '[ "$(reg_value "$key" EventMessageFile)" = "C:\\Cassa 2\\Pontix.exe" ]' "the uninstaller leaves another folder's source"
wine reg delete "$key" /f >/dev/null 2>&1

# The key as a user without administrator rights meets it: the install goes on without it.
wine "$read_only_key" "$source_key" EventMessageFile 'C:\Cassa 2\Pontix.exe' >"$work/lock.log" 2>&1 ||
  check false "the key is made read-only ($(cat "$work/lock.log"))"
check '! wine reg add "$key" /v TypesSupported /t REG_DWORD /d 7 /f >/dev/null 2>&1' "the key cannot be written"
install
check '[ -f "$folder/Pontix.exe" ] && [ -f "$folder/Disinstalla Pontix.exe" ]' "refused the key, the install still completes"
check '[ "$(reg_value "$key" EventMessageFile)" = "C:\\Cassa 2\\Pontix.exe" ] && [ -z "$(reg_value "$key" TypesSupported)" ]' \
  "refused, the key stays as it was"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
check '[ -n "$(reg_value "$run_key" Pontix)" ]' "refused, the autostart is still set"
uninstall
check '[ ! -e "$folder/Pontix.exe" ]' "the uninstall completes"
[ $fail -eq 0 ] && echo "the source is registered by the install and removed by the uninstall; another folder's stays; refused, both go on"
exit $fail
