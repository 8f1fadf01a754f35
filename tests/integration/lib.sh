# Shared by the integration scripts: a work folder and background processes that go at exit,
# bounded waits for a condition, and checks that count failures.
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
