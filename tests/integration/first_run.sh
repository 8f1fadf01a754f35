#!/usr/bin/env bash
# The real Pontix.exe under Wine, started in an empty program folder whose path has blanks and
# accented letters: it leaves its INI file and working folders and hides in the tray, its main
# window never shown on the way; a second copy in the same folder brings up the first one's window
# and ends by itself, touching nothing.
# Other tests show Pontix windows on the same display meanwhile: only this test's own count.
# Usage: first_run.sh PONTIX_EXE WINE_RUN GUI_DRIVER_EXE
set -euo pipefail
exe=$1
wine_run=$2
gui_driver=$3
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_display
needs_commands xdotool xev xprop
mark=$(basename "$work")
folder="$work/Punto Cassa $(printf 'citt\xc3\xa0')"
mkdir -p "$folder"
cp "$exe" "$folder/Pontix.exe"

# Every window mapped on the display from now on, so a main window shown for a moment is seen;
# the monitor is listening once a property set here reaches it.
stdbuf -oL xev -root -event substructure -event property >"$work/x-events.log" 2>&1 &
pids+=($!)
marker=PONTIX_TEST_$$
wait_for 'xprop -root -f $marker 8s -set $marker listening && grep -q "($marker)" "$work/x-events.log"'
xprop -root -remove $marker

start_program "$work/first.log" "$folder/Pontix.exe"
ini="$folder/_Pontix.ini"
wait_for '[ -f "$ini" ] && grep -q "^RunTimeGestaro=" "$ini" && [ -d "$folder/IN" ]'
# The start line is the start's last: by then every key of the start is written.
wait_for 'grep -aq "Avvio: Pontix versione" "$folder/Pontix.log"'

expected_start=$(printf '[VARIE]\r\nMF_Vuoto=-1\r\nRF_Vuoto=-1\r\nCort_Vuoto=-1\r\n' | od -An -tx1)
check '[ "$(head -c 50 "$ini" | od -An -tx1)" = "$expected_start" ]' \
  "the INI file starts with [VARIE] and the three flags"
check 'grep -q "^Gestaro_Directory=C:\\\\Tarvenix" "$ini"' "the Gestaro folder key is written"
for sub in CortGestaro CortIN Gestaro IN; do
  check '[ -d "$folder/$sub" ]' "working folder $sub exists"
done
# Start-up is over once the program handles messages: then its window must be hidden, and no
# window of it may have been shown before. (xdotool's search matches any one of its conditions
# unless told --all: "--pid P --name N" also finds another program's window named N.)
state=$("$wine_run" "$gui_driver" started "$mark" 2>&1 | tr -d "\r" || true)
check '[ "$state" = hidden ]' "the main window is hidden once start-up is over (it is: $state)"
check 'kill -0 "${pids[1]}"' "the program keeps running hidden"
# Any window of this program mapped so far: the main window, were it shown for a moment. A window
# id comes back once its first owner is gone: only a map after the id's last creation counts.
shown_windows() {
  local window
  for window in $(awk '/^(Create|Map)Notify/ { kind = $1; getline; id = $4; sub(/,$/, "", id); mapped[id] = kind == "MapNotify" }
                       END { for (id in mapped) if (mapped[id]) print id }' "$work/x-events.log"); do
    if [[ "$(xprop -id "$window" _NET_WM_PID 2>/dev/null)" == *"= $1" ]]; then
      echo "$window $(xprop -id "$window" WM_NAME 2>/dev/null | sed 's/^WM_NAME([A-Z_]*) = //')"
    fi
  done
}
shown=$(shown_windows "${pids[1]}")
check '[ -z "$shown" ]' "no window of the program is shown during start-up (shown: $shown)"

# A second copy: it brings up the running copy's window and ends by itself at once, exit 0, with
# no message box, leaving the folder alone.
sed -i 's/^MF_Vuoto=-1/MF_Vuoto=0/' "$ini"
touch "$folder/IN/leftover.txt"
start_program "$work/second.log" "$folder/Pontix.exe"
second=$launcher
wait_within 60 '! kill -0 "$second" 2>/dev/null' || true
check '! kill -0 "$second" 2>/dev/null' "the second copy ends by itself"
rc=0
wait "$second" || rc=$?
check '[ "$rc" = 0 ]' "the second copy's exit code is 0 (it is $rc)"
wait_within 30 '[ "$("$wine_run" "$gui_driver" started "$mark" 2>/dev/null | tr -d "\r")" = shown ]' || true
state=$("$wine_run" "$gui_driver" started "$mark" 2>&1 | tr -d "\r" || true)
check '[ "$state" = shown ]' "the running copy's window is brought up (it is: $state)"
check 'kill -0 "${pids[1]}"' "the first copy keeps running"
check 'grep -q "^MF_Vuoto=0" "$ini"' "the second copy writes nothing"
check '[ -f "$folder/IN/leftover.txt" ]' "the second copy empties no folder"
exit $fail
