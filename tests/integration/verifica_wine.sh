#!/usr/bin/env bash
# The technician's commands through the real Pontix.exe under Wine, in a prefix of the test's own
# (COM5 is the end of a socat line there, COM9 no port at all), with the stand-in ONDA driver.
#   verifica:   "Pontix.exe /verifica FILE" on a till whose driver program is missing and whose
#               display is on COM9 names both and ends with 2; once the driver is there and the
#               display on COM5, it ends with 0, having sent nothing on the line. Then beside a
#               running Pontix: the same two faults give 2 (the running Pontix tries the port it
#               does not hold and says it is not there); fixed and started again, with its display
#               holding COM5 open, 0, the port told as held by Pontix; a receipt dropped while the
#               command runs is delivered once, the display goes on, and the command writes nothing
#               of the program's own (its settings, its log, its session, its working folders) and
#               leaves no process behind: Pontix runs with its guardian, as on a till, and the
#               command starts none.
#   assistenza: "Pontix.exe /assistenza FILE.cab" beside a running Pontix whose settings hold the
#               FTP and connection passwords taken over from Gestaro (protected) and one written in
#               clear: the cabinet passes "cabextract -t", is compressed with MSZIP, holds the logs,
#               the fiscal log, the settings, the history, the check's report, the session file and
#               a crash report, and none of the three passwords is in any byte of its files; the
#               running Pontix delivers a receipt dropped meanwhile.
# Usage: verifica_wine.sh verifica|assistenza PONTIX_EXE STANDIN_EXE GUI_DRIVER PREFIX
set -euo pipefail
mode=$1
exe=$2
standin=$3
gui_driver=$4
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# Pontix as a till runs it, with its guardian: the commands must start none.
unset PONTIX_TEST_SENZA_GUARDIANO
needs_display
needs_commands socat
[ "$mode" != assistenza ] || needs_commands cabextract
fresh_wine_prefix "$5"
pty_pair a
map_ports "COM5=$(pty_end a 1)"
reader=$(pty_end a 2)
stty -F "$reader" raw -echo
cat "$reader" >"$work/line" &
pids+=($!)

folder="$WINEPREFIX/drive_c/Cassa"
mkdir -p "$folder/Driver" "$folder/Gestaro" "$folder/IN" "$folder/Tarvenix"
cp "$exe" "$folder/Pontix.exe"
printf 'C:\\Cassa\\Driver\\%s\r\n' MF_File.txt MF_Output.txt journal.txt >"$work/driver.args"
printf '30\r\n' >>"$work/driver.args"
: >"$folder/Driver/journal.txt"

install_driver() {
  cp "$standin" "$folder/Driver/Onda Driver.exe"
  cp "$work/driver.args" "$folder/Driver/Onda Driver.exe.args"
}
remove_driver() { rm -f "$folder/Driver/Onda Driver.exe" "$folder/Driver/Onda Driver.exe.args"; }

# The till's settings, the display on the port given.
write_ini() {
  {
    printf '[VARIE]\r\nGestaro_Setting=0\r\nGestaro_Directory=C:\\Cassa\\Tarvenix\r\n'
    printf 'Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=%s\r\nDisplay_Parametri=9600,N,8,1\r\n' "$1"
    printf 'Display_File=C:\\Cassa\\Display.txt\r\nDisplay_Delay=0\r\n'
    printf 'MF_Active=-1\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_Ritardo=20\r\n'
    printf 'MF_File=C:\\Cassa\\Driver\\MF_File.txt\r\nMF_File_Output=C:\\Cassa\\Driver\\MF_Output.txt\r\n'
    printf 'MF_Driver=C:\\Cassa\\Driver\\Onda Driver.exe\r\n'
  } >"$folder/_Pontix.ini"
}

# Started for the n-th time: once its start line is in the log.
start_pontix() {
  local starts=$1
  start_program "$work/pontix.log" "$folder/Pontix.exe"
  wait_for '[ "$(grep -c "Avvio: Pontix versione" "$folder/Pontix.log" 2>/dev/null)" = "$starts" ]'
}
# The close message, as the installer sends it; the program ends as after "Esci", and is gone
# before the next start.
stop_pontix() {
  run_to_end_into "$work/gui.log" wine "$gui_driver" chiudi 'Cassa\Pontix.exe' 60
  wait_for '[ -z "$(pontix_pids)" ]'
}

# How many guardians run in the prefix.
guardians() {
  local p
  for p in $(pontix_pids); do { tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null | grep -q " /guardiano " && echo "$p"; done | wc -l
}

# Runs a command of Pontix.exe to its end; its exit code in $status.
command_run() {
  status=0
  run_to_end_into "$work/command.log" wine "$folder/Pontix.exe" "$@" || status=$?
}

# Written beside and moved in, so the program never sees half a file.
drop() { printf '%s' "$3" | write_aside "$folder/$1/$2"; }

# A command of Pontix.exe while a receipt (its one line) is dropped for the running Pontix; its
# exit code in $status.
command_with_receipt() {
  local receipt=$1 running
  shift
  wine "$folder/Pontix.exe" "$@" >>"$work/command.log" 2>&1 &
  running=$!
  drop Gestaro scontrino.txt "$receipt"$'\r\n'
  status=0
  wait "$running" || status=$?
}
delivered() { grep -qaF "started: $1"$'\r' "$folder/Driver/journal.txt" && [ -z "$(find "$folder/Gestaro" "$folder/IN" -type f)" ]; }

verifica() {
  write_ini 9
  cp "$folder/_Pontix.ini" "$work/ini.before"
  command_run /verifica 'C:\Cassa\verifica 1.txt'
  check '[ "$status" = 2 ]' "alone, a missing driver and a port that is not there end with 2 (it ended with $status)"
  check 'grep -qaF "File Driver: C:\\Cassa\\Driver\\Onda Driver.exe non trovato" "$folder/verifica 1.txt"' \
    "the report names the missing driver program"
  check 'grep -qaF "COM: COM9 non esiste su questo computer" "$folder/verifica 1.txt"' "the report names the port"
  check 'grep -qaF "Cosa fare: Installare il driver del misuratore" "$folder/verifica 1.txt"' "and says what to do"
  check 'cmp -s "$work/ini.before" "$folder/_Pontix.ini"' "the command leaves _Pontix.ini as it was"
  for made in Pontix.log Sessione.txt Accantonati CortGestaro CortIN Rapporti; do
    check '[ ! -e "$folder/$made" ]' "the command makes no $made"
  done
  check '[ -z "$(pontix_pids)" ]' "the command leaves no process behind (no guardian)"

  install_driver
  write_ini 5
  command_run /verifica 'C:\Cassa\verifica 2.txt'
  check '[ "$status" = 0 ]' "fixed, it ends with 0 (it ended with $status: $(grep -a "  NO  " "$folder/verifica 2.txt"))"
  check 'grep -qaF "COM: COM5 si apre con 9600,N,8,1" "$folder/verifica 2.txt"' "it opened COM5 with its settings"
  check '[ ! -s "$work/line" ]' "trying the port sends nothing on the display's line"

  # Beside a running Pontix, with the same two faults.
  remove_driver
  write_ini 9
  start_pontix 1
  cp "$folder/_Pontix.ini" "$work/ini.running"
  command_run /verifica 'C:\Cassa\verifica 3.txt'
  check '[ "$status" = 2 ]' "beside a running Pontix, the two faults end with 2 (it ended with $status)"
  check 'grep -qaF "COM: COM9 non esiste su questo computer" "$folder/verifica 3.txt"' \
    "the running Pontix tried the port it does not hold and found it missing"
  check 'grep -qaF "Onda Driver.exe non trovato" "$folder/verifica 3.txt"' "the report names the driver beside it too"
  stop_pontix

  # Fixed and started again: its display holds COM5 open.
  install_driver
  write_ini 5
  start_pontix 2
  drop . Display.txt "$(printf 'Prima\r\nTotale 1,00\r\n')"
  wait_for 'grep -qaF "QAPrima" "$work/line"'
  cp "$folder/_Pontix.ini" "$work/ini.running"
  command_with_receipt 'SCONTRINO 1' /verifica 'C:\Cassa\verifica 4.txt'
  check '[ "$status" = 0 ]' "beside the running Pontix, fixed, it ends with 0 (it ended with $status: $(grep -a "  NO  " "$folder/verifica 4.txt"))"
  check 'grep -qaF "COM: COM5 aperta da Pontix, in uso" "$folder/verifica 4.txt"' "the port the running Pontix holds counts as working"
  wait_within 60 'delivered "SCONTRINO 1"' || true
  check 'delivered "SCONTRINO 1"' "the receipt dropped during the check reaches the driver"
  check '[ "$(grep -ac "^started: " "$folder/Driver/journal.txt")" = 1 ]' "once"
  drop . Display.txt "$(printf 'Dopo\r\nTotale 2,00\r\n')"
  wait_within 60 'grep -qaF "QADopo" "$work/line"' || true
  check 'grep -qaF "QADopo" "$work/line"' "the display goes on after the check, on the port it holds"
  check 'cmp -s "$work/ini.running" "$folder/_Pontix.ini"' "the command leaves the running Pontix's _Pontix.ini alone"
  check '[ ! -e "$folder/Accantonati" ]' "nothing is set aside"
  check '[ "$(grep -c "Avvio: Pontix versione" "$folder/Pontix.log")" = 2 ]' "the running Pontix is the one copy, started once"
  check '[ "$(pontix_pids | wc -l)" = 2 ] && [ "$(guardians)" = 1 ]' "one Pontix and its one guardian run, and nothing more"
  check '[ -n "$(pontix_pids)" ]' "the running Pontix runs on"
  stop_pontix
}

assistenza() {
  printf '[Varie]\r\nSi_FTP_ptp=ftp.esempio.it\r\nSi_NomeUT_ptp=cassa\r\nSi_Psw_ptp=Parola-Segreta-Uno\r\n' >"$folder/Tarvenix/_Local.ini"
  printf 'GG_CONNESSIONE=Rete\r\nGG_ACCOUNT=cassa\r\nGG_PSW=Parola-Segreta-Due\r\n' >>"$folder/Tarvenix/_Local.ini"
  # The devices as Gestaro has them, which the takeover writes over Pontix's keys.
  printf 'MisPre=91\r\nDelay=20\r\nMF_FILE_DRIVER=C:\\Cassa\\Driver\\Onda Driver.exe\r\n' >>"$folder/Tarvenix/_Local.ini"
  printf 'Banco_DisplayNoNd=2\r\nDis_PortaCom=5\r\nDis_Parametri=9600,N,8,1\r\n' >>"$folder/Tarvenix/_Local.ini"
  install_driver
  write_ini 5
  sed -i 's/^Gestaro_Setting=0/Gestaro_Setting=-1/' "$folder/_Pontix.ini"
  mkdir -p "$WINEPREFIX/drive_c/Pontix" "$folder/Rapporti"
  printf '18/12/2026 09:00 - Invio file: C:\\Cassa\\IN\\S0.txt\r\n' >"$WINEPREFIX/drive_c/Pontix/MF.log"
  printf 'MDMP una prova di rapporto' >"$folder/Rapporti/Pontix 2026-12-18 09.00.00.dmp"
  start_pontix 1
  stop_pontix
  check 'grep -qE "^FTP_Pw=[0-9A-F]{32,}" "$folder/_Pontix.ini" && grep -qE "^WEB_Pw=[0-9A-F]{32,}" "$folder/_Pontix.ini"' \
    "the takeover stored the two passwords protected"
  # One written in clear by hand, and no takeover at the next start to replace it.
  sed -i 's/^WEB_Pw=.*/WEB_Pw=Parola-Segreta-Tre\r/; s/^Gestaro_Setting=-1/Gestaro_Setting=0/' "$folder/_Pontix.ini"
  printf '17/12/2026 18:00:00 - Chiusura: Pontix versione 1.0.0\r\n' >"$folder/Pontix.log.1"
  start_pontix 2
  cp "$folder/_Pontix.ini" "$work/ini.running"
  command_with_receipt 'SCONTRINO 2' /assistenza 'C:\Cassa\Pacchetto assistenza.cab'
  local cab="$folder/Pacchetto assistenza.cab"
  check '[ "$status" = 0 ] && [ -s "$cab" ]' "the command writes the cabinet and ends with 0 (it ended with $status)"
  check 'cabextract -t "$cab" >"$work/cabextract.log" 2>&1' "cabextract -t passes it ($(tail -1 "$work/cabextract.log" 2>/dev/null))"
  check '[ "$(python3 -c "import sys,struct; d=open(sys.argv[1],\"rb\").read(); print(struct.unpack_from(\"<H\", d, 42)[0] & 15)" "$cab")" = 1 ]' \
    "its files are compressed with MSZIP"
  mkdir -p "$work/x"
  cabextract -q -d "$work/x" "$cab" >/dev/null 2>&1 || true
  for name in Pontix.log Pontix.log.1 MF.log _Pontix.ini "Ultimi lavori.txt" "Verifica dispositivi.txt" Versione.txt \
    "Stampanti e porte.txt" Sessione.txt "Rapporti/Pontix 2026-12-18 09.00.00.dmp" Indice.txt; do
    check '[ -f "$work/x/$name" ]' "the cabinet holds $name"
  done
  check 'grep -qaF "Invio file: C:\\Cassa\\IN\\S0.txt" "$work/x/MF.log"' "the fiscal log is the fiscal log"
  check 'grep -qaF "Avvio: Pontix versione" "$work/x/Pontix.log"' "the log is Pontix's"
  check 'grep -qa "^FTP_Pw=(nascosto)" "$work/x/_Pontix.ini" && grep -qa "^WEB_Pw=(nascosto)" "$work/x/_Pontix.ini"' \
    "the settings hold the passwords hidden"
  check 'grep -qaF "Gestaro_Directory=C:\\Cassa\\Tarvenix" "$work/x/_Pontix.ini"' "and the rest as it is"
  local secret
  for secret in Parola-Segreta-Uno Parola-Segreta-Due Parola-Segreta-Tre; do
    check '! grep -rqaF "$secret" "$work/x"' "$secret is in no file of the cabinet"
  done
  wait_within 60 'delivered "SCONTRINO 2"' || true
  check 'delivered "SCONTRINO 2"' "the receipt dropped while the package was made reaches the driver"
  check 'cmp -s "$work/ini.running" "$folder/_Pontix.ini"' "the command leaves the running Pontix's _Pontix.ini alone"
  check '[ -n "$(pontix_pids)" ]' "the running Pontix runs on"
  stop_pontix
}

case "$mode" in
verifica) verifica ;;
assistenza) assistenza ;;
*) echo "usage: $0 verifica|assistenza PONTIX_EXE STANDIN_EXE GUI_DRIVER PREFIX" >&2; exit 2 ;;
esac
if [ "$fail" != 0 ]; then
  echo "--- Pontix.log"; cat "$folder/Pontix.log" 2>/dev/null || true
  echo "--- the commands"; cat "$work/command.log" 2>/dev/null || true
  exit 1
fi
echo "all checks passed"
