#!/usr/bin/env bash
# The real Pontix.exe under Wine with jobs the plain path handling would leave behind.
#   names     (RCH ONDA, the stand-in driver): Greek and Chinese file names, a name with
#             characters Windows refuses, a path over 260 characters and a read-only receipt among
#             ordinary ones each reach the driver once, whole, and nothing is left in "\Gestaro"
#             or "\IN".
#   full-disk (CASIO/DITRON): the program folder on a small file system that fills up while the
#             receipts are being handed over; a watcher standing in for the resident driver copies
#             every MF_File it sees and finds only whole receipts, each once, after space is freed.
#             Skipped (77) where a test cannot mount a file system.
# Usage: fiscal_odd_jobs.sh MODE PONTIX_EXE STANDIN_EXE WINE_RUN
set -euo pipefail
mode=$1
exe=$2
standin=$3
wine_run=$4
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_display
prefix=$(wine_run_prefix "$wine_run")

start() { start_program "$work/pontix.out" "$1/Pontix.exe"; }

# Written aside and moved in, so the program never sees half a receipt; PERMISSIONS (444 for a
# read-only job) are set before the move.
drop() {  # FOLDER NAME BYTES [PERMISSIONS]
  printf '%s' "$3" | write_aside "$1/Gestaro/$2" "${4:-}"
}

odd_names() {
  # Deep enough that "\Gestaro\" and the long name below pass 260 characters.
  local folder="$work/Negozio"
  while [ ${#folder} -lt 150 ]; do folder="$folder/cartella del punto cassa"; done
  local driver="$work/Driver"
  # The driver outside the deep folder, at a path of its own.
  mkdir -p "$folder"
  cp "$exe" "$folder/Pontix.exe"
  onda_driver "$standin" "$driver/OndaDriver.exe" 20
  gestaro_onda "$folder/Tarvenix" 5 "$driver/OndaDriver.exe"
  pontix_takes_over "$folder/_Pontix.ini" "$folder/Tarvenix" "$driver/MF_File.txt" "$driver/MF_Output.txt"
  start "$folder"
  wait_for 'started_up "$folder"'

  local long
  long="scontrino con un nome molto lungo $(printf 'x%.0s' $(seq 1 100)).txt"
  check '[ $(( ${#folder} + 9 + ${#long} )) -gt 260 ]' "the long job's path passes 260 characters"
  drop "$folder" "a ordinario.txt" "RICEVUTA-a"
  drop "$folder" "Σ απόδειξη.txt" "RICEVUTA-greek"
  drop "$folder" "收据.txt" "RICEVUTA-chinese"
  drop "$folder" "$long" "RICEVUTA-long"
  drop "$folder" "r sola lettura.txt" "RICEVUTA-readonly" 444
  drop "$folder" "z ordinario.txt" "RICEVUTA-z"
  # Characters Windows refuses in a name, as a share that holds them lists them.
  drop "$folder" "cassa: 2? \"bis\".txt" "RICEVUTA-share"
  wait_for '[ "$(grep -c "^started: " "$driver/journal.txt" 2>/dev/null)" = 7 ] && ! jobs_left "$folder" && [ ! -e "$driver/MF_Output.txt" ]' || true
  local receipt
  for receipt in a greek chinese long readonly z share; do
    check '[ "$(grep -cx "started: RICEVUTA-$receipt" "$driver/journal.txt")" = 1 ]' "the $receipt receipt reaches the driver once, whole"
  done
  check '[ "$(grep -c "^started: " "$driver/journal.txt")" = 7 ]' "the driver is started once a receipt"
  check '[ -z "$(find "$folder/Gestaro" "$folder/IN" -mindepth 1)" ]' "nothing is left in Gestaro or IN"
  check '[ "$(grep -c "Misuratore fiscale - .* - confermato dal driver" "$folder/Pontix.log")" = 7 ]' \
    "the history confirms each receipt once"
  check '! grep -q "messo da parte\|non cancellato\|fermo" "$folder/Pontix.log"' "nothing is set aside or stuck"
  check 'kill -0 "${pids[0]}"' "the program keeps running"
}

full_disk() {
  [ "$(id -u)" = 0 ] || { echo "not root, cannot mount a file system: skipped"; exit 77; }
  local disk="$work/disk"
  mkdir -p "$disk"
  # Room for the exe (with its line tables) and some 4 MB more.
  local size=$(($(stat -c %s "$exe") / 1048576 + 5))
  mount -t tmpfs -o "size=${size}m" pontix-full-disk "$disk" 2>/dev/null || { echo "cannot mount a file system: skipped"; exit 77; }
  at_exit+=("umount -l '$disk'")
  local folder="$disk/Cassa" seen="$work/seen"
  mkdir -p "$folder/Tarvenix/Casio" "$seen"
  cp "$exe" "$folder/Pontix.exe"
  printf '[Varie]\r\nMisPre=24\r\nDelay=5\r\n' >"$folder/Tarvenix/_Local.ini"
  printf '[VARIE]\r\nGestaro_Setting=-1\r\nGestaro_Directory=%s\r\n' "$(winpath "$folder/Tarvenix")" >"$folder/_Pontix.ini"
  start "$folder"
  wait_for 'started_up "$folder"'
  check 'grep -q "^MF_Prot=CASIO/DITRON - 24" "$folder/_Pontix.ini"' "the CASIO/DITRON protocol is taken over from Gestaro"

  # The resident driver: takes every MF_File it sees, as it finds it.
  local input="$folder/Tarvenix/Casio/CAS.txt"
  (
    n=0
    while :; do
      if [ -e "$input" ]; then
        n=$((n + 1))
        cp "$input" "$seen/$n" 2>/dev/null && rm -f "$input"
      fi
      sleep 0.02
    done
  ) &
  pids+=($!)

  # Gestaro holds the transfers while it drops three receipts far larger than the room left.
  sed -i 's/^MF_Vuoto=.*/MF_Vuoto=0/' "$folder/_Pontix.ini"
  local i
  for i in 1 2 3; do
    head -c 300000 /dev/zero | tr '\0' "$i" >"$work/receipt$i"
    write_aside "$folder/Gestaro/scontrino $i.txt" <"$work/receipt$i"
  done
  dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null || true
  truncate -s -65536 "$disk/filler"
  sed -i 's/^MF_Vuoto=.*/MF_Vuoto=-1/' "$folder/_Pontix.ini"
  # Long enough for many tries, short of the time after which a failing job is set aside.
  sleep 12
  check '[ -z "$(ls -A "$seen")" ]' "no MF_File is seen while the disk is full"
  rm -f "$disk/filler"
  wait_for '[ "$(ls "$seen" | wc -l)" -ge 3 ] && ! jobs_left "$folder"' || true
  sleep 2
  check '[ "$(ls "$seen" | wc -l)" = 3 ]' "the driver takes three receipts"
  local copy whole=0
  for copy in "$seen"/*; do
    for i in 1 2 3; do cmp -s "$copy" "$work/receipt$i" && whole=$((whole + 1)); done
  done
  check '[ "$whole" = 3 ]' "every MF_File the driver saw was a whole receipt"
  for i in 1 2 3; do
    check '[ "$(for c in "$seen"/*; do cmp -s "$c" "$work/receipt$i" && echo x; done | wc -l)" = 1 ]' "receipt $i reaches the driver once"
  done
  check '[ -z "$(find "$folder/Tarvenix/Casio" -mindepth 1 -name "*pontix-tmp*")" ]' "no temporary copy is left"
  check '[ -z "$(find "$folder/Gestaro" "$folder/IN" -mindepth 1)" ]' "nothing is left in Gestaro or IN"
  check 'kill -0 "${pids[0]}"' "the program keeps running"
}

case $mode in
  names) odd_names ;;
  full-disk) full_disk ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
exit $fail
