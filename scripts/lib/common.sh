# Shared by scripts/run and scripts/test: the checkout, the Debian packages the build needs,
# and a virtual display when there is none.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# Installs the Debian packages whose marker file or command is missing.
ensure_packages() {
  local missing=() pair package probe
  for pair in "$@"; do
    package=${pair%%=*}
    probe=${pair#*=}
    if [[ $probe == /* ]]; then [ -e "$probe" ] && continue
    else command -v "$probe" >/dev/null 2>&1 && continue
    fi
    missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${missing[*]} ..."
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

build_packages=(
  cmake=cmake g++=g++ make=make
  g++-mingw-w64-x86-64-posix=x86_64-w64-mingw32-g++-posix
  binutils-mingw-w64-x86-64=x86_64-w64-mingw32-windres
  wine=wine wine64=/usr/lib/wine/wine64
  xvfb=Xvfb
)

build_win64() {
  [ -f "$here/build/win64/CMakeCache.txt" ] || cmake --preset win64 -S "$here" >/dev/null
  cmake --build "$here/build/win64" -j "$jobs"
}

# Starts Xvfb on a free display when there is no display; sets DISPLAY and xvfb_pid.
xvfb_pid=""
ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    echo "No display: running on the virtual display $DISPLAY (Xvfb)."
    return 0
  done
  echo "No free display number for Xvfb." >&2
  return 1
}
