#!/usr/bin/env bash
# The pre-bill tests that need a serial line (PreBillOnASerialLine.*) on the display tests'
# socat lines: the real Pontix.exe they start shows its window, so they need a display.
# Usage: prebill_line_wine.sh TESTS_EXE PREFIX
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
export GTEST_FILTER='PreBillOnASerialLine.*'
exec bash "$(dirname "${BASH_SOURCE[0]}")/display_line_wine.sh" lines "$@"
