#!/usr/bin/env bash
# scripts/run as a developer uses it, in a Wine prefix of the test's own, on a temporary program
# folder whose fiscal printer is a stand-in driver; Ctrl+C comes as a terminal sends it, SIGINT
# to the script's whole process group, while a receipt waits for the driver's answer:
#   close: Pontix is closed by its close message: the receipt in flight gets its answer, then the
#          program ends with its "Chiusura:" line in Pontix.log, and so does the script, with 0;
#          the script runs without a display and starts its own;
#   twice: the driver never answers; the first Ctrl+C leaves Pontix waiting for it, the second
#          ends it at once.
# Usage: run_wine.sh close|twice PREFIX STANDIN_EXE SILENT_EXE
set -euo pipefail
mode=$1
source "$(dirname "${BASH_SOURCE[0]}")/../integration/lib.sh"
use_wine_prefix "$2"
standin=$3
silent=$4
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
needs_display

at_exit+=('for p in $(pontix_pids); do kill "$p"; done; wineserver -w >/dev/null 2>&1')

folder="$work/Cassa 1"
# The answer 8 s after the receipt, well within its 102 wait steps of half a second.
onda_driver "$([ "$mode" = close ] && echo "$standin" || echo "$silent")" "$folder/Driver/OndaDriver.exe" 800
{
  printf '[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_Ritardo=50\r\n'
  printf 'MF_File=%s\r\nMF_File_Output=%s\r\nMF_Driver=%s\r\n' "$(winpath "$folder/Driver/MF_File.txt")" \
    "$(winpath "$folder/Driver/MF_Output.txt")" "$(winpath "$folder/Driver/OndaDriver.exe")"
} >"$folder/_Pontix.ini"

# As a shell in a terminal starts a command: a process group of its own, SIGINT not ignored.
# Without a display (close), the script starts one of its own, which the terminal's Ctrl+C must
# not reach either.
without_display=()
[ "$mode" = close ] && without_display=(env -u DISPLAY)
set -m
"${without_display[@]}" "$checkout/scripts/run" "$folder" >"$work/run.out" 2>&1 &
script=$!
set +m
pids+=($script)
ctrl_c() { kill -INT -- "-$script"; }
script_ended() { ! kill -0 "$script" 2>/dev/null; }
# Waits up to SECONDS for the script to end; sets its exit status.
script_status() {
  wait_within "$1" script_ended || true
  status=0
  wait "$script" || status=$?
}

wait_for 'grep -q " - Avvio: Pontix versione " "$folder/Pontix.log" 2>/dev/null'
wait_for '[ -n "$(pontix_pids)" ]'
printf 'SCONTRINO 1\r\nTOTALE 10,00\r\n' | write_aside "$folder/Gestaro/scontrino.txt"
wait_for 'grep -q "^started: " "$folder/Driver/journal.txt" 2>/dev/null'
in_flight() { [ -e "$folder/IN/scontrino.txt" ]; }
check in_flight "the receipt waits for the driver's answer when Ctrl+C comes"

ctrl_c
sleep 3
check '[ -n "$(pontix_pids)" ] && ! script_ended' "after Ctrl+C Pontix and the script wait for the receipt in flight"
check 'grep -q "^Closing Pontix" "$work/run.out"' "the script says it is closing Pontix"

case "$mode" in
close)
  script_status 90
  check '[ "$status" = 0 ]' "the script ended with Pontix's own status, 0 (got $status)"
  check '[ -z "$(pontix_pids)" ]' "Pontix has ended"
  check 'grep -q " - Chiusura: Pontix versione " "$folder/Pontix.log"' "Pontix logged its end, as after \"Esci\""
  check 'grep -q "Misuratore fiscale - .*scontrino.txt - confermato dal driver" "$folder/Pontix.log"' \
    "the receipt in flight was confirmed by the driver before the end"
  check '[ "$(grep -c "^started: " "$folder/Driver/journal.txt")" = 1 ]' "the driver was started once"
  check '[ -z "$(find "$folder/Gestaro" "$folder/IN" -type f)" ]' "the receipt left the work folders"
  ;;
twice)
  ctrl_c
  script_status 60
  check 'grep -q "^Ending Pontix at once" "$work/run.out"' "the second Ctrl+C says it ends Pontix at once"
  check '[ -z "$(pontix_pids)" ]' "the second Ctrl+C ended Pontix"
  check '! grep -q " - Chiusura: " "$folder/Pontix.log"' "Pontix did not wait for the silent driver's steps"
  check '[ "$status" != 0 ]' "the script tells that Pontix was ended (status $status)"
  ;;
esac
check 'grep -q "^Pontix has ended" "$work/run.out"' "the script says Pontix has ended"
[ "$fail" = 0 ] || cat "$work/run.out"
[ "$fail" = 0 ] && echo "$mode: scripts/run closed Pontix on Ctrl+C as the mode asks"
exit $fail
