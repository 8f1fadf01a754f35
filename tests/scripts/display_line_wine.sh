#!/usr/bin/env bash
# The README's quick start, step by step, in a Wine prefix of the test's own and a temporary
# program folder that already holds settings of the shop's: scripts/display-line (the line, COM5,
# the display's settings, PontixDisplay), then scripts/run, then the display text dropped with the
# very command the script prints; PontixDisplay shows its two rows. A second display-line while
# Pontix runs from the folder refuses to touch its settings. Ctrl+C closes Pontix, then the line,
# which takes COM5 away from the prefix again; the shop's other settings stay.
# Usage: display_line_wine.sh PREFIX
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../integration/lib.sh"
use_wine_prefix "$1"
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
needs_commands socat
needs_display

at_exit+=('for p in $(pontix_pids); do kill "$p"; done; wineserver -w >/dev/null 2>&1')
boot_wine_prefix

folder="$work/cassa"
mkdir -p "$folder"
printf '[VARIE]\r\nMF_ChkLog=-1\r\ndisplay_type=NON PRESENTE\r\n\r\n[Altro]\r\nDisplay_COM=9\r\n' >"$folder/_Pontix.ini"

# As a shell in a terminal starts a command: a process group of its own, SIGINT not ignored.
start() {  # OUTPUT COMMAND...: sets started
  local out=$1
  shift
  set -m
  "$@" >"$out" 2>&1 &
  started=$!
  set +m
  pids+=($started)
}
ctrl_c() { kill -INT -- "-$1"; }
gone() { ! kill -0 "$1" 2>/dev/null; }

cd "$work"
start "$work/line.out" "$checkout/scripts/display-line" "$folder"
line=$started
wait_for 'grep -q "Ctrl+C ends the line" "$work/line.out"' || { cat "$work/line.out"; exit 1; }
pontix_end=$(sed -n 's/.* is \(\/dev\/pts\/[0-9]*\),$/\1/p' "$work/line.out")
check '[ -n "$pontix_end" ] && [ "$(readlink "$WINEPREFIX/dosdevices/com5")" = "$pontix_end" ]' \
  "COM5 of the prefix is the line's first end ($pontix_end)"
check 'wine reg query "HKLM\\Software\\Wine\\Ports" /v COM5 2>/dev/null | grep -qF "$pontix_end"' \
  "the registry maps COM5 to it for the prefix's next sessions"
ini() { tr -d '\r' <"$folder/_Pontix.ini"; }
expected=$(printf '[VARIE]\nMF_ChkLog=-1\nDisplay_Type=ASEM\nGestaro_Setting=0\nDisplay_Active=-1\nDisplay_COM=5\n')
expected+=$(printf '\nDisplay_Parametri=9600,N,8,1\nDisplay_File=%s\\Display.txt\n\n[Altro]\nDisplay_COM=9' "$(winpath "$folder")")
check '[ "$(ini)" = "$expected" ]' \
  "the display's keys are set in [VARIE], the other keys and sections kept ($(ini | tr '\n' '|'))"
check '[ "$(grep -c $'"'"'\r$'"'"' "$folder/_Pontix.ini")" = "$(wc -l <"$folder/_Pontix.ini")" ]' "_Pontix.ini keeps CR LF lines"

# As on a machine without a display: scripts/run starts its own.
start "$work/run.out" env -u DISPLAY "$checkout/scripts/run" "$folder"
run=$started
wait_for 'grep -q " - Avvio: .*Display (ASEM su COM5)" "$folder/Pontix.log" 2>/dev/null'

again=0
"$checkout/scripts/display-line" "$folder" >"$work/again.out" 2>&1 || again=$?
check '[ "$again" = 1 ] && grep -q "^Pontix runs from" "$work/again.out"' \
  "a second display-line leaves the settings of a running Pontix alone ($(tail -1 "$work/again.out"))"

# The command the script printed, as the developer pastes it.
drop=$(grep "^  printf 'Buongiorno" "$work/line.out")
check '[ -n "$drop" ]' "display-line tells how to drop a display text"
eval "$drop"
screen=$(printf 'Buongiorno\nTotale 12,50\n--------------------')
wait_within 60 'grep -qxF -- "--------------------" "$work/line.out"' || true
check '[ "$(sed -n "/Ctrl+C ends the line/,\$p" "$work/line.out" | tail -n +2)" = "$screen" ]' \
  "PontixDisplay shows the text's two rows ($(tail -3 "$work/line.out" | tr '\n' '|'))"
check '[ ! -e "$folder/Display.txt" ]' "Pontix took the display text"

ctrl_c "$run"
wait_within 60 "gone $run" || true
check 'grep -q " - Chiusura: " "$folder/Pontix.log"' "Ctrl+C closed Pontix as after \"Esci\""
ctrl_c "$line"
wait_within 60 "gone $line" || true
check 'grep -q "^The line has gone" "$work/line.out"' "Ctrl+C ended the line"
check '[ ! -e "$WINEPREFIX/dosdevices/com5" ]' "COM5 is gone from the prefix with the line"
check '! wine reg query "HKLM\\Software\\Wine\\Ports" /v COM5 >/dev/null 2>&1' "and from its registry"
check 'grep -q "^MF_ChkLog=-1" "$folder/_Pontix.ini"' "the shop's own settings stay"
[ "$fail" = 0 ] || { cat "$work/line.out" "$work/run.out"; }
[ "$fail" = 0 ] && echo "the quick start showed the display text on the line, and Ctrl+C closed Pontix and the line"
exit $fail
