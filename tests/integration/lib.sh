# Shared by the integration scripts: a work folder and background processes that go at exit,
# bounded waits for a condition, checks that count failures, and what the Wine tests share.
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

# COM ports to pty ends or other paths, "COM5=/dev/pts/3" ...; read by the next Wine session of
# the prefix (use_wine_prefix's).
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

# A Linux path as Wine's Z: drive names it.
winpath() { printf 'Z:%s' "$1" | sed 's#/#\\#g'; }

# The Pontix processes of this prefix (the machine may run other copies in other prefixes).
pontix_pids() {
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' '\n' <"$p/cmdline"; } 2>/dev/null | grep -qi 'Pontix\.exe$' || continue
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    echo "${p#/proc/}"
  done
}
