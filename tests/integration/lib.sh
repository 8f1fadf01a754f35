# What the integration scripts share: a work folder and background processes that go at exit,
# bounded waits for a condition, checks that count failures, Wine prefixes and the programs
# started in them, serial lines, and program folders with a stand-in fiscal driver.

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

# A Linux path as Wine's Z: drive names it; the Pontix processes of this prefix, and ending the
# Pontix of one folder for good.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/pontix-processes.sh"

# --- what a test needs, or it is skipped --------------------------------------------------------
needs_display() { [ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }; }
needs_commands() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
}

# --- waits and checks ---------------------------------------------------------------------------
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

# --- Wine prefixes ------------------------------------------------------------------------------
# A Wine prefix of the test's own, quiet, and without the prompts to install Mono and Gecko.
use_wine_prefix() {
  WINEPREFIX=$(realpath -m "$1")
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# The same, made afresh, and gone with the test (it is large), its copies of Pontix ended first.
fresh_wine_prefix() {
  use_wine_prefix "$1"
  end_prefix_at_exit --remove
  boot_wine_prefix --fresh
}

# The prefix WINE_RUN (scripts/wine-run) runs its programs in.
wine_run_prefix() { echo "${WINEPREFIX:-$(cd "$(dirname "$1")/.." && pwd)/build/wineprefix}"; }

# The prefix made if it is not there yet (afresh with --fresh), and its session over.
boot_wine_prefix() {
  [ "${1:-}" != --fresh ] || rm -rf "$WINEPREFIX"
  [ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

# At exit, whatever runs in the prefix (the test's own) goes, Pontix first; with --remove the
# prefix too (it is large, and made again at every run).
end_prefix_at_exit() {
  at_exit+=('for p in $(pontix_pids); do kill "$p"; done; wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1')
  [ "${1:-}" != --remove ] || at_exit+=('rm -rf "$WINEPREFIX"')
}

# The data of a registry value, or nothing.
reg_value() {  # KEY NAME
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# Whether a process of this prefix has DEVICE open (Wine runs a program in a process of its
# own, apart from the one a test starts).
prefix_holds() {
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    ls -l "$p/fd" 2>/dev/null | grep -q -- "-> $1\$" && return 0
  done
  return 1
}

# An exe's PE header: where it starts (its "PE\0\0" signature), the four-byte number OFFSET bytes
# past it (8: the time stamp, 16: the symbol table's count), and the machine field, 8664 for x64
# and 014c for x86.
pe_header() { od -An -t u4 -j 60 -N 4 "$1" | tr -d ' '; }
pe_number() { od -An -t u4 -j $(($(pe_header "$1") + $2)) -N 4 "$1" | tr -d ' '; }  # EXE OFFSET
pe_machine() { od -An -t x2 -j $(($(pe_header "$1") + 4)) -N 2 "$1" | tr -d ' '; }

# --- programs -----------------------------------------------------------------------------------
# Starts PROGRAM [ARGUMENT...] under Wine (through $wine_run where the script has one) from the
# work folder, which is not the program's, and leaves it running; Wine's chatter is appended to
# LOG. Its launcher's pid in $launcher.
start_program() {  # LOG PROGRAM [ARGUMENT...]
  local out=$1
  shift
  (cd "$work" && exec "${wine_run:-wine}" "$@") >>"$out" 2>&1 &
  launcher=$!
  pids+=("$launcher")
}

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

# The bytes of standard input written beside FILE's folder and renamed into FILE, so the program
# never sees half a file; PERMISSIONS (444 for a read-only job) are set before the move.
write_aside() {  # FILE [PERMISSIONS]
  local staging
  staging="$(dirname "$(dirname "$1")")/.$(basename "$1").aside"
  cat >"$staging"
  [ -z "${2:-}" ] || chmod "$2" "$staging"
  mv "$staging" "$1"
}

# --- serial lines -------------------------------------------------------------------------------
# A socat pty pair; its two ends are written to $work/NAME.ends, one a line.
pty_pair() {  # NAME
  socat -d -d pty,raw,echo=0 pty,raw,echo=0 2>"$work/$1.log" &
  pids+=($!)
  wait_for "grep -q 'starting data transfer loop' '$work/$1.log'"
  sed -n 's/.*PTY is //p' "$work/$1.log" >"$work/$1.ends"
}
pty_end() { sed -n "$2p" "$work/$1.ends"; }  # NAME 1|2

# COM ports onto pty ends or other paths, "COM5=/dev/pts/3" ...; read by the next Wine session of
# the prefix, which is made if it is not there yet.
map_ports() {
  local mapping
  boot_wine_prefix
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n'
    for mapping in "$@"; do printf '"%s"="%s"\r\n' "${mapping%%=*}" "${mapping#*=}"; done
  } >"$work/ports.reg"
  wine regedit /S "$(winepath -w "$work/ports.reg")" >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1 || true
}

# --- program folders with a stand-in fiscal driver ----------------------------------------------
# SOURCE (pontix_driver_standin or _silent) as an ONDA driver program at DRIVER, told by the
# arguments file beside it to read MF_FILE (default: MF_File.txt beside it), to answer into
# MF_Output.txt beside it after HUNDREDTHS, the way MODE says (rename, plain, late, never; left
# out: its own way), and to write journal.txt beside it, which starts empty.
onda_driver() {  # SOURCE DRIVER HUNDREDTHS [MODE] [MF_FILE]
  local folder
  folder=$(dirname "$2")
  mkdir -p "$folder"
  cp "$1" "$2"
  printf '%s\r\n' "$(winpath "${5:-$folder/MF_File.txt}")" "$(winpath "$folder/MF_Output.txt")" \
    "$(winpath "$folder/journal.txt")" "$3" ${4:+"$4"} >"$2.args"
  : >"$folder/journal.txt"
}

# Gestaro's _Local.ini in TARVENIX: an RCH ONDA fiscal printer (code 91) whose driver is DRIVER,
# its answer looked for every DELAY hundredths.
gestaro_onda() {  # TARVENIX DELAY DRIVER
  mkdir -p "$1"
  printf '[Varie]\r\nMisPre=91\r\nDelay=%s\r\nMF_FILE_DRIVER=%s\r\n' "$2" "$(winpath "$3")" >"$1/_Local.ini"
}

# A _Pontix.ini that takes the settings over from Gestaro's folder TARVENIX, with Pontix's own
# keys for the hand-over files; --log also writes the fiscal log.
pontix_takes_over() {  # INI TARVENIX MF_FILE ANSWER [--log]
  {
    printf '[VARIE]\r\nGestaro_Setting=-1\r\nGestaro_Directory=%s\r\nMF_File=%s\r\nMF_File_Output=%s\r\n' \
      "$(winpath "$2")" "$(winpath "$3")" "$(winpath "$4")"
    [ "${5:-}" != --log ] || printf 'MF_ChkLog=-1\r\n'
  } >"$1"
}

# A program folder FOLDER for the ONDA protocol: Pontix.exe (from $exe), its driver program made
# from SOURCE by onda_driver at "Driver\Onda Driver.exe" (a path with a blank), Gestaro's folder
# "Tarvenix" with that driver and DELAY, and a _Pontix.ini that takes them over, its MF_File
# beside the driver unless --mf-file says where; --mode as onda_driver's MODE, --log as
# pontix_takes_over's.
onda_till() {  # FOLDER SOURCE HUNDREDTHS DELAY [--mode MODE] [--mf-file PATH] [--log]
  local folder=$1 source=$2 hundredths=$3 delay=$4 mode="" mf_file="$1/Driver/MF_File.txt" log=()
  shift 4
  while [ $# -gt 0 ]; do
    case $1 in
    --mode) mode=$2; shift 2 ;;
    --mf-file) mf_file=$2; shift 2 ;;
    --log) log=(--log); shift ;;
    *) echo "onda_till: unknown option $1" >&2; return 2 ;;
    esac
  done
  local driver="$folder/Driver/Onda Driver.exe"
  mkdir -p "$folder"
  cp "$exe" "$folder/Pontix.exe"
  onda_driver "$source" "$driver" "$hundredths" "$mode" "$mf_file"
  gestaro_onda "$folder/Tarvenix" "$delay" "$driver"
  pontix_takes_over "$folder/_Pontix.ini" "$folder/Tarvenix" "$mf_file" "$folder/Driver/MF_Output.txt" "${log[@]}"
}

# Start-up is over: the takeover's last keys are written and the working folders are there.
started_up() { grep -q "^WEB_chkDial=" "$1/_Pontix.ini" 2>/dev/null && [ -d "$1/Gestaro" ] && [ -d "$1/IN" ]; }
# Not "find | grep -q": with pipefail, find cut off by grep's early exit would read as no job.
jobs_left() { [ -n "$(find -L "$1/Gestaro" "$1/IN" -type f)" ]; }
# Delivered: no job left, no answer waiting, and the journal still for a second.
settled() {
  jobs_left "$1" && return 1
  [ -e "$1/Driver/MF_Output.txt" ] && return 1
  local before
  before=$(stat -c %s "$1/Driver/journal.txt")
  sleep 1
  [ "$before" = "$(stat -c %s "$1/Driver/journal.txt")" ] && ! jobs_left "$1"
}
# The driver's starts, by its journal.
driver_starts() { grep -c '^started: ' "$1/Driver/journal.txt" || true; }
# How many starts a program folder's Pontix.log tells of.
start_lines() { grep -ac " - Avvio: Pontix versione " "$1/Pontix.log" 2>/dev/null || true; }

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
