#!/usr/bin/env bash
# What a start of the real Pontix.exe under Wine costs with a large Pontix.log: the peak memory
# of its process (VmHWM) once its start line is in the log (the history is read back before it
# is written), side by side with the floor, a start with a log of 4 kB; then with a Pontix.log
# of SIZE_KB (50 MB unless told), and again once that start has rotated it into Pontix.log.1.
# One line a start. Needs a display (Xvfb) and a Wine prefix of its own.
# Usage: bench/log-memory/log_memory.sh PONTIX_EXE LABEL [PREFIX]
set -euo pipefail
exe=$(realpath "$1")
label=$2
# No guardian: it would start the copy the measure ends again.
export WINEPREFIX=$(realpath -m "${3:-/tmp/pontix-log-memory-${label%% *}}") WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" PONTIX_TEST_SENZA_GUARDIANO=1
[ -n "${DISPLAY:-}" ] || { echo "no display" >&2; exit 77; }
rm -rf "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
wineboot --init >/dev/null 2>&1 || true
wineserver -w || true
folder=$WINEPREFIX/drive_c/misura
mkdir -p "$folder"
cp "$exe" "$folder/Pontix.exe"
printf '[VARIE]\r\nGestaro_Setting=0\r\n' >"$folder/_Pontix.ini"

# A Pontix.log of KB kB, and no Pontix.log.1: receipts confirmed by the driver, and now and
# then a line that is no job.
write_log() {
  rm -f "$folder/Pontix.log.1"
  python3 - "$folder/Pontix.log" "$1" <<'PY'
import sys
out, limit = open(sys.argv[1], 'wb'), int(sys.argv[2]) * 1024
size = i = 0
while size < limit:
    t = (i // 3600 % 24, i // 60 % 60, i % 60)
    text = 'Errore in giroDisplay: porta assente' if i % 7 == 0 else 'Misuratore fiscale - SCONTRINO.TXT - confermato dal driver'
    line = ('18/12/2026 %02d:%02d:%02d - ' % t + text + '\r\n').encode()
    out.write(line)
    size += len(line)
    i += 1
PY
}

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/pontix-processes.sh"
starts() { grep -ac 'Avvio: Pontix versione' "$folder/Pontix.log" 2>/dev/null || true; }
# A start, measured once the log has one start line more than before it.
measure() {
  local what=$1 before pid
  before=$(starts)
  (cd "$folder" && exec wine "$folder/Pontix.exe") >/dev/null 2>&1 &
  for _ in $(seq 1200); do
    [ "$(starts)" -gt "$before" ] && break
    sleep 0.05
  done
  sleep 1
  pid=$(pontix_pids)
  [ -n "$pid" ] || { echo "$label, $what: Pontix did not start" >&2; exit 1; }
  echo "$label, $what: VmHWM $(awk '/VmHWM/ {print $2}' "/proc/$pid/status") kB"
  kill "$pid"
  wineserver -w || true
}
write_log 4
measure "floor, Pontix.log of $(du -k "$folder/Pontix.log" | cut -f1) kB"
write_log "${SIZE_KB:-51200}"
measure "Pontix.log of $(du -k "$folder/Pontix.log" | cut -f1) kB"
measure "the same as Pontix.log.1"
