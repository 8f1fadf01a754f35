#!/usr/bin/env bash
# One Pontix per program folder, however the folder is named, and nothing lost when two copies
# are made to share the working folders: the real Pontix.exe under Wine, in a prefix of the
# test's own (it maps a drive letter), with a stand-in ONDA driver that answers at once.
#   names:  the program folder started again through a symbolic link and through a drive letter
#           mapped onto it, while receipts are being dropped: each later start brings up the
#           running copy's window and ends at once by itself, touching nothing, and every receipt
#           reaches the driver once, in name order. (Under Wine a drive letter's volume serial is the
#           letter's own, so the letter is mapped before the first start, as a share or a subst
#           drive that the till has from its logon on.)
#   forced: two program folders whose "\Gestaro" and "\IN" are the same folders through links,
#           which the rule cannot tell apart, each copy with its own driver; receipts with names
#           of their own, then receipts that all bear one name, dropped as Gestaro drops them:
#           every receipt reaches a driver or is set aside with a line in the log that names where.
# Usage: single_instance.sh names|forced PONTIX_EXE STANDIN_EXE GUI_DRIVER_EXE PREFIX
set -euo pipefail
mode=$1
exe=$2
standin=$3
gui_driver=$4
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
needs_display
fresh_wine_prefix "$5"

# A program folder with its own Gestaro folder and driver (onda_till), which answers at once by
# rename; its receipts' journal is its driver's.
prepare() { onda_till "$1" "$standin" 0 5 --mode rename; }
# Started from a working folder that is not the program's, by the path given (Windows' or not).
start() { start_program "$2" "$1"; }  # PROGRAM LOG: the launcher's pid in $launcher
starts() { start_lines "$1"; }

bytes_of() { printf 'SCONTRINO %03d\r\nTOTALE %d,00\r\n' "$1" "$1"; }
# Receipts FROM..TO, written aside and moved into "\Gestaro" in one go.
drop() {
  local folder=$1 from=$2 to=$3 i staged=()
  mkdir -p "$work/staging"
  for ((i = from; i <= to; i++)); do
    bytes_of "$i" >"$work/staging/Scontrino $(printf %03d "$i").txt"
    staged+=("$work/staging/Scontrino $(printf %03d "$i").txt")
    { printf 'started: '; bytes_of "$i"; printf '\n'; } >>"$work/expected"
  done
  mv -t "$folder/Gestaro" "${staged[@]}"
}

# A later start of the folder through another name: it brings up the running copy's window, as
# a click on the tray icon does, and ends by itself at once, exit 0, no message box, touching
# nothing. MARK is in the running copy's path and not in the later one's.
refused() {  # PROGRAM WHAT MARK
  local second rc=0 shown mark=$3
  check '[ "$(wine "$gui_driver" started "$mark" 2>/dev/null | tr -d "\r")" = hidden ]' "before it, the running copy's window is hidden"
  start "$1" "$work/refused.log"
  second=$launcher
  wait_within 30 '! kill -0 "$second" 2>/dev/null' || true
  check '! kill -0 "$second" 2>/dev/null' "started again through $2, it ends by itself"
  wait "$second" || rc=$?
  check '[ "$rc" = 0 ]' "and its exit code is 0 (it is $rc)"
  wait_within 30 '[ "$(wine "$gui_driver" started "$mark" 2>/dev/null | tr -d "\r")" = shown ]' || true
  shown=$(wine "$gui_driver" started "$mark" 2>/dev/null | tr -d "\r" || true)
  check '[ "$shown" = shown ]' "the running copy's window is shown (it is $shown)"
  check '[ "$(pontix_pids | wc -w)" = 1 ]' "one Pontix runs"
  wine "$gui_driver" nascondi "$mark" >/dev/null 2>&1 || true
}

names() {
  local folder="$work/Punto Cassa" link="$work/Collegamento alla cassa"
  prepare "$folder"
  ln -s "$folder" "$link"
  ln -s "$folder" "$WINEPREFIX/dosdevices/p:"
  : >"$work/expected"
  start "$(winpath "$folder/Pontix.exe")" "$work/first.log"
  local first=$launcher
  wait_for 'started_up "$folder" && [ "$(starts "$folder")" = 1 ]'
  drop "$folder" 1 10
  refused "$(winpath "$link/Pontix.exe")" "a symbolic link" "Punto Cassa"
  drop "$folder" 11 20
  refused 'P:\Pontix.exe' "a drive letter mapped onto it" "Punto Cassa"
  drop "$folder" 21 30
  wait_within 60 'settled "$folder"' || true
  check 'cmp -s "$work/expected" "$folder/Driver/journal.txt"' \
    "every receipt reaches the driver once, byte for byte, in name order ($(grep -c '^started: ' "$folder/Driver/journal.txt") starts for 30 receipts)"
  check '! jobs_left "$folder"' "nothing is left in \\Gestaro or \\IN"
  check '[ ! -d "$folder/Accantonati" ]' "nothing is set aside"
  check '[ "$(starts "$folder")" = 1 ]' "one copy started on the folder ($(starts "$folder") start lines in Pontix.log)"
  check 'kill -0 "$first"' "the first copy runs on"
}

# Where a receipt went: "delivered N" (the number of drivers' starts that read it), "set aside"
# (a file of its bytes below a copy's "\Accantonati", the place named in that copy's log), or
# "lost".
fate() {
  local i=$1 a=$2 b=$3 n file rel copy
  n=$(cat "$a/Driver/journal.txt" "$b/Driver/journal.txt" | grep -ac "^started: SCONTRINO $(printf %03d "$i")"$'\r' || true)
  if [ "$n" -gt 0 ]; then echo "delivered $n"; return; fi
  for copy in "$a" "$b"; do
    [ -d "$copy/Accantonati" ] || continue
    while IFS= read -r -d '' file; do
      cmp -s "$file" <(bytes_of "$i") || continue
      rel=${file#"$copy/"}
      rel=${rel//\//\\}
      if grep -aqF "(in $rel)" "$copy/Pontix.log" ||
        grep -aqF " - $(basename "$file") - messo da parte all'avvio (in ${rel%\\*})" "$copy/Pontix.log"; then
        echo "set aside"
        return
      fi
    done < <(find "$copy/Accantonati" -type f -print0)
  done
  echo lost
}

forced() {
  local a="$work/Cassa A" b="$work/Cassa B"
  prepare "$a"
  prepare "$b"
  mkdir -p "$a/Gestaro" "$a/IN"
  ln -s "$a/Gestaro" "$b/Gestaro"
  ln -s "$a/IN" "$b/IN"
  : >"$work/expected"
  start "$(winpath "$a/Pontix.exe")" "$work/a.log"
  wait_for 'started_up "$a" && [ "$(starts "$a")" = 1 ]'
  start "$(winpath "$b/Pontix.exe")" "$work/b.log"
  wait_for 'started_up "$b" && [ "$(starts "$b")" = 1 ]'
  check '[ "$(starts "$a")" = 1 ] && [ "$(starts "$b")" = 1 ]' "the two program folders each run a copy"

  drop "$a" 1 40
  # Gestaro's habit: every receipt under one name, the next written once the last has gone.
  local i
  for ((i = 41; i <= 60; i++)); do
    wait_within 30 '[ ! -e "$a/Gestaro/SCONTRINO.TXT" ]' || true
    bytes_of "$i" >"$work/staging/SCONTRINO.TXT"
    mv "$work/staging/SCONTRINO.TXT" "$a/Gestaro/SCONTRINO.TXT"
  done
  wait_within 90 'settled "$a" && settled "$b"' || true

  local lost=() twice=() aside=() f
  for ((i = 1; i <= 60; i++)); do
    f=$(fate "$i" "$a" "$b")
    case "$f" in
    lost) lost+=("$i") ;;
    "set aside") aside+=("$i") ;;
    "delivered 1") ;;
    *) twice+=("$i") ;;
    esac
  done
  echo "two copies on one folder: $((60 - ${#lost[@]} - ${#aside[@]})) of 60 receipts delivered" \
    "($(grep -ac '^started: ' "$a/Driver/journal.txt") by the first copy's driver," \
    "$(grep -ac '^started: ' "$b/Driver/journal.txt") by the second's; ${#twice[@]} more than once: ${twice[*]:-})," \
    "${#aside[@]} set aside with their trace (${aside[*]:-}), ${#lost[@]} lost"
  check '[ ${#lost[@]} = 0 ]' "every receipt reaches a driver or is set aside with its trace (lost: ${lost[*]:-})"
  check '! jobs_left "$a"' "nothing is left in \\Gestaro or \\IN"
}

case "$mode" in
names) names ;;
forced) forced ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac
[ $fail -eq 0 ] && echo "$mode: all checks passed"
exit $fail
