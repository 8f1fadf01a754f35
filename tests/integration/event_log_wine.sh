#!/usr/bin/env bash
# The real Pontix.exe under Wine tells the Windows event log of its start, of a fiscal printer
# whose driver cannot be started (once, however often its receipts are tried), of the receipts
# set aside after 30 s, and of its clean end; the events are read from Wine's debug output
# (event_log in lib.sh).
# Usage: event_log_wine.sh PONTIX_EXE GUIDRIVER_EXE WINE_RUN PREFIX
set -euo pipefail
exe=$1
guidriver=$2
wine_run=$3
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_display
use_wine_prefix "$4"
at_exit+=('wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"')

events() { event_log "$output"; }
count() { events | grep -c "^$1" || true; }

folder="$work/Cassa eventi"
mkdir -p "$folder"
cp "$exe" "$folder/Pontix.exe"
# No driver where MF_Driver says: it cannot be started.
printf '[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_File=%s\r\nMF_File_Output=%s\r\nMF_Driver=%s\r\nMF_Ritardo=10\r\n' \
  "$(winpath "$folder/MF_File.txt")" "$(winpath "$folder/MF_Output.txt")" "$(winpath "$folder/Driver/Onda Driver.exe")" \
  >"$folder/_Pontix.ini"

output="$work/wine.log"
WINEDEBUG=$event_log_debug "$wine_run" "$folder/Pontix.exe" >"$output" 2>&1 &
pids+=($!)
wait_for '[ "$(count "0x0004 0x00000001")" -ge 1 ]'
descrizione="Pontix versione [0-9.]*, cartella $(as_pattern "$(wine_quoted "$(winpath "$folder")")"), dispositivi attivi: Misuratore fiscale (ONDA DRIVER - 91)"
check '[ "$(count "0x0004 0x00000001")" = 1 ]' "one start event"
check 'events | grep -qx "0x0004 0x00000001	$descrizione"' \
  "the start event carries the start line's description ($(events | head -1))"

# Two receipts, the second once the first has failed: they fail alike, S1 at every look.
content="SCONTRINO RISERVATO $$"
printf '%s\r\n' "$content" | write_aside "$folder/Gestaro/S1.txt"
wait_for 'grep -q " - Misuratore fiscale - S1.txt - non consegnato al driver" "$folder/Pontix.log" 2>/dev/null'
printf '%s\r\n' "$content" | write_aside "$folder/Gestaro/S2.txt"
wait_for '[ -f "$folder/Accantonati/S1.txt" ] && [ -f "$folder/Accantonati/S2.txt" ]'
check '[ "$(grep -c "non consegnato al driver" "$folder/Pontix.log")" -ge 2 ]' "the receipts were tried"
check '[ "$(count "0x0002 0x0000000a")" = 1 ]' "one warning for the fiscal printer, however many tries"
failing=$(printf '0x0002 0x0000000a\tMisuratore fiscale\tMisuratore fiscale: scontrino non consegnato al driver\tS1.txt\tnon consegnato al driver (driver non avviato: \\"%s\\": ' \
  "$(wine_quoted "$(winpath "$folder/Driver/Onda Driver.exe")")")
check 'events | grep -qF "$failing"' "the warning names the device, what happened and the job ($(events | grep "0x0000000a" || true))"
check '[ "$(count "0x0002 0x00000014")" -ge 1 ]' "the receipts set aside are told"

# The installer's close message: a clean end, which tells first what the minute held back.
"$wine_run" "$guidriver" chiudi "$(winpath "$folder")\\" 120 >"$work/chiudi.log" 2>&1 ||
  check false "Pontix took the close message ($(cat "$work/chiudi.log"))"
wait_for 'grep -q " - Chiusura: " "$folder/Pontix.log"'
wait_for '[ "$(count "0x0004 0x00000002")" -ge 1 ]'
check 'events | tail -1 | grep -qx "0x0004 0x00000002	$descrizione"' "the clean end is the last event, with its description"
set_aside=$(events | awk -F'\t' '$1 == "0x0002 0x00000014" { n += $3 } END { print n + 0 }')
check '[ "$set_aside" = 2 ]' "the set-aside events count both receipts, once each (they count $set_aside)"
check '! grep -q "$content" "$output"' "no event holds a receipt's content"
[ "$fail" = 0 ] || events
exit $fail
