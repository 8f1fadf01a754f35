# Shared by the integration scripts: a work folder and background processes that go at exit,
# bounded waits for a condition, checks that count failures, and what the Wine tests share.

# The Pontix these scripts start leaves no guardian: a test that ends it hard, on purpose or at
# its end, would have it started again behind its back. The guardian's own tests and the
# installer's unset it.
export PONTIX_TEST_SENZA_GUARDIANO=1
work=$(mktemp -d)
pids=()
fail=0
at_exit=()
cleanup() {
  local pid step
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for step in "${at_exit[@]}"; do eval "$step" || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to two minutes for a condition: Wine's first start in a prefix is slow.
wait_for() { wait_within 120 "$1"; }

# Waits up to SECONDS for a condition.
wait_within() {
  local deadline=$((SECONDS + $1))
  while [ "$SECONDS" -le "$deadline" ]; do
    if eval "$2"; then return 0; fi
    sleep 0.1
  done
  echo "gave up waiting for: $2" >&2
  return 1
}

check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

# A Wine prefix of the test's own, quiet, and without the prompts to install Mono and Gecko.
use_wine_prefix() {
  WINEPREFIX=$(realpath -m "$1")
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# The same, made afresh, and gone with the test (it is large), its copies of Pontix ended first.
fresh_wine_prefix() {
  use_wine_prefix "$1"
  at_exit+=('for p in $(pontix_pids); do kill "$p"; done; wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1; rm -rf "$WINEPREFIX"')
  rm -rf "$WINEPREFIX"
}

# The prefix WINE_RUN (scripts/wine-run) runs its programs in.
wine_run_prefix() { echo "${WINEPREFIX:-$(cd "$(dirname "$1")/.." && pwd)/build/wineprefix}"; }

# Runs a program under Wine to its end, its output appended to OUT. Now and then Wine fails to
# start a program at all ("ShellExecuteEx failed: Internal error") before any of its code has
# run: such a start is made again, at most twice. Fails as the program's last start did.
run_to_end_into() {
  local out=$1 said attempt status=0
  shift
  said=$(mktemp)
  for attempt in 1 2 3; do
    if "$@" >"$said" 2>&1; then status=0; else status=$?; fi
    cat "$said" >>"$out"
    [ "$status" -ne 0 ] && grep -q "ShellExecuteEx failed" "$said" || break
  done
  rm -f "$said"
  return "$status"
}

# A Linux path as Wine's Z: drive names it; the Pontix processes of this prefix, and ending the
# Pontix of one folder for good.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/pontix-processes.sh"

# A pty pair; its two ends are written to $work/NAME.ends, one a line.
start_pair() {
  socat -d -d pty,raw,echo=0 pty,raw,echo=0 2>"$work/$1.log" &
  pids+=($!)
  wait_for "grep -q 'starting data transfer loop' '$work/$1.log'"
  sed -n 's/.*PTY is //p' "$work/$1.log" >"$work/$1.ends"
}
end_of() { sed -n "$2p" "$work/$1.ends"; }

# COM ports to pty ends or other paths, "COM5=/dev/pts/3" ...; read by the next Wine session of
# the prefix.
map_ports() {
  if [ ! -d "$WINEPREFIX" ]; then
    wineboot --init >/dev/null 2>&1 || true
  fi
  wineserver -w >/dev/null 2>&1 || true
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n'
    for mapping in "$@"; do printf '"%s"="%s"\r\n' "${mapping%%=*}" "${mapping#*=}"; done
  } >"$work/ports.reg"
  wine regedit /S "$(winepath -w "$work/ports.reg")" >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1 || true
}

# A registry value's data in the prefix (KEY NAME), or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# The events Pontix reported to the Windows event log, read from the output of a Wine started
# with WINEDEBUG=$event_log_debug: Wine's event log writes each event's strings to its
# "eventlog" channel (information as trace, warnings as warn, errors as err), after the line of
# the call itself on "advapi". One event a line: its kind (0x0004 information, 0x0002 warning,
# 0x0001 error) and its number as the call's line gives them, then each string after a tab, as
# Wine quotes it (a backslash doubled, a character past ASCII as \00e8).
event_log_debug=-all,+eventlog,fixme+advapi
event_log() {
  awk '/:fixme:advapi:ReportEventW \(/ { if (e != "") print e; split($0, f, ","); e = f[2] " " f[4]; next }
       /:eventlog:ReportEventW L"/ { s = $0; sub(/^[^"]*L"/, "", s); sub(/"$/, "", s); e = e "\t" s; next }
       END { if (e != "") print e }' "$1"
}
# A text as Wine quotes it there, and that as a pattern for grep.
wine_quoted() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
as_pattern() { printf '%s' "$1" | sed 's/[][\\.*^$]/\\&/g'; }
