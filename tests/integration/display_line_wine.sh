#!/usr/bin/env bash
# The customer display under Wine on socat lines: the ends of socat pty pairs are mapped to COM
# ports in HKLM\Software\Wine\Ports of a Wine prefix of the test's own (Wine reads the mapping
# when a session starts, so the prefix of the other tests is left alone).
#   lines:  runs the display line tests (EXE) with COM5 -> COM6 and COM7 -> COM8 as two lines;
#   pontix: the real Pontix.exe (EXE) with Display_Type "ASEM" on COM5; a display file dropped
#           beside it must reach the far end of the line as the display's bytes, and go;
#   gestaro: the same with "Settaggi come Gestaro" on and no _Local.ini in Gestaro's folder:
#           the takeover changes no key and the display works as it was set;
#   replug: the same, on a line that goes and comes back under the same name, as a display
#           unplugged and plugged in again while the program holds its port open: the first
#           text after it must reach the line whole;
#   beside: the real Pontix.exe with the display on COM5 and the fiscal printer on a driver that
#           never answers (DRIVER), at the default wait: while the driver's wait steps run, each
#           display text dropped reaches the line, and the window answers every WM_NULL that
#           PINGER sends it; once the steps are over the receipt is dropped as always;
#   box:    the same with a driver that answers (DRIVER) and a "SAMSUNG" pre-bill printer that
#           is not installed: while its "Stampante NON trovata" waits for OK, receipts reach the
#           driver and display texts the line;
#   esci:   the same as beside, with a display delay of 15 s: "File" > "Esci" answered Yes (GUI,
#           PontixGuiDriver) while the receipt waits for its driver and a display text is in its
#           delay: the window answers every WM_NULL meanwhile, the receipt runs its wait steps to
#           their end as on a timeout, the display text is on the line whole, and then the
#           program ends; a receipt and a display text that were still waiting stay in place;
#   slow:   texts of four lines written into the display file one line every 300 ms through a
#           handle that shares reading, writing and deleting (WRITER): each reaches the line
#           whole, once;
#   texts:  the real Pontix.exe as in "pontix", texts dropped one after the other, each once the
#           one before has gone: each reaches the line, in order. Run with the fallback tick
#           stretched (PONTIX_TEST_FALLBACK_HUNDREDTHS), only the change notification of the
#           display file's folder can have woken the display.
# Usage: display_line_wine.sh lines|pontix|gestaro|replug|texts EXE PREFIX
#        display_line_wine.sh beside EXE PREFIX DRIVER PINGER
#        display_line_wine.sh box EXE PREFIX DRIVER
#        display_line_wine.sh esci EXE PREFIX DRIVER PINGER GUIDRIVER
#        display_line_wine.sh slow EXE PREFIX WRITER
set -euo pipefail
mode=$1
exe=$2
writer=${4:-}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
use_wine_prefix "$3"
needs_commands socat
[ "$mode" = lines ] || needs_display

at_exit+=('wineserver -w >/dev/null 2>&1')

# A program folder under drive C: with Pontix.exe and the ASEM display on COM5; by default no
# takeover from Gestaro ("gestaro" mode: the takeover on, from a Gestaro folder with no
# _Local.ini in it).
takeover='Gestaro_Setting=0'
prepare_pontix() {
  folder="$WINEPREFIX/drive_c/pontix-display"
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$exe" "$folder/Pontix.exe"
  printf '[VARIE]\r\n%b\r\nDisplay_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=5\r\nDisplay_Parametri=9600,N,8,1\r\nDisplay_File=C:\\pontix-display\\Display.txt\r\nDisplay_Delay=0\r\n' \
    "$takeover" >"$folder/_Pontix.ini"
}

start_pontix() {
  start_program "$work/pontix.log" "$folder/Pontix.exe"
  wait_for 'grep -q "^RunTimeGestaro=" "$folder/_Pontix.ini"'
}

# Written aside and renamed, so the program never sees half a file.
show_text() { printf "$1" | write_aside "$folder/Display.txt"; }

# One end of the line under a fixed name, its bytes into a file: the line can go and come back.
link="$work/display-line"
listen() {
  socat -u "pty,raw,echo=0,link=$link" STDOUT >"$1" 2>/dev/null &
  line_pid=$!
  pids+=($line_pid)
  wait_for '[ -e "$link" ]'
}

case "$mode" in
lines)
  pty_pair a
  pty_pair b
  map_ports "COM5=$(pty_end a 1)" "COM6=$(pty_end a 2)" "COM7=$(pty_end b 1)" "COM8=$(pty_end b 2)"
  # Wine's own chatter goes to a file, shown only when the tests fail.
  if ! PONTIX_DISPLAY_LINES="5:6,7:8" wine "$exe" 2>"$work/wine.log"; then
    cat "$work/wine.log" >&2
    exit 1
  fi
  ;;
texts)
  pty_pair a
  map_ports "COM5=$(pty_end a 1)"
  prepare_pontix
  : >"$work/expected"
  for text in 1 2 3 4 5; do printf '\033QATesto %s\r\033QBTotale %s,00\r' "$text" "$text" >>"$work/expected"; done
  reader=$(pty_end a 2)
  stty -F "$reader" raw -echo
  timeout 180 head -c "$(stat -c %s "$work/expected")" "$reader" >"$work/received" &
  pids+=($!)
  start_pontix
  for text in 1 2 3 4 5; do
    show_text "Testo $text\r\nTotale $text,00\r\n"
    wait_within 30 '[ ! -e "$folder/Display.txt" ]' || { echo "FAILED: text $text was not taken"; exit 1; }
  done
  wait_within 30 '[ "$(stat -c %s "$work/received")" -ge "$(stat -c %s "$work/expected")" ]' || true
  if ! cmp "$work/expected" "$work/received"; then
    echo "FAILED: the line got"; od -An -c "$work/received"
    exit 1
  fi
  echo "each text reached the line, in order"
  ;;
pontix | gestaro)
  pty_pair a
  map_ports "COM5=$(pty_end a 1)"
  if [ "$mode" = gestaro ]; then
    takeover='Gestaro_Setting=-1\r\nGestaro_Directory=C:\\pontix-display\\Tarvenix'
  fi
  prepare_pontix
  [ "$mode" = gestaro ] && mkdir -p "$folder/Tarvenix"
  printf '\033QABuongiorno\r\033QBTotale \200 12,50\r' >"$work/expected"
  reader=$(pty_end a 2)
  stty -F "$reader" raw -echo
  timeout 120 head -c "$(stat -c %s "$work/expected")" "$reader" >"$work/received" &
  pids+=($!)
  start_pontix
  show_text 'Buongiorno\r\nTotale \200 12,50\r\n'
  wait_for '[ ! -e "$folder/Display.txt" ]'
  wait_for '[ "$(stat -c %s "$work/received")" -ge "$(stat -c %s "$work/expected")" ]'
  if ! cmp "$work/expected" "$work/received"; then
    echo "FAILED: the line got"; od -An -c "$work/received"
    exit 1
  fi
  echo "the display file reached the line as ESC QA line 1 CR ESC QB line 2 CR, and is gone"
  if [ "$mode" = gestaro ]; then
    for key in Display_Active=-1 Display_Type=ASEM Display_COM=5 Display_Parametri=9600,N,8,1; do
      check 'grep -q "^$key"$'"'"'\r$'"'"' "$folder/_Pontix.ini"' "without _Local.ini the takeover leaves $key"
    done
    check 'grep -q " - Avvio: .*dispositivi attivi: Display (ASEM su COM5)" "$folder/Pontix.log"' "the start names the display"
    check 'grep -qF " - Impostazioni: Settaggi come Gestaro: _Local.ini non trovato in C:\\pontix-display\\Tarvenix, nessuna impostazione presa" "$folder/Pontix.log"' \
      "the log says _Local.ini was not found and nothing was taken over"
    exit $fail
  fi
  ;;
beside | box | esci)
  driver=$4
  pinger=${5:-}
  guidriver=${6:-}
  delay=0
  [ "$mode" = esci ] && delay=1500
  pty_pair a
  map_ports "COM5=$(pty_end a 1)"
  folder="$WINEPREFIX/drive_c/pontix-beside"
  rm -rf "$folder"
  mkdir -p "$folder/Driver" "$WINEPREFIX/drive_c/Pontix"
  log="$WINEPREFIX/drive_c/Pontix/MF.log"
  rm -f "$log"
  cp "$exe" "$folder/Pontix.exe"
  onda_driver "$driver" "$folder/Driver/OndaDriver.exe" 30
  {
    printf '[VARIE]\r\nGestaro_Setting=0\r\n'
    printf 'Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=5\r\nDisplay_Parametri=9600,N,8,1\r\n'
    printf 'Display_File=C:\\pontix-beside\\Display.txt\r\nDisplay_Delay=%s\r\n' "$delay"
    printf 'MF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_Ritardo=50\r\nMF_ChkLog=-1\r\n'
    printf 'MF_File=C:\\pontix-beside\\Driver\\MF_File.txt\r\nMF_File_Output=C:\\pontix-beside\\Driver\\MF_Output.txt\r\n'
    printf 'MF_Driver=C:\\pontix-beside\\Driver\\OndaDriver.exe\r\n'
    # A "SAMSUNG" pre-bill printer on a port no installed printer has.
    if [ "$mode" = box ]; then printf 'Cort_Active=-1\r\nCort_Printer=SAMSUNG\r\nCort_Com=9\r\n'; fi
  } >"$folder/_Pontix.ini"
  reader=$(pty_end a 2)
  stty -F "$reader" raw -echo
  cat "$reader" >"$work/received" &
  pids+=($!)
  start_pontix

  # Written aside and renamed, so the program never sees half a file.
  drop() { printf '%s' "$3" | write_aside "$folder/$1/$2"; }
  show() {
    drop . Display.txt "$(printf 'Testo %s\r\nTotale %s,00\r\n' "$1" "$1")"
    wait_for "grep -qaF 'QATesto $1' '$work/received'"
  }
  if [ "$mode" = esci ]; then
    drop Gestaro scontrino.txt "$(printf 'SCONTRINO 1\r\n')"
    wait_for 'grep -q "^started: SCONTRINO 1" "$folder/Driver/journal.txt" 2>/dev/null'
    # The fiscal printer takes one receipt at a time: the second waits in "\Gestaro".
    drop Gestaro seconda.txt "$(printf 'SCONTRINO 2\r\n')"
    in_flight() { [ -e "$folder/IN/scontrino.txt" ] && ! grep -q "File scontrino: " "$log" 2>/dev/null; }
    # A text of many rows, shown and then in its 15 s delay when "Esci" comes.
    rows=$(printf 'Riga %s del testo di chiusura\r\n' 2 3 4 5 6 7 8)
    drop . Display.txt "$(printf 'Testo chiusura\r\n%s' "$rows")"
    wait_for '[ ! -e "$folder/Display.txt" ] && [ ! -e "$folder/Display.txt.in mostra" ]'
    wine "$guidriver" esci 120 >"$work/esci.log" 2>&1 &
    esci_pid=$!
    pids+=($esci_pid)
    wait_for 'grep -q "^answered" "$work/esci.log"'
    # The question is answered: the program stays until the receipt's steps are over. The pings
    # start once the box has gone: under Wine without a window manager, hiding a window holds
    # its thread for 2 s, which Windows does not.
    sleep 5
    # About 20 s of pings from here, all within the receipt's 51 s of steps.
    wine "$pinger" PontixMainWindow 100 200 >"$work/pings.log" 2>&1 &
    pinger_pid=$!
    pids+=($pinger_pid)
    check in_flight "after \"Esci\" the receipt is still in its wait steps"
    check '[ -n "$(pontix_pids)" ]' "the program waits for the receipt in flight"
    drop . Display.txt "$(printf 'Testo dopo Esci\r\n')"
    pings=0
    wait "$pinger_pid" || pings=$?
    cat "$work/pings.log"
    check '[ "$pings" = 0 ]' "the window answered every ping while the receipt's wait ran on after \"Esci\""
    check in_flight "the pings ended while the receipt's wait was still under way"
    ended() { [ -z "$(pontix_pids)" ]; }
    wait_within 90 ended || true
    esci_status=0
    wait "$esci_pid" || esci_status=$?
    check '[ "$esci_status" = 0 ]' "the window went once the program ended ($(cat "$work/esci.log"))"
    check ended "the program ended once the receipt's wait steps were over"
    expected="File scontrino: C:\\pontix-beside\\IN\\scontrino.txt - non ha generato file di output C:\\pontix-beside\\Driver\\MF_Output.txt"
    check '[ "$(grep -cF "$expected" "$log")" = 1 ]' "the receipt in flight ended its wait steps with its line in the log"
    check '[ ! -e "$folder/Driver/MF_File.txt" ] && [ ! -e "$folder/IN/scontrino.txt" ]' \
      "the receipt's MF_File and its copy in \"\\IN\" are deleted, as on a timeout"
    check '[ "$(grep -c "^started: " "$folder/Driver/journal.txt")" = 1 ]' "no receipt was started after \"Esci\""
    check '[ -e "$folder/Gestaro/seconda.txt" ]' "the receipt still waiting stays in \"\\Gestaro\" for the next start"
    check '[ -e "$folder/Display.txt" ]' "the display text dropped after \"Esci\" stays for the next start"
    # ASEM rows are 20 characters wide.
    printf '\033QATesto chiusura\r' >"$work/expected"
    for row in 2 3 4 5 6 7 8; do
      text="Riga $row del testo di chiusura"
      printf '\033QB%s\r' "${text:0:20}" >>"$work/expected"
    done
    check 'grep -qaF "$(cat "$work/expected")" "$work/received"' "the text in its delay at \"Esci\" is on the line whole"
    check '! grep -qaF "Testo dopo Esci" "$work/received"' "no text is shown after \"Esci\""
    check 'grep -q " - Chiusura: Pontix versione " "$folder/Pontix.log"' "the program logs its end"
    check '! grep -q "invio interrotto" "$folder/Pontix.log"' "no display text is cut short"
    [ "$fail" = 0 ] || { od -An -c "$work/received" | tail -20; cat "$work/esci.log"; }
    exit $fail
  fi
  if [ "$mode" = beside ]; then
    drop Gestaro scontrino.txt "$(printf 'SCONTRINO 1\r\n')"
    wait_for 'grep -q "^started: SCONTRINO 1" "$folder/Driver/journal.txt" 2>/dev/null'
    # 102 steps of half a second from here: the receipt stays in "\IN" until they are over.
    in_flight() { [ -e "$folder/IN/scontrino.txt" ] && ! grep -q "File scontrino: " "$log" 2>/dev/null; }
    wine "$pinger" PontixMainWindow 40 200 >"$work/pings.log" 2>&1 &
    pinger_pid=$!
    pids+=($pinger_pid)
    for text in 1 2 3 4 5 6; do
      show "$text"
      check in_flight "display text $text reached the line while the driver's wait was under way"
      sleep 1
    done
  else
    # "Stampante NON trovata" waits for OK, and the pre-bill stays in "\CortIN" while it does.
    drop CortGestaro preconto.txt "$(printf 'Tavolo 4,0\r\n')"
    wait_for '[ -e "$folder/CortIN/preconto.txt" ] && [ ! -e "$folder/CortGestaro/preconto.txt" ]'
    box_open() { [ -e "$folder/CortIN/preconto.txt" ]; }
    for receipt in 1 2 3; do
      drop Gestaro "scontrino $receipt.txt" "$(printf 'SCONTRINO %s\r\n' "$receipt")"
      wait_for "grep -q '^started: SCONTRINO $receipt' '$folder/Driver/journal.txt' 2>/dev/null && [ ! -e '$folder/IN/scontrino $receipt.txt' ]"
      show "$receipt"
      check box_open "receipt $receipt and display text $receipt went through while the box was open"
      sleep 1
    done
  fi
  if [ "$mode" = beside ]; then
    pings=0
    wait "$pinger_pid" || pings=$?
    cat "$work/pings.log"
    check '[ "$pings" = 0 ]' "the window answered every ping while the driver's wait was under way"
    check in_flight "the pings ended while the driver's wait was still under way"
    expected="File scontrino: C:\\pontix-beside\\IN\\scontrino.txt - non ha generato file di output C:\\pontix-beside\\Driver\\MF_Output.txt"
    wait_for 'grep -qF "$expected" "$log" 2>/dev/null && [ ! -e "$folder/IN/scontrino.txt" ]' || true
    check 'grep -qF "$expected" "$log"' "after its wait steps the receipt is dropped with its line in the log"
    check '[ ! -e "$folder/Driver/MF_File.txt" ]' "the dropped receipt's MF_File is deleted"
    check '[ "$(grep -c "^started: " "$folder/Driver/journal.txt")" = 1 ]' "the silent driver is started once"
  else
    check box_open "the box is still open after the receipts"
    check '[ "$(grep -c "^started: " "$folder/Driver/journal.txt")" = 3 ]' "the driver is started once a receipt"
  fi
  exit $fail
  ;;
replug)
  listen "$work/before"
  map_ports "COM5=$link"
  prepare_pontix
  start_pontix
  show_text 'Prima\r\n'
  printf '\033QAPrima\r' >"$work/expected-before"
  wait_for 'cmp -s "$work/expected-before" "$work/before"'
  kill "$line_pid"
  wait "$line_pid" 2>/dev/null || true
  listen "$work/after"
  show_text 'Dopo\r\n'
  printf '\033QADopo\r' >"$work/expected-after"
  wait_within 60 '[ "$(stat -c %s "$work/after")" -ge "$(stat -c %s "$work/expected-after")" ]' || true
  if ! cmp "$work/expected-after" "$work/after"; then
    echo "FAILED: after the line came back it got"; od -An -c "$work/after"
    grep -a "Display" "$folder/Pontix.log" || true
    exit 1
  fi
  gone='[ ! -e "$folder/Display.txt" ] && [ ! -e "$folder/Display.txt.in mostra" ]'
  wait_within 20 "$gone" || true
  check "$gone" "the text shown after the line came back is gone"
  check '! grep -q "invio interrotto" "$folder/Pontix.log"' "no text is counted as cut short"
  check '! grep -q "porta del display non aperta" "$folder/Pontix.log"' "the text goes at once, on the port opened afresh"
  echo "the first text after the line came back reached it whole"
  exit $fail
  ;;
slow)
  listen "$work/received"
  map_ports "COM5=$link"
  prepare_pontix
  start_pontix
  : >"$work/expected"
  for text in 1 2; do
    printf 'Testo %s\r\nRiga 2\r\nRiga 3\r\nTotale %s,00\r\n' "$text" "$text" >"$work/text"
    printf '\033QATesto %s\r\033QBRiga 2\r\033QBRiga 3\r\033QBTotale %s,00\r' "$text" "$text" >>"$work/expected"
    wine "$writer" shared 'C:\pontix-display\Display.txt' "$(winpath "$work/text")" 300 >"$work/writer.log" 2>&1
    check 'grep -q "^written" "$work/writer.log"' "the writer wrote text $text ($(cat "$work/writer.log"))"
    wait_within 30 '[ ! -e "$folder/Display.txt" ] && [ ! -e "$folder/Display.txt.in mostra" ]' || true
  done
  wait_within 30 '[ "$(stat -c %s "$work/received")" -ge "$(stat -c %s "$work/expected")" ]' || true
  # A text taken part-way would show as more rows, or as fewer bytes.
  sleep 1
  if ! cmp "$work/expected" "$work/received"; then
    echo "FAILED: the line got"; od -An -c "$work/received"
    exit 1
  fi
  echo "each text written slowly reached the line whole, once"
  exit $fail
  ;;
esac
