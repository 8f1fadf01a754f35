#!/usr/bin/env bash
# The real Pontix.exe under Wine, started in an empty program folder whose path has blanks and
# accented letters: it leaves its INI file and working folders and hides in the tray; a second
# copy in the same folder says so and touches nothing.
# Usage: first_run.sh PONTIX_EXE WINE_RUN
set -euo pipefail
exe=$1
wine_run=$2
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "no xdotool: skipped"; exit 77; }

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
folder="$work/Punto Cassa $(printf 'citt\xc3\xa0')"
mkdir -p "$folder"
cp "$exe" "$folder/Pontix.exe"

"$wine_run" "$folder/Pontix.exe" >"$work/first.log" 2>&1 &
pids+=($!)
ini="$folder/_Pontix.ini"
wait_for '[ -f "$ini" ] && grep -q "^RunTimeGestaro=" "$ini" && [ -d "$folder/IN" ]'
wait_for 'grep -q "^WEB_chkDial=" "$ini"'

expected_start=$(printf '[VARIE]\r\nMF_Vuoto=-1\r\nRF_Vuoto=-1\r\nCort_Vuoto=-1\r\n' | od -An -tx1)
check '[ "$(head -c 50 "$ini" | od -An -tx1)" = "$expected_start" ]' \
  "the INI file starts with [VARIE] and the three flags"
check 'grep -q "^Gestaro_Directory=C:\\\\Tarvenix" "$ini"' "the Gestaro folder key is written"
for sub in CortGestaro CortIN Gestaro IN; do
  check '[ -d "$folder/$sub" ]' "working folder $sub exists"
done
check 'kill -0 "${pids[0]}"' "the program keeps running hidden"
check '! xdotool search --pid "${pids[0]}" --onlyvisible --name "^Pontix - Versione" >/dev/null 2>&1' \
  "the main window is hidden"

# A second copy: it must say so and leave the folder alone.
sed -i 's/^MF_Vuoto=-1/MF_Vuoto=0/' "$ini"
touch "$folder/IN/leftover.txt"
"$wine_run" "$folder/Pontix.exe" >"$work/second.log" 2>&1 &
pids+=($!)
wait_for 'xdotool search --pid "${pids[1]}" --onlyvisible --name "^Pontix$" >/dev/null 2>&1'
check 'grep -q "^MF_Vuoto=0" "$ini"' "the second copy writes nothing"
check '[ -f "$folder/IN/leftover.txt" ]' "the second copy empties no folder"
exit $fail
