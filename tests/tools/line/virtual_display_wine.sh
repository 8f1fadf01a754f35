#!/usr/bin/env bash
# The virtual display under Wine with the real Pontix.exe: the two ends of a socat pty pair are
# COM5 and COM6 of a Wine prefix of the test's own; Pontix shows a display file on COM5 as each
# model, and PontixDisplay.exe --once, listening on COM6, must print that model's two rows.
# Usage: virtual_display_wine.sh PONTIX_EXE DISPLAY_TOOL_EXE PREFIX
set -euo pipefail
exe=$1
tool=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../integration/lib.sh"
use_wine_prefix "$3"
needs_commands socat
needs_display

at_exit+=('wineserver -w >/dev/null 2>&1')

pty_pair line
pontix_end=$(pty_end line 1)
display_end=$(pty_end line 2)
map_ports "COM5=$pontix_end" "COM6=$display_end"

folder="$WINEPREFIX/drive_c/pontix-virtual-display"
rm -rf "$folder"
mkdir -p "$folder"
cp "$exe" "$folder/Pontix.exe"
cp "$tool" "$folder/PontixDisplay.exe"

# show MODEL FILE_TEXT EXPECTED_SCREEN
show() {
  local model=$1 text=$2 expected=$3
  printf '[VARIE]\r\nGestaro_Setting=0\r\nDisplay_Active=-1\r\nDisplay_Type=%s\r\nDisplay_COM=5\r\nDisplay_Parametri=9600,N,8,1\r\nDisplay_File=C:\\pontix-virtual-display\\Display.txt\r\nDisplay_Delay=0\r\n' \
    "$model" >"$folder/_Pontix.ini"
  wine "$folder/PontixDisplay.exe" --model "$model" --port COM6 --once >"$work/screen" 2>"$work/tool.log" &
  local listener=$!
  pids+=($listener)
  wait_for "prefix_holds '$display_end'"
  start_program "$work/pontix.log" "$folder/Pontix.exe"
  local pontix=$launcher
  wait_for 'grep -q "^RunTimeGestaro=" "$folder/_Pontix.ini"'
  printf '%b' "$text" | write_aside "$folder/Display.txt"
  wait_for "! kill -0 $listener 2>/dev/null"
  check '[ "$(tr -d "\r" <"$work/screen")" = "$(printf "%b" "$expected")" ]' \
    "$model: PontixDisplay printed $(od -An -c "$work/screen" | tr -s ' ') for $(printf "%q" "$expected")"
  kill "$pontix" 2>/dev/null || true
  wait_for "! kill -0 $pontix 2>/dev/null"
}

show ASEM 'Buongiorno\r\nTotale \x80 12,50\r\n' 'Buongiorno\nTotale \x80 12,50'
show WINCOR-NIXDORF 'Buongiorno\r\nTotale 12,50\r\n' 'Buongiorno\nTotale 12,50'
show KUBE-D 'Benvenuti alla cassa, oggi sconti del 10%\r\nL2\r\n' 'Benvenuti alla cassa\n, oggi sconti del 10'
show CD1-01 'Buongiorno\r\nPrima\r\nCaff\xe8 1,20\r\n' 'Buongiorno\nCaff\xe8 1,20'
show POSLINE 'Un saluto dalla cassa\r\nTotale 12,50\r\n' 'Un saluto dalla cas\nTotale 12,50'
[ $fail -eq 0 ] && echo "PontixDisplay showed the two rows of each model that Pontix.exe sent"
exit $fail
