#!/usr/bin/env bash
# The real Pontix.exe under Wine handing many fiscal receipts to stand-in drivers that behave like
# real ones (ONDA protocol taken over from Gestaro). Each program folder has its own driver and
# journal; the folders of one mode run side by side in one Wine session.
#   burst:    100 receipts dropped at once for a driver that answers by rename and one that writes
#             its answer plainly and slowly; 15 for one that answers late and one that never
#             answers. Every receipt reaches its driver exactly once, byte for byte, in name
#             order; every folder ends empty; an answer in time logs no timeout, a late or missing
#             one logs one timeout line per job and never confirms the next job.
#   hold:     receipts dropped one every 100 ms while Gestaro holds the fiscal printer back for a
#             while, writing "MF_Vuoto=0" every 200 ms (one folder by replacing the INI file, one
#             in place through the profile functions): what was dropped during the hold stays in
#             "\Gestaro" until Gestaro lets go; then everything flows, exactly once, in order.
#   bursthold: 250 receipts at once, more than two groups of the inbox, held by Gestaro after the
#             first few have printed: the group in "\IN" finishes, the rest waits for the release.
#   slow:     receipts of eight lines written into "\Gestaro" one line every 300 ms, by a writer that
#             keeps its file open (a C stream; CreateFile sharing reading, writing and deleting)
#             and by one that opens, appends and closes it for each line while it holds the fiscal
#             printer back with "MF_Vuoto": each receipt reaches the driver once, whole, in order.
#   handover: MF_File in a folder that does not exist, and MF_File held open by another program:
#             the job is kept in "\IN", and once the hand-over has failed for 30 s it is set aside
#             in "\Accantonati" with its bytes (" (2)" when the name is taken) and a log line; a
#             folder created in time lets the job through. A temporary INI file left beside
#             "_Pontix.ini" by a save that was cut short is gone after start-up.
#   remade:   "\Gestaro" deleted from outside the program while it idles, three times: each time it
#             is made again, and a receipt dropped into it as soon as it is back reaches its driver.
#             Run with the fallback tick stretched, only the watches can have seen either.
#   closed:   60 receipts at once; once a few have printed, one copy is sent the installer's close
#             message and another is closed with "Esci" answered Yes. The receipt in hand
#             finishes and the rest go back to "\Gestaro"; started again, each copy hands every
#             receipt to its driver once, in name order, and sets nothing aside.
#   killed:   the same burst, the copy killed hard once a few have printed, then started again by
#             the test: what it left in "\Gestaro" and "\IN" is set aside with its bytes, nothing
#             reaches the driver twice, and its start line says the run before did not end
#             cleanly. (Where a guardian starts Pontix again after a kill, that start is the one
#             to look at: the point is what a start does after an unclean end.)
#   guarded:  Pontix started as a shop starts it, with its guardian, killed hard in the middle of
#             receipts flowing to a driver that answers in a third of a second: it is back within
#             5 s; no receipt reaches the driver twice; each one dropped before the kill reached
#             the driver or was set aside with its bytes by the start that followed, and logged;
#             those dropped after it all reach the driver once, in order.
# Usage: fiscal_burst.sh burst|hold|bursthold|slow|handover|remade|closed|killed|guarded PONTIX_EXE STANDIN_EXE
#        SILENT_EXE HOLDER_EXE FLAG_EXE WINE_RUN WRITER_EXE [GUIDRIVER_EXE (closed) | FAULTS_EXE (guarded)]
set -euo pipefail
mode=$1
exe=$2
standin=$3
silent=$4
holder=$5
flag=$6
wine_run=$7
writer=$8
guidriver=${9:-}
faults=${9:-}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_display
prefix=$(wine_run_prefix "$wine_run")

mkdir -p "$prefix/drive_c/Pontix"
log="$prefix/drive_c/Pontix/MF.log"
touch "$log"

# A program folder with Gestaro's folder inside it (onda_till); the driver answers as MODE says,
# after HUNDREDTHS. Gestaro's delay (MF_Ritardo) is in hundredths. MF_File may be given elsewhere
# than beside the driver.
prepare() {
  local folder=$1 mode=$2 hundredths=$3 ritardo=$4 mf_file=${5:-$1/Driver/MF_File.txt}
  # The silent build answers never unless told otherwise; the other is told.
  onda_till "$folder" "$([ "$mode" = never ] && echo "$silent" || echo "$standin")" "$hundredths" "$ritardo" \
    --mode "$mode" --mf-file "$mf_file" --log
  : >"$folder.expected"
}

start() { start_program "$1.log" "$1/Pontix.exe"; }

# Receipt i of a folder: its name, in a letter case that changes from one to the next (the
# program takes them in name order whatever the case), and its bytes, which no other receipt has.
name_of() {
  local cases=(Scontrino scontrino SCONTRINO)
  printf '%s %03d.txt' "${cases[$(($2 % 3))]}" "$2"
}
bytes_of() { printf 'SCONTRINO %03d\r\nCASSA %s\r\nCAFF\xc8 1,00 \xa7 %d\r\nTOTALE %d,00\r\n' "$2" "$(basename "$1")" "$2" "$2"; }

# Receipts FROM..TO, written aside and moved into "\Gestaro" by one program in one go, so the
# program never sees half a receipt. Each is added to what the folder's driver must be given.
drop() {
  local folder=$1 from=$2 to=$3 i staged=() name
  mkdir -p "$folder/staging"
  for ((i = from; i <= to; i++)); do
    name=$(name_of "$folder" "$i")
    bytes_of "$folder" "$i" >"$folder/staging/$name"
    staged+=("$folder/staging/$name")
    { printf 'started: '; bytes_of "$folder" "$i"; printf '\n'; } >>"$folder.expected"
  done
  mv -t "$folder/Gestaro" "${staged[@]}"
}

starts() { driver_starts "$1"; }
timeouts() { grep -cF "File scontrino: $(winpath "$1/IN")\\" "$log" || true; }
timeout_of() { grep -cF "File scontrino: $(winpath "$1/IN/$2") - non ha generato file di output $(winpath "$1/Driver/MF_Output.txt")" "$log" || true; }
# What the driver was given, against what it must be given: each receipt once, in name order.
check_journal() {
  local folder=$1
  check 'cmp -s "$folder.expected" "$folder/Driver/journal.txt"' \
    "$(basename "$folder"): each receipt reaches the driver once, byte for byte, in name order ($(starts "$folder") starts for $(grep -c '^started: ' "$folder.expected") receipts)"
  if ! cmp -s "$folder.expected" "$folder/Driver/journal.txt"; then
    diff <(grep -a '^started: ' "$folder.expected") <(grep -a '^started: ' "$folder/Driver/journal.txt") | head -10 || true
  fi
}
# For a driver whose jobs are given up: start i found receipt i, or nothing at all.
check_given_up() {
  local folder=$1 count=$2 i line wrong=()
  local -a found
  mapfile -t found < <(grep -a '^started: ' "$folder/Driver/journal.txt" | tr -d '\r')
  for ((i = 1; i <= count; i++)); do
    line=${found[$((i - 1))]:-}
    case "$line" in
    "started: SCONTRINO $(printf %03d "$i")" | "started: <no MF_File>") ;;
    *) wrong+=("$i") ;;
    esac
  done
  check '[ ${#found[@]} = "$count" ] && [ ${#wrong[@]} = 0 ]' \
    "$(basename "$folder"): the driver is started once a receipt, in name order, each time given its own receipt or none (${#found[@]} starts; wrong: ${wrong[*]:-})"
}
check_empty() {
  local emptied=$1
  check '! jobs_left "$emptied"' "$(basename "$emptied"): nothing is left in \\Gestaro or \\IN"
}

burst() {
  local rename="$work/Cassa rename" plain="$work/Cassa plain" late="$work/Cassa late" never="$work/Cassa never"
  prepare "$rename" rename 0 5
  prepare "$plain" plain 25 5
  prepare "$late" late 110 1
  prepare "$never" never 0 1
  local folder
  for folder in "$rename" "$plain" "$late" "$never"; do start "$folder"; done
  wait_for 'started_up "$rename" && started_up "$plain" && started_up "$late" && started_up "$never"'

  drop "$rename" 1 100
  drop "$plain" 1 100
  # One after the other: two programs appending to the one fiscal log at the same moment can lose
  # a line, and each timeout line is counted here.
  drop "$late" 1 15
  wait_within 150 'settled "$late"' || true
  drop "$never" 1 15
  for folder in "$never" "$rename" "$plain"; do
    wait_within 150 'settled "$folder"' || true
  done

  for folder in "$rename" "$plain"; do check_journal "$folder"; done
  for folder in "$rename" "$plain" "$late" "$never"; do check_empty "$folder"; done
  for folder in "$rename" "$plain"; do
    check '[ "$(timeouts "$folder")" = 0 ]' "$(basename "$folder"): no timeout is logged for a driver that answers in time ($(timeouts "$folder") logged)"
  done
  # A driver that answers late or never reads its job when it gets to it: on a busy machine a
  # driver can start after its few wait steps are over and find its job already given up, which
  # is what giving up means. Either way it is started once a job, in order, and never given
  # another job's bytes.
  for folder in "$late" "$never"; do check_given_up "$folder" 15; done
  local i missing
  for folder in "$late" "$never"; do
    missing=()
    for ((i = 1; i <= 15; i++)); do
      [ "$(timeout_of "$folder" "$(name_of "$folder" "$i")")" = 1 ] || missing+=("$i")
    done
    check '[ ${#missing[@]} = 0 ]' \
      "$(basename "$folder"): every job times out with its own line, none confirmed by a late answer (not so for: ${missing[*]:-})"
  done
  check 'kill -0 "${pids[0]}" && kill -0 "${pids[1]}" && kill -0 "${pids[2]}" && kill -0 "${pids[3]}"' \
    "the programs keep running"
}

# Gestaro's two ways of setting a flag: a whole new file put in the old one's place, or the
# profile functions, which rewrite the file in place.
flag_by_replacing() {
  local ini=$1 value=$2
  { grep -av '^MF_Vuoto=' "$ini"; printf 'MF_Vuoto=%s\r\n' "$value"; } >"$ini.gestaro"
  mv "$ini.gestaro" "$ini"
}
hold_by_replacing() {
  local ini=$1 seconds=$2
  (
    end=$((SECONDS + seconds))
    while [ "$SECONDS" -lt "$end" ]; do
      flag_by_replacing "$ini" 0
      sleep 0.2
    done
  ) &
  pids+=($!)
}
hold_in_place() {
  local ini=$1 seconds=$2
  "$wine_run" "$flag" "$(winpath "$ini")" MF_Vuoto 0 200 "$((seconds * 1000))" >"$ini.holding" 2>&1 &
  pids+=($!)
}
release_in_place() { "$wine_run" "$flag" "$(winpath "$1")" MF_Vuoto -1 0 0 >/dev/null 2>&1; }

# Which of receipts FROM..TO a journal shows.
delivered_of() {
  local journal=$1 i
  for ((i = $2; i <= $3; i++)); do
    if grep -qa "^started: SCONTRINO $(printf %03d "$i")"$'\r' "$journal"; then printf '%s ' "$i"; fi
  done
}

# How many of receipts FROM..TO wait in "\Gestaro".
waiting_of() {
  local i n=0
  for ((i = $2; i <= $3; i++)); do
    [ -f "$1/Gestaro/$(name_of "$1" "$i")" ] && n=$((n + 1))
  done
  echo "$n"
}

hold() {
  local replacing="$work/Cassa sostituisce" inplace="$work/Cassa sul posto"
  prepare "$replacing" rename 0 5
  prepare "$inplace" rename 0 5
  start "$replacing"
  start "$inplace"
  wait_for 'started_up "$replacing" && started_up "$inplace"'

  local i
  # Flowing: one receipt every 100 ms.
  for ((i = 1; i <= 10; i++)); do drop "$replacing" "$i" "$i"; drop "$inplace" "$i" "$i"; sleep 0.1; done
  # Held for four seconds, written every 200 ms; what was dropped once the first "0" is written
  # (and one drop more, for a tick that had just read the flag) must wait.
  hold_in_place "$inplace/_Pontix.ini" 6
  wait_for 'grep -qs written "$inplace/_Pontix.ini.holding"'
  hold_by_replacing "$replacing/_Pontix.ini" 6
  sleep 0.2
  for ((i = 11; i <= 40; i++)); do drop "$replacing" "$i" "$i"; drop "$inplace" "$i" "$i"; sleep 0.1; done
  local folder held journal
  for folder in "$replacing" "$inplace"; do
    cp "$folder/Driver/journal.txt" "$folder.during"
    held=$(waiting_of "$folder" 11 40)
    journal=$(delivered_of "$folder.during" 11 40)
    check '[ -z "$journal" ]' "$(basename "$folder"): no receipt dropped during the hold reaches the driver (these did: $journal)"
    check '[ "$held" = 30 ]' "$(basename "$folder"): the receipts dropped during the hold wait in \\Gestaro ($held of 30 do)"
  done
  # The hold ends: Gestaro writes the flag true once it has stopped writing it false.
  wait_within 10 '! kill -0 "${pids[-1]}" 2>/dev/null' || true
  wait_within 10 '! kill -0 "${pids[-2]}" 2>/dev/null' || true
  flag_by_replacing "$replacing/_Pontix.ini" -1
  release_in_place "$inplace/_Pontix.ini"
  for ((i = 41; i <= 50; i++)); do drop "$replacing" "$i" "$i"; drop "$inplace" "$i" "$i"; sleep 0.1; done
  for folder in "$replacing" "$inplace"; do
    wait_within 60 'settled "$folder"' || true
    check_journal "$folder"
    check_empty "$folder"
  done
}

# More receipts at once than the inbox holds, held by Gestaro after the first few have printed:
# the group already in "\IN" finishes, nothing more leaves "\Gestaro" while the hold lasts, and
# after the release every receipt reaches the driver once, in order.
bursthold() {
  local burst="$work/Cassa raffica" total=250 group=101
  prepare "$burst" rename 5 1
  start "$burst"
  wait_for 'started_up "$burst"'
  drop "$burst" 1 "$total"
  wait_for '[ "$(starts "$burst")" -ge 5 ]'
  "$wine_run" "$flag" "$(winpath "$burst/_Pontix.ini")" MF_Vuoto 0 200 120000 >"$burst/_Pontix.ini.holding" 2>&1 &
  local holder=$!
  pids+=("$holder")
  wait_for 'grep -qs written "$burst/_Pontix.ini.holding"'
  wait_for '[ -z "$(find "$burst/IN" -type f)" ]'
  # A few ticks more: nothing may move while the hold lasts.
  sleep 3
  local waiting started
  waiting=$(find "$burst/Gestaro" -type f | wc -l)
  started=$(starts "$burst")
  check 'kill -0 "$holder"' "the hold still lasts when the first group is done"
  check '[ "$started" = "$group" ]' "$(basename "$burst"): only the group in \\IN when the hold came reaches the driver ($started of $group did)"
  check '[ "$waiting" = $((total - group)) ]' "$(basename "$burst"): the rest waits in \\Gestaro during the hold ($waiting of $((total - group)) do)"
  kill "$holder" 2>/dev/null || true
  wait "$holder" 2>/dev/null || true
  release_in_place "$burst/_Pontix.ini"
  wait_within 120 'settled "$burst"' || true
  check_journal "$burst"
  check_empty "$burst"
}

# Receipt i of a slow writer: eight lines, which only a receipt taken whole has all of.
slow_bytes_of() {
  local line
  printf 'SCONTRINO %03d\r\n' "$2"
  for ((line = 2; line <= 8; line++)); do printf 'RIGA %d CASSA %s CAFF\xc8 %d,00 \xa7\r\n' "$line" "$(basename "$1")" "$2"; done
}

# Receipts FROM..TO written one after the other by the slow writer, the way HOW says, straight
# into "\Gestaro"; "perline" holds the fiscal printer back while it writes.
write_slowly() {
  local folder=$1 how=$2 from=$3 to=$4 i hold=()
  [ "$how" = perline ] && hold=("$(winpath "$folder/_Pontix.ini")" MF_Vuoto)
  for ((i = from; i <= to; i++)); do
    slow_bytes_of "$folder" "$i" >"$folder.source"
    { printf 'started: '; cat "$folder.source"; printf '\n'; } >>"$folder.expected"
    run_to_end_into "$folder.writer" "$wine_run" "$writer" "$how" "$(winpath "$folder/Gestaro/$(name_of "$folder" "$i")")" \
      "$(winpath "$folder.source")" 300 "${hold[@]}" || echo "writer failed" >>"$folder.writer"
  done
}

# The fiscal printer's lines of Pontix.log other than a receipt confirmed.
tried_early() { grep -a "Misuratore fiscale - " "$1/Pontix.log" | grep -av " - confermato dal driver" || true; }

slow() {
  local how folder folders=() writers=()
  for how in fopen shared perline; do
    folder="$work/Cassa $how"
    prepare "$folder" rename 0 5
    start "$folder"
    folders+=("$folder")
  done
  wait_for 'started_up "${folders[0]}" && started_up "${folders[1]}" && started_up "${folders[2]}"'
  for folder in "${folders[@]}"; do
    write_slowly "$folder" "${folder##*Cassa }" 1 3 &
    writers+=($!)
  done
  local pid
  for pid in "${writers[@]}"; do wait "$pid"; done
  for folder in "${folders[@]}"; do
    check '[ "$(grep -c "^written" "$folder.writer")" = 3 ]' "$(basename "$folder"): the writer wrote its three receipts ($(cat "$folder.writer"))"
    wait_within 60 'settled "$folder"' || true
    check_journal "$folder"
    check_empty "$folder"
    # Taken before its writer was done, a receipt would be handed over in part, or tried and
    # failed while its writer still held it.
    check '[ -z "$(tried_early "$folder")" ]' \
      "$(basename "$folder"): no receipt is tried before its writer is done ($(tried_early "$folder" | head -3))"
  done
}

# The line of a job set aside, and the job found there with its bytes.
set_aside_line() { grep -cF "Invio file non riuscito: $(winpath "$1/IN/$2") - messo da parte in $(winpath "$1/Accantonati/$3")" "$log" || true; }
set_aside() { [ -f "$1/Accantonati/$3" ] && cmp -s "$1/Accantonati/$3" <(bytes_of "$1" "$2"); }

kept() {
  local keeper=$1 name
  name=$(name_of "$keeper" 1)
  check '[ -f "$keeper/IN/$name" ] && cmp -s "$keeper/IN/$name" <(bytes_of "$keeper" 1)' \
    "$(basename "$keeper"): a job that cannot be handed over is kept in \\IN"
}

handover() {
  local missing="$work/Cassa cartella mancante" locked="$work/Cassa file bloccato" late_folder="$work/Cassa cartella creata"
  prepare "$missing" rename 0 5 "$missing/Manca/MF_File.txt"
  prepare "$locked" rename 0 5
  prepare "$late_folder" rename 0 5 "$late_folder/Creata/MF_File.txt"
  # A save cut short leaves its temporary file beside the INI file.
  printf '[VARIE]\r\nMF_Vuoto=-1\r\n' >"$missing/_Pontix.ini.pontix-tmp"
  # The name of the locked folder's job is taken in "\Accantonati" already.
  mkdir -p "$locked/Accantonati"
  printf 'ALTRO\r\n' >"$locked/Accantonati/$(name_of "$locked" 1)"
  "$wine_run" "$holder" "$(winpath "$locked/Driver/MF_File.txt")" "$(winpath "$work/release")" >"$work/holder.log" 2>&1 &
  pids+=($!)
  wait_for 'grep -qs holding "$work/holder.log"'

  start "$missing"
  start "$locked"
  start "$late_folder"
  wait_for 'started_up "$missing" && started_up "$locked" && started_up "$late_folder"'
  check '[ ! -e "$missing/_Pontix.ini.pontix-tmp" ]' "a temporary INI file left by a save cut short is removed at start-up"

  # The folder that is created in time, and the missing one; the locked one once the missing one
  # is set aside, as two programs logging at the same moment can lose a line.
  local folder name1
  for folder in "$missing" "$late_folder"; do drop "$folder" 1 1; done
  wait_within 10 '[ -z "$(find "$missing/Gestaro" "$late_folder/Gestaro" -type f)" ]' || true
  # Ten seconds of failures: the jobs are kept.
  sleep 10
  for folder in "$missing" "$late_folder"; do kept "$folder"; done
  # The folder appears in time: the job goes through.
  mkdir -p "$late_folder/Creata"
  wait_within 30 'settled "$late_folder"' || true
  check_journal "$late_folder"
  check_empty "$late_folder"
  check '[ ! -d "$late_folder/Accantonati" ] || [ -z "$(ls -A "$late_folder/Accantonati")" ]' \
    "$(basename "$late_folder"): a job handed over once the folder exists is not set aside"

  # After 30 s of failing it is set aside.
  name1=$(name_of "$missing" 1)
  wait_within 45 'set_aside "$missing" 1 "$name1"' || true
  check 'set_aside "$missing" 1 "$name1"' "$(basename "$missing"): the job is set aside in \\Accantonati with its bytes"
  # The line follows the move.
  wait_within 10 '[ "$(set_aside_line "$missing" "$name1" "$name1")" = 1 ]' || true
  check '[ "$(set_aside_line "$missing" "$name1" "$name1")" = 1 ]' "$(basename "$missing"): the set-aside is logged"

  drop "$locked" 1 1
  sleep 10
  kept "$locked"
  local taken="${name1%.txt} (2).txt"
  wait_within 45 'set_aside "$locked" 1 "$taken"' || true
  check 'set_aside "$locked" 1 "$taken"' "$(basename "$locked"): the job is set aside under \"$taken\", its name being taken"
  check '[ "$(cat "$locked/Accantonati/$name1")" = "ALTRO"$'"'\r'"' ]' "$(basename "$locked"): the file that had the name is left alone"
  wait_within 10 '[ "$(set_aside_line "$locked" "$name1" "$taken")" = 1 ]' || true
  check '[ "$(set_aside_line "$locked" "$name1" "$taken")" = 1 ]' "$(basename "$locked"): the set-aside is logged"
  for folder in "$missing" "$locked"; do
    check_empty "$folder"
    check '[ "$(starts "$folder")" = 0 ]' "$(basename "$folder"): the driver is not started for a job it was not handed"
  done
  touch "$work/release"
}

copy_ended() { [ -z "$(WINEPREFIX=$prefix pontix_pids_in "$1" program)" ]; }
last_start_line() { grep -a " - Avvio: Pontix versione " "$1/Pontix.log" | tail -1; }
set_aside_at_start() { find "$1/Accantonati" -type f 2>/dev/null | wc -l; }

# A receipt takes its driver a fifth of a second: the burst is still under way a few receipts in.
burst_of_sixty() {
  prepare "$1" rename 20 5
  start "$1"
}

closed() {
  local message="$work/Cassa messaggio" esci="$work/Cassa esci" folder
  burst_of_sixty "$message"
  burst_of_sixty "$esci"
  wait_for 'started_up "$message" && started_up "$esci"'
  for folder in "$message" "$esci"; do drop "$folder" 1 60; done
  wait_for '[ "$(starts "$message")" -ge 5 ] && [ "$(starts "$esci")" -ge 5 ]'
  "$wine_run" "$guidriver" chiudi "$(winpath "$message")\\" 240 >"$work/chiudi.log" 2>&1 &
  local closing=$!
  "$wine_run" "$guidriver" esci 240 "$(winpath "$esci")\\" >"$work/esci.log" 2>&1 &
  local exiting=$!
  local status=0
  wait "$closing" || status=$?
  check '[ "$status" = 0 ]' "the copy sent the close message ended ($(cat "$work/chiudi.log"))"
  status=0
  wait "$exiting" || status=$?
  check '[ "$status" = 0 ]' "the copy closed with \"Esci\" ended ($(cat "$work/esci.log"))"
  local printed waiting
  for folder in "$message" "$esci"; do
    wait_within 60 'copy_ended "$folder"' || true
    check 'copy_ended "$folder"' "$(basename "$folder"): the program ended"
    printed=$(starts "$folder")
    waiting=$(find "$folder/Gestaro" -type f | wc -l)
    echo "$(basename "$folder"): $printed printed before the close, $waiting put back"
    check '[ -z "$(find "$folder/IN" -type f)" ]' "$(basename "$folder"): nothing is left in \\IN at the close"
    check '[ "$printed" -lt 60 ] && [ $((printed + waiting)) = 60 ]' \
      "$(basename "$folder"): what had not printed went back to \\Gestaro ($printed printed, $waiting waiting)"
    check 'grep -aqx "chiusa"$'"'\r'"' "$folder/Sessione.txt"' "$(basename "$folder"): the session file tells of a clean end"
    start "$folder"
  done
  for folder in "$message" "$esci"; do
    wait_for '[ "$(start_lines "$folder")" = 2 ]'
    wait_within 150 'settled "$folder"' || true
    check_journal "$folder"
    check_empty "$folder"
    check '[ "$(set_aside_at_start "$folder")" = 0 ]' "$(basename "$folder"): the start after the close set nothing aside"
    check '! last_start_line "$folder" | grep -aq "regolarmente"' "$(basename "$folder"): the start line tells of no unclean end"
    check 'grep -aq "lavori lasciati in attesa alla chiusura, da consegnare" "$folder/Pontix.log"' \
      "$(basename "$folder"): the log says why the receipts waiting were not set aside"
  done
}

# A hard kill, as the task manager, a crash or a power cut ends it.
killed() {
  local folder="$work/Cassa uccisa"
  burst_of_sixty "$folder"
  wait_for 'started_up "$folder"'
  drop "$folder" 1 60
  wait_for '[ "$(starts "$folder")" -ge 5 ]'
  local pid
  for pid in $(WINEPREFIX=$prefix pontix_pids_in "$folder" program); do kill -KILL "$pid" 2>/dev/null || true; done
  wait_within 30 'copy_ended "$folder"' || true
  check 'copy_ended "$folder"' "the program was killed"
  # The driver of the receipt in hand may still be at work: it finishes before anything is counted.
  sleep 2
  local printed left
  printed=$(starts "$folder")
  left=$(find "$folder/Gestaro" "$folder/IN" -type f -printf '%f\n' | sort)
  check '[ -n "$left" ]' "receipts were waiting when the program was killed"
  start "$folder"
  wait_for '[ "$(start_lines "$folder")" = 2 ]'
  # Some ticks: nothing left behind prints.
  sleep 3
  local aside
  aside=$(find "$folder/Accantonati" -type f -printf '%f\n' 2>/dev/null | sort)
  check '[ "$aside" = "$left" ]' "everything left in \\Gestaro and \\IN is set aside ($(echo "$aside" | grep -c .) of $(echo "$left" | grep -c .))"
  check_empty "$folder"
  check '[ "$(starts "$folder")" = "$printed" ]' "nothing left behind reaches the driver ($(starts "$folder") starts, $printed before)"
  local i name found twice=() neither=() bytes=()
  for ((i = 1; i <= 60; i++)); do
    name=$(name_of "$folder" "$i")
    found=$(find "$folder/Accantonati" -type f -name "$name")
    case "$(grep -ac "^started: SCONTRINO $(printf %03d "$i")"$'\r' "$folder/Driver/journal.txt")" in
    0) [ -n "$found" ] || neither+=("$i") ;;
    1) ;;
    *) twice+=("$i") ;;
    esac
    [ -z "$found" ] || cmp -s "$found" <(bytes_of "$folder" "$i") || bytes+=("$i")
  done
  check '[ ${#twice[@]} = 0 ]' "no receipt reaches the driver twice (twice: ${twice[*]:-})"
  check '[ ${#neither[@]} = 0 ]' "every receipt printed or is set aside (neither: ${neither[*]:-})"
  check '[ ${#bytes[@]} = 0 ]' "every receipt set aside keeps its bytes (not so: ${bytes[*]:-})"
  check 'last_start_line "$folder" | LC_ALL=C grep -aq "non si . chiusa regolarmente"' \
    "the start line says the run before did not end cleanly ($(last_start_line "$folder"))"
}

remade() {
  local folder="$work/Cassa remade" round
  prepare "$folder" rename 0 5
  start "$folder"
  wait_for 'started_up "$folder"'
  for round in 1 2 3; do
    sleep 2
    rm -rf "$folder/Gestaro"
    wait_within 30 '[ -d "$folder/Gestaro" ]' || true
    check '[ -d "$folder/Gestaro" ]' "round $round: \\Gestaro is made again"
    [ -d "$folder/Gestaro" ] || break
    drop "$folder" "$round" "$round"
    wait_within 30 'settled "$folder"' || true
    check '[ "$(starts "$folder")" = "$round" ]' "round $round: the receipt dropped into it reaches its driver"
  done
  check_journal "$folder"
  check_empty "$folder"
}

# The receipts of a folder's journal, by number, each as often as the driver was given it.
started_numbers() { grep -a '^started: SCONTRINO ' "$1/Driver/journal.txt" | tr -d '\r' | sed 's/^started: SCONTRINO //' || true; }
# Receipt i found with its bytes among what a start set aside.
set_aside_with_bytes() {
  local found
  found=$(find "$1/Accantonati" -type f -name "$(name_of "$1" "$2")" 2>/dev/null | head -1)
  [ -n "$found" ] && cmp -s "$found" <(bytes_of "$1" "$2")
}

guarded() {
  local folder="$work/Cassa uccisa" first=40 total=60
  export WINEPREFIX=$prefix
  at_exit+=('stop_pontix_in "$work/Cassa uccisa"')
  prepare "$folder" rename 30 5
  export PONTIX_TEST_SENZA_GUARDIANO=0
  start "$folder"
  export PONTIX_TEST_SENZA_GUARDIANO=1
  wait_for 'started_up "$folder"'
  drop "$folder" 1 "$first"
  wait_for '[ "$(starts "$folder")" -ge 10 ]'
  "$wine_run" "$faults" watch "$(winpath "$folder")" 5 >"$work/watch.log" 2>&1 &
  local watcher=$! watched=0
  pids+=($watcher)
  wait_for 'grep -q "^worker " "$work/watch.log"'
  kill -9 "${pids[0]}"
  wait "$watcher" || watched=$?
  cat "$work/watch.log"
  check 'grep -q "^restarted " "$work/watch.log"' "killed, Pontix is started again within 5 s"
  check '[ "$watched" = 0 ]' "the copy started again answers"
  wait_for '[ "$(grep -c " - Avvio: Pontix versione " "$folder/Pontix.log")" -ge 2 ]'
  drop "$folder" $((first + 1)) "$total"
  wait_within 120 'settled "$folder"' || true
  check_empty "$folder"
  local duplicates i missing=() aside=0 name
  duplicates=$(started_numbers "$folder" | sort | uniq -d | tr '\n' ' ')
  check '[ -z "$duplicates" ]' "no receipt reaches the driver twice (twice: $duplicates)"
  for ((i = 1; i <= first; i++)); do
    if set_aside_with_bytes "$folder" "$i"; then
      aside=$((aside + 1))
    elif ! started_numbers "$folder" | grep -qx "$(printf %03d "$i")"; then
      missing+=("$i")
    fi
  done
  check '[ ${#missing[@]} = 0 ]' "every receipt dropped before the kill reached the driver or was set aside with its bytes (neither: ${missing[*]:-})"
  echo "of the $first receipts dropped before the kill, $aside were set aside by the start that followed"
  check 'grep -q " - Avvio: [0-9]* lavor[io] non stampat[io] mess[io] da parte" "$folder/Pontix.log" || [ "$aside" = 0 ]' \
    "the start after the kill tells of the $aside receipts it set aside"
  check 'grep -q " - Guardiano: Pontix terminato senza chiusura regolare (codice di uscita [0-9A-F]*), riavviato" "$folder/Pontix.log"' \
    "the guardian logs the restart"
  local after
  after=$(started_numbers "$folder" | awk -v first="$first" '$1 + 0 > first' | tr '\n' ' ')
  check '[ "$after" = "$(seq -f %03g $((first + 1)) "$total" | tr "\n" " ")" ]' \
    "the receipts dropped after the restart reach the driver once each, in order ($after)"
}

case "$mode" in
burst) burst ;;
hold) hold ;;
bursthold) bursthold ;;
slow) slow ;;
handover) handover ;;
remade) remade ;;
closed) closed ;;
killed) killed ;;
guarded) guarded ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac
[ "$fail" = 0 ] && echo "all checks passed"
exit $fail
