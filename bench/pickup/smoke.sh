#!/usr/bin/env bash
# A few jobs of each kind through the pick-up bench, so it stays working: the figures are printed,
# never checked; it fails only when a job never came out.
# Usage: smoke.sh PREFIX BIN_DIR
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
command -v socat >/dev/null || { echo "no socat: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exec bash "$here/../../tests/integration/cups.sh" "$1" python3 "$here/pickup.py" --bin "$2" \
  --exe "Pontix=$2/Pontix.exe" --jobs 5 --burst 5 --drain 5 --idle 2
