#!/usr/bin/env bash
# The soak: the real Pontix.exe under Wine + Xvfb with every device active, driven by a Gestaro
# stand-in, with faults injected, and figures printed at the end (soak.py does the work; this
# wraps it in a private spooler, cups.sh).
# Usage: soak.sh PREFIX BIN_DIR [--jobs N] [--minutes M] [--bench N] [--report FILE]
#   BIN_DIR holds Pontix.exe, PontixKeys.exe, pontix_soak_driver.exe, pontix_soak_tool.exe,
#   pontix_file_holder.exe, pontix_gestaro_flag.exe, pontix_slow_writer.exe and
#   pontix_window_pinger.exe.
set -euo pipefail
prefix=$1
bin=$2
shift 2
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
command -v socat >/dev/null || { echo "no socat: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exec bash "$here/../integration/cups.sh" "$prefix" python3 "$here/soak.py" --bin "$bin" "$@"
