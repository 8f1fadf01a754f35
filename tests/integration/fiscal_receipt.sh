#!/usr/bin/env bash
# The real Pontix.exe under Wine with the RCH ONDA protocol taken over from Gestaro: a fiscal
# receipt dropped into "\Gestaro" reaches MF_File, the stand-in driver is started once and its
# answer removed, and the job leaves both folders; with a driver that never answers the job is
# dropped after the last wait step with its line in the fiscal printer log. A delay that Gestaro
# gives in letters counts as the default of 50 hundredths: a driver that answers within it has
# every receipt confirmed, and the program's log says once that the delay was not valid.
# Usage: fiscal_receipt.sh PONTIX_EXE STANDIN_EXE SILENT_EXE WINE_RUN
set -euo pipefail
exe=$1
standin=$2
silent=$3
wine_run=$4
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_display
prefix=$(wine_run_prefix "$wine_run")

# A program folder with Gestaro's folder inside it (onda_till), the driver answering after 30
# hundredths. Gestaro's delay is given in hundredths.
prepare() { onda_till "$1" "$2" 30 "$3" --log; }
start() { start_program "$1.log" "$1/Pontix.exe"; }
# Written aside and moved in, so the program never sees half a receipt.
drop() { printf '%s' "$3" | write_aside "$1/Gestaro/$2"; }

mkdir -p "$prefix/drive_c/Pontix"
log="$prefix/drive_c/Pontix/MF.log"

answering="$work/Cassa 1"
silent_folder="$work/Cassa 2"
letters="$work/Cassa 3"
prepare "$answering" "$standin" 5
prepare "$silent_folder" "$silent" 2
prepare "$letters" "$standin" abc
start "$answering"
start "$silent_folder"
start "$letters"
wait_for 'started_up "$answering" && started_up "$silent_folder" && started_up "$letters"'
check 'grep -q "^MF_Prot=ONDA DRIVER - 91" "$answering/_Pontix.ini"' "the ONDA protocol is taken over from Gestaro"

receipt=$(printf 'SCONTRINO 1\r\nTOTALE 10,00\r\n')
drop "$answering" "scontrino $$.txt" "$receipt"
wait_for '[ -s "$answering/Driver/journal.txt" ] && ! jobs_left "$answering" && [ ! -e "$answering/Driver/MF_Output.txt" ]'
check '[ "$(cat "$answering/Driver/MF_File.txt")" = "$receipt" ]' "the receipt reaches MF_File byte for byte"
check '[ "$(grep -c "^started: " "$answering/Driver/journal.txt")" = 1 ]' "the driver is started once"
check '[ "$(sed -n 1p "$answering/Driver/journal.txt")" = "started: SCONTRINO 1"$'"'\r'"' ]' "the driver reads the receipt"

drop "$silent_folder" "muto $$.txt" "RECEIPT"
expected="File scontrino: $(winpath "$silent_folder/IN/muto $$.txt") - non ha generato file di output $(winpath "$silent_folder/Driver/MF_Output.txt")"
# The line is written before the job leaves the inbox: both are waited for.
wait_for 'grep -qF "$expected" "$log" 2>/dev/null && ! jobs_left "$silent_folder"' || true
check 'grep -qE "^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2} - File scontrino: .*muto $$.txt" "$log"' "the log line is time-stamped"
check '[ ! -e "$silent_folder/Driver/MF_File.txt" ]' "the dropped job's MF_File is deleted"
check '! jobs_left "$silent_folder"' "the dropped job leaves both folders"
check '[ "$(grep -c "^started: " "$silent_folder/Driver/journal.txt")" = 1 ]' "the silent driver is started once"

# The driver answers 30 hundredths after its start: in time for a step of 50, long after 102
# checks without a pause.
for n in 1 2 3; do drop "$letters" "lettere $n $$.txt" "$(printf 'SCONTRINO %s\r\n' "$n")"; done
confirmed() { grep -c -- " - Misuratore fiscale - lettere .* $$.txt - confermato dal driver" "$letters/Pontix.log" 2>/dev/null; }
wait_for '[ "$(confirmed)" = 3 ] && ! jobs_left "$letters"' || true
check 'grep -q "^MF_Ritardo=abc" "$letters/_Pontix.ini"' "Gestaro's delay in letters is taken over as it stands"
check '[ "$(confirmed)" = 3 ]' "with a delay in letters every receipt is confirmed by the driver"
check '[ "$(grep -c "^started: SCONTRINO" "$letters/Driver/journal.txt")" = 3 ]' "the driver is started once for each receipt"
check '! grep -qF "$(winpath "$letters")" "$log"' "no receipt of a delay in letters is given up"
check '[ "$(grep -c "Impostazioni: MF_Ritardo \"abc\" non valido: usato 50" "$letters/Pontix.log")" = 1 ]' \
  "the log says once that the delay was not valid"
check 'kill -0 "${pids[0]}" && kill -0 "${pids[1]}" && kill -0 "${pids[2]}"' "the programs keep running"
exit $fail
