#!/usr/bin/env bash
# How long the installer waits for a running copy it closes, under Wine, in a prefix of the
# test's own. The copy's answer to the close message is how many seconds its jobs in flight may
# still take; the installer waits that long and a margin, never less than its two minutes.
#   answer:  two stand-ins for a running Pontix (pontix_close_answerer) as the installed exe: one
#            that answers 120 and ends 125 s after the message, longer than the two minutes, is
#            waited for and ends by itself; one that does not understand the message (answers 0)
#            is ended by force at once.
#   receipt: the real Pontix.exe handing a receipt to a fiscal driver that never answers, with
#            MF_Ritardo 40 (102 steps of 0.4 s): the upgrade closes it through its message once
#            all the receipt's steps are over, nothing ends it by force, and the copy started
#            again finds nothing to set aside.
# Usage: close_wine.sh answer|receipt SETUP_EXE PREFIX ANSWERER_EXE SILENT_DRIVER_EXE
set -euo pipefail
mode=$1
setup=$2
source "$(dirname "${BASH_SOURCE[0]}")/../integration/lib.sh"
answerer=$4
silent=$5
needs_display
fresh_wine_prefix "$3"

wine "$setup" /S >"$work/setup.log" 2>&1
wineserver -w >/dev/null 2>&1 || true
installed=$(reg_value 'HKCU\Software\Pontix' InstallDir)
folder=$(winepath -u "$installed" 2>/dev/null)
check '[ -f "$folder/Pontix.exe" ]' "Pontix is installed"
[ $fail -eq 0 ] || exit 1

# A program started as the installed exe, from a working folder that is not the program's.
start_installed() { start_program "$1" "$folder/Pontix.exe" "${@:2}"; }  # OUT ARGS...: its launcher's pid in $launcher
status_of() { local status=0; wait "$1" || status=$?; echo "$status"; }

answer() {
  cp "$answerer" "$folder/Pontix.exe"
  start_installed "$work/patient.log" 120 125
  local patient=$launcher
  start_installed "$work/deaf.log" 0
  local deaf=$launcher
  wait_for 'grep -q ready "$work/patient.log" && grep -q ready "$work/deaf.log"'
  wine "$setup" /S >"$work/upgrade.log" 2>&1
  check '[ "$(status_of "$patient")" = 0 ]' \
    "a copy that says its jobs take two minutes more is waited for past the usual two minutes, and ends by itself"
  check '[ "$(status_of "$deaf")" = 1 ]' "a copy that does not understand the close message is ended by force"
  check '! cmp -s "$folder/Pontix.exe" "$answerer"' "the upgrade replaced the exe"
}

receipt() {
  local driver="$work/Driver"
  onda_driver "$silent" "$driver/Onda Driver.exe" 0 never
  gestaro_onda "$work/Tarvenix" 40 "$driver/Onda Driver.exe"
  pontix_takes_over "$folder/_Pontix.ini" "$work/Tarvenix" "$driver/MF_File.txt" "$driver/MF_Output.txt" --log
  mkdir -p "$WINEPREFIX/drive_c/Pontix"
  local log="$WINEPREFIX/drive_c/Pontix/MF.log"
  : >"$log"
  start_installed "$work/pontix.log"
  local running=$launcher
  wait_for 'grep -q "^WEB_chkDial=" "$folder/_Pontix.ini" && [ -d "$folder/IN" ]'
  printf 'SCONTRINO 1\r\nTOTALE 10,00\r\n' | write_aside "$folder/Gestaro/scontrino 1.txt"
  wait_for 'grep -q "^started: " "$driver/journal.txt" 2>/dev/null'
  check '[ -n "$(find "$folder/IN" -type f)" ]' "the receipt is with its driver when the upgrade starts"
  wine "$setup" /S >"$work/upgrade.log" 2>&1
  check '[ "$(status_of "$running")" = 0 ]' "the upgrade closed the copy through its close message, nothing ended it by force"
  check '[ "$(grep -c " - File scontrino: .*scontrino 1.txt - non ha generato file di output" "$log")" = 1 ]' \
    "the receipt had all its wait steps before the program ended"
  check '[ "$(grep -c "^started: " "$driver/journal.txt")" = 1 ]' "the driver was started once"
  check '[ -z "$(find "$folder/Gestaro" "$folder/IN" -type f)" ]' "the receipt left the work folders"
  wait_for '[ "$(grep -c "Avvio: Pontix versione" "$folder/Pontix.log")" = 2 ]' || true
  check '[ -z "$(find "$folder/Accantonati" -type f 2>/dev/null)" ]' \
    "the copy started again found no half-done receipt to set aside"
}

case "$mode" in
answer) answer ;;
receipt) receipt ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac
[ $fail -eq 0 ] && echo "$mode: all checks passed"
exit $fail
