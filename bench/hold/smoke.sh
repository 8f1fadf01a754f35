#!/usr/bin/env bash
# A little of each kind through the hold bench, so it stays working: the figures are printed,
# never checked; it fails only when something did not come out at all.
# Usage: smoke.sh PREFIX BIN_DIR
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
command -v socat >/dev/null || { echo "no socat: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exec bash "$here/../../tests/integration/cups.sh" "$1" python3 "$here/hold.py" --bin "$2" \
  --exe "Pontix=$2/Pontix.exe" --text-mb 0.2 --rows 300 --slow-kb 2 --texts 3 --rounds 1
