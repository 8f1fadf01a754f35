#!/usr/bin/env bash
# The guardian under Wine, in a prefix of the test's own: the real Pontix.exe started as a shop
# starts it (no arguments), which leaves its guardian beside it.
#   crash:   a thread of Pontix's started at an invalid address: a report beginning "MDMP" in
#            "Rapporti\", the "Arresto anomalo" line in Pontix.log with the code and the address,
#            no debugger of Wine's, Pontix back within 10 s, its start an error of the event log
#            naming the report; PontixRapporto reads the report; the metrics file counts the one
#            restart;
#   hang:    Pontix's window thread suspended: back within 120 s, with a report of the hung
#            program, the guardian's line and the event log's error naming the report;
#   box:     a pre-bill's "Stampante NON trovata" left waiting for OK longer than a hang takes:
#            the window answers, the same Pontix runs on, and no report is written;
#   clean:   "Esci" answered Yes, and (started again) the installer's close message, also at
#            once after the start: each time Pontix and its guardian end, and nothing starts again,
#            and the metrics file counts no restart;
#   session: the session ends (wineboot --end-session): the same;
#   bound:   crashes one after the other: the first five are each followed by a restart, the
#            sixth leaves Pontix down, said in Pontix.log, by a message of the guardian and in
#            the event log; the metrics file counts each restart, and not the start by hand after
#            them;
#   race:    killed, and started by hand at once while the guardian starts it too: one Pontix and
#            one guardian, and that Pontix is watched (killed again, it is back).
# Usage: guardian_wine.sh MODE PONTIX_EXE PREFIX FAULTS_EXE GUI_DRIVER_EXE REPORT_EXE
set -euo pipefail
mode=$1
exe=$2
faults=$4
gui_driver=$5
report_tool=$6
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
unset PONTIX_TEST_SENZA_GUARDIANO
use_wine_prefix "$3"
needs_display
boot_wine_prefix
# The prefix is the test's own: whatever runs in it goes at the end, all at once (a Pontix ended
# before its guardian would be started again).
at_exit+=('wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1')

mark=$(basename "$work")
folder="$work/Cassa $mode"
wfolder=$(winpath "$folder")
mkdir -p "$folder"
cp "$exe" "$folder/Pontix.exe"
printf '[VARIE]\r\nGestaro_Setting=0\r\n' >"$folder/_Pontix.ini"
log="$folder/Pontix.log"

# Its Wine output keeps what it and its guardian tell the event log. (Not start_program: its
# launcher would be among the pids ended one by one at exit.)
start_pontix() { (cd "$work" && WINEDEBUG=$event_log_debug exec wine "$folder/Pontix.exe") >>"$work/pontix.out" 2>&1 & }
events() { event_log "$work/pontix.out"; }
# The start after the crash or the hang tells the event log, an error with its report's path.
told_the_report() { events | grep -qxF "0x0001 0x00000003	$(wine_quoted "$wfolder\\Rapporti\\$1")"; }
copies() { wine "$faults" copies "$wfolder" 2>/dev/null | tr -d '\r'; }
count_of() { copies | grep -c "^$1 " || true; }
# One program, with its guardian. (A start that lost the folder to it may still show its
# message, without a window of its own: it does not count.)
watched() { [ "$(copies | grep -v '^other ' | sort | cut -d' ' -f1 | tr '\n' ' ')" = "guardian worker " ]; }
nothing_runs() { [ -z "$(pontix_pids)" ]; }
worker_id() { copies | sed -n 's/^worker //p'; }
restarts() { tr -d '\r' <"$log" | grep -c " - Guardiano: .*, riavviato$" || true; }
# The restarts the metrics file counts, and waiting for it to count N.
counted_restarts() { sed -n 's/^pontix_restarts_total //p' "$folder/Pontix.prom" 2>/dev/null; }
counts_restarts() { [ "$(counted_restarts)" = "$1" ]; }
started_at() { sed -n 's/^pontix_start_time_seconds //p' "$folder/Pontix.prom" 2>/dev/null; }
program_pid() { pontix_pids_in "$folder" program; }
guardian_pid() { pontix_pids_in "$folder" guardian; }
# Wine's debugger, started for a crash nothing handled, in this prefix.
no_debugger() { [ -z "$(prefix_pids winedbg)" ]; }

# A fault brought by the helper, and Pontix back within SECONDS after it, ended with CODE.
fault_and_back() {
  local status=0 code=$3
  wine "$faults" "$1" "$wfolder" "$2" >"$work/fault.log" 2>&1 || status=$?
  cat "$work/fault.log"
  check '[ "$status" = 0 ] && grep -q "^restarted " "$work/fault.log"' "$4, Pontix is back within $2 s"
  check 'grep -q "^ended .* code $code" "$work/fault.log"' "it ended with the code $code"
}
# The report a line of Pontix.log names: a minidump, which PontixRapporto reads as EXPECTED says.
check_report() {
  local report=$1 expected=$2 read_report
  check '[ -n "$report" ] && [ "$(head -c 4 "$folder/Rapporti/$report")" = MDMP ]' "the report is a minidump"
  read_report=$(wine "$report_tool" "$(winpath "$folder/Rapporti/$report")" 2>&1 | tr -d '\r' || true)
  check 'grep -q "$expected" <<<"$read_report" && grep -q "^Thread " <<<"$read_report"' \
    "PontixRapporto reads the report's exception and threads ($(head -3 <<<"$read_report"))"
}

start_pontix
wait_for watched

case "$mode" in
crash)
  fault_and_back crash 10 C0000005 crashed
  line=$(grep -a " - Arresto anomalo: " "$log" | head -1 | tr -d '\r')
  echo "$line"
  report=$(sed -n 's/.*, rapporto in Rapporti\\\(.*\)$/\1/p' <<<"$line")
  check '[[ "$line" == *" - Arresto anomalo: eccezione C0000005 a 0x0000000000000007 (fuori dai moduli), rapporto in Rapporti\\Pontix "*".dmp" ]]' \
    "Pontix.log says what crashed, where, and where its report is"
  check_report "$report" "^Exception C0000005 at 0x0000000000000007 (outside every module)"
  check 'grep -q " - Guardiano: Pontix terminato senza chiusura regolare (codice di uscita C0000005), riavviato" "$log"' \
    "the guardian logs the restart with the exit code"
  wait_for 'told_the_report "$report"' || true
  check 'told_the_report "$report"' "the start after the crash is an error of the event log with its report ($(events | grep "^0x0001" || true))"
  check no_debugger "no debugger of Wine's holds the crashed program"
  wait_for watched || true
  check watched "one Pontix runs, with its guardian ($(copies | tr '\n' ' '))"
  wait_within 30 'counts_restarts 1' || true
  check 'counts_restarts 1' "the metrics file counts the restart ($(counted_restarts))"
  ;;
hang)
  # Ended by its guardian with the hang's code.
  fault_and_back hang 120 C0000194 hung
  line=$(grep -a " - Guardiano: Pontix bloccato: " "$log" | head -1 | tr -d '\r')
  echo "$line"
  report=$(sed -n 's/.*, rapporto in Rapporti\\\(.*\), riavviato$/\1/p' <<<"$line")
  check '[[ "$report" == "Pontix "*" bloccato.dmp" ]]' "the guardian's line names the report of the hung program"
  check_report "$report" "^No exception"
  wait_for 'told_the_report "$report"' || true
  check 'told_the_report "$report"' "the start after the hang is an error of the event log with its report ($(events | grep "^0x0001" || true))"
  wait_for watched || true
  check watched "one Pontix runs, with its guardian ($(copies | tr '\n' ' '))"
  ;;
box)
  # A "SAMSUNG" pre-bill printer on a port no installed printer has.
  printf '[VARIE]\r\nGestaro_Setting=0\r\nCort_Active=-1\r\nCort_Printer=SAMSUNG\r\nCort_Com=9\r\n' >"$folder/_Pontix.ini"
  wine "$faults" close "$wfolder" >/dev/null 2>&1 || true
  wait_for nothing_runs
  start_pontix
  wait_for watched
  before=$(worker_id)
  printf 'Tavolo 4,0\r\n' | write_aside "$folder/CortGestaro/preconto.txt"
  said=$(wine "$gui_driver" message "$mark" 2>&1 | tr -d '\r' || true)
  check '[[ "$said" == *"Stampante NON trovata"* ]]' "the pre-bill's message waits for OK (it says: $said)"
  # Longer than a silent window is given, and a ping more.
  sleep 80
  check '[ -e "$folder/CortIN/preconto.txt" ]' "the message still waits"
  check '[ "$(worker_id)" = "$before" ]' "the same Pontix runs on ($(copies | tr '\n' ' '))"
  check '[ ! -d "$folder/Rapporti" ]' "no report is written"
  check '! grep -q " - Guardiano: " "$log"' "the guardian has nothing to say"
  ;;
clean | session)
  ends_and_stays_down() {
    wait_within 30 nothing_runs || true
    check nothing_runs "$1: Pontix and its guardian end"
    # Longer than a restart takes.
    sleep 8
    check nothing_runs "$1: nothing starts again"
  }
  if [ "$mode" = clean ]; then
    check 'wine "$gui_driver" esci 60 >/dev/null 2>&1' "\"Esci\" answered Yes"
    ends_and_stays_down '"Esci"'
    start_pontix
    wait_for watched
    check '[ "$(wine "$faults" close "$wfolder" 2>/dev/null | tr -d "\r")" = closed ]' "the close message is answered"
    ends_and_stays_down "the close message"
    # At once after a start, before its guardian can be up.
    start_pontix
    check '[ "$(wine "$faults" close "$wfolder" 2>/dev/null | tr -d "\r")" = closed ]' "the close message is answered at once"
    ends_and_stays_down "the close message at once after the start"
  else
    wineboot --end-session >/dev/null 2>&1 || true
    ends_and_stays_down "the end of the session"
  fi
  check '! grep -q " - Guardiano: " "$log"' "the guardian has nothing to say"
  check '[ "$(grep -c " - Chiusura: " "$log")" = "$(grep -c " - Avvio: Pontix versione " "$log")" ]' "each start ended cleanly"
  check 'counts_restarts 0' "the metrics file counts no restart ($(counted_restarts))"
  ;;
bound)
  for crash in 1 2 3 4 5 6; do
    wait_for watched || true
    status=0
    wine "$faults" crash "$wfolder" 15 >"$work/fault-$crash.log" 2>&1 || status=$?
    echo "crash $crash: $(tr '\n' ' ' <"$work/fault-$crash.log")"
    if [ "$crash" -le 5 ]; then
      check '[ "$status" = 0 ]' "after crash $crash Pontix is back"
      # Written before the next crash, which would find the count of the one before.
      wait_within 30 "counts_restarts $crash" || true
      check "counts_restarts $crash" "the metrics file counts $crash restarts ($(counted_restarts))"
    else
      check 'grep -q "^not restarted" "$work/fault-$crash.log"' "after crash $crash Pontix stays down"
    fi
  done
  check '[ "$(restarts)" = 5 ]' "five restarts are logged ($(restarts))"
  check '[ "$(events | grep -c "^0x0001 0x00000003	")" = 5 ]' "each restart is an error of the event log with its report"
  check 'events | grep "^0x0001 0x00000005	Pontix " | grep -qF "non viene pi\\00f9 riavviato"' \
    "the guardian tells the event log it leaves Pontix down ($(events | grep "^0x0001 0x00000005" || true))"
  line=$(grep -a " - Guardiano: " "$log" | tail -1 | tr -d '\r')
  check '[[ "$line" == *"; riavviato gi"?*" 5 volte negli ultimi 10 minuti, non viene pi"?*" riavviato" ]]' \
    "Pontix.log says it is left down ($line)"
  said=$(wine "$gui_driver" message "$mark" 2>&1 | tr -d '\r' || true)
  check '[[ "$said" == "Pontix: Pontix si "?*" fermato pi"?*" di 5 volte in 10 minuti"*"Riavviare Pontix dal menu Start"* ]]' \
    "the guardian tells the person at the till (it says: $said)"
  check '[ "$(count_of worker)" = 0 ] && [ "$(count_of guardian)" = 0 ]' \
    "no Pontix runs, and the guardian is no longer the folder's ($(copies | tr '\n' ' '))"
  # A person starts it again: a guardian of its own watches it.
  started_before=$(started_at)
  start_pontix
  wait_for watched || true
  check watched "started again by hand, Pontix runs with a guardian ($(copies | tr '\n' ' '))"
  # Once the start by hand, which is no restart, has written the file.
  wait_within 30 '[ "$(started_at)" != "$started_before" ]' || true
  check 'counts_restarts 5' "a start by hand counts no restart ($(counted_restarts))"
  ;;
race)
  # Killed, and started by hand at once: the guardian's start is the quicker, and the one by
  # hand says Pontix runs already.
  kill -9 "$(program_pid)"
  start_pontix
  sleep 10
  check watched "killed and started by hand at once: one Pontix, with one guardian ($(copies | tr '\n' ' '))"
  back_when() {
    local status=0
    wine "$faults" "$1" "$wfolder" 5 >"$work/fault.log" 2>&1 || status=$?
    cat "$work/fault.log"
    check '[ "$status" = 0 ]' "$2"
    wait_for watched || true
  }
  back_when terminate "that Pontix is watched: ended from outside, it is back"
  # The start by hand the quicker: the guardian, held still, hears of it late.
  guardian=$(guardian_pid)
  restarted=$(restarts)
  kill -STOP "$guardian"
  wine "$faults" terminate "$wfolder" >/dev/null 2>&1 || true
  start_pontix
  sleep 3
  kill -CONT "$guardian"
  sleep 10
  check watched "ended, started by hand before the guardian could: one Pontix, with one guardian ($(copies | tr '\n' ' '))"
  check '[ "$(restarts)" = "$restarted" ]' "the guardian started no second one"
  back_when terminate "the Pontix started by hand is watched: ended from outside, it is back"
  ;;
*)
  echo "unknown mode $mode" >&2
  exit 2
  ;;
esac
[ "$fail" = 0 ] && echo "all checks passed"
exit $fail
