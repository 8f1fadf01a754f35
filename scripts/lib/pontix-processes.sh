# The Pontix processes under Wine, for the scripts and the tests that start it: each program
# folder's Pontix, and beside it its guardian (a Pontix.exe "/guardiano"), which starts it again
# when it ends other than cleanly.

# A Linux path as Wine's Z: drive names it.
winpath() { printf 'Z:%s' "$1" | sed 's#/#\\#g'; }

# The processes of this prefix (the machine may run other copies in other prefixes) whose
# command line, an argument a line, has a line that matches PATTERN (grep -E, any case).
prefix_pids() {
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' '\n' <"$p/cmdline"; } 2>/dev/null | grep -qiE "$1" || continue
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    echo "${p#/proc/}"
  done
}

# The Pontix processes of this prefix.
pontix_pids() { prefix_pids 'Pontix\.exe$'; }

# Those of one program folder outside the prefix (Wine names the program by its Z: path, in any
# case): its guardian's with "guardian", the others with "program".
pontix_pids_in() {
  local folder p line
  folder=$(winpath "$1")
  for p in $(pontix_pids); do
    line=$({ tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null) || continue
    [[ "${line,,}" == *"${folder,,}\\pontix.exe"* ]] || continue
    if [[ "$line" == *" /guardiano "* ]]; then [ "$2" = guardian ] || continue; else [ "$2" = program ] || continue; fi
    echo "$p"
  done
}

# Ends the Pontix of one program folder for good: its guardian first, so that nothing starts
# the program again, then the program.
stop_pontix_in() {
  local p
  for p in $(pontix_pids_in "$1" guardian) $(pontix_pids_in "$1" program); do kill -9 "$p" 2>/dev/null || true; done
}
