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

# (The win64 build has its tests too, which need GoogleTest's source.)
build_packages=(
  cmake=cmake g++=g++ make=make googletest=/usr/src/googletest/CMakeLists.txt
  g++-mingw-w64-x86-64-posix=x86_64-w64-mingw32-g++-posix
  binutils-mingw-w64-x86-64=x86_64-w64-mingw32-windres
  wine=wine wine64=/usr/lib/wine/wine64
  xvfb=Xvfb
)

# The packages of scripts/package: the 32-bit toolchain, NSIS and zip.
package_packages=(
  nsis=makensis zip=zip unzip=unzip
  g++-mingw-w64-i686-posix=i686-w64-mingw32-g++-posix
  binutils-mingw-w64-i686=i686-w64-mingw32-windres
)

# The static checks of scripts/test: clang-tidy (scripts/clang-tidy), and the fuzz build's clang
# with its sanitizer and libFuzzer runtimes (scripts/fuzz), which Debian's clang leaves out.
tidy_packages=(clang-tidy-19=run-clang-tidy-19)
fuzz_packages=(
  clang=clang++
  libclang-rt-14-dev=/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a
)

# 32-bit Wine, for the x86 exe: Debian's i386 architecture and wine32. A machine that cannot
# have it still builds everything; the test that starts the x86 exe says it was skipped.
ensure_wine32() {
  [ -e /usr/lib/wine/wine ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing wine32:i386 ..."
  { $sudo dpkg --add-architecture i386 && $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq wine32:i386 >/dev/null; } ||
    echo "wine32:i386 could not be installed: the x86 exe is built but not started." >&2
}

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
    # In a session of its own: the terminal's Ctrl+C is the script's to handle (an X server ends
    # on it, and every program on the display with it); the script ends it when it ends.
    setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    echo "No display: running on the virtual display $DISPLAY (Xvfb)."
    return 0
  done
  echo "No free display number for Xvfb." >&2
  return 1
}
