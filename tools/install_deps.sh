#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the checks need and this machine
# lacks. Arguments name extra needs: "fuzz" (clang with libFuzzer), "valgrind", "bench" (valgrind
# and strace, for the benchmarks' counts), "windows" (the mingw-w64 cross compiler and wine, for
# the Windows build and its tests), "libcxx" (clang with LLVM's C++ library, for the build
# against another standard library), "package" (what cpack needs for the .deb's dependencies,
# and lintian, which checks it), "wasm" (emscripten, Node and npm, Chromium and a CJK font, for
# the page and its tests in a browser), "format" (Node and npm for the description compiler, and
# Python's Kaitai Struct runtime, for the format tests).
set -euo pipefail

needs=(cmake ninja-build g++ libgtest-dev)
# Installed without their recommendations: wine's would bring desktop libraries and the 32-bit
# wine, which a 64-bit console program under test never needs.
lean_needs=()
for extra in "$@"; do
  case "$extra" in
    fuzz) needs+=(clang libclang-rt-14-dev) ;;
    valgrind) needs+=(valgrind) ;;
    libcxx) needs+=(clang libc++-dev libc++abi-dev googletest) ;;
    package) needs+=(lintian dpkg-dev file) ;;
    # The benchmarks count instructions with callgrind and system calls with strace.
    bench) needs+=(valgrind strace) ;;
    # GoogleTest's sources (googletest) are built with the cross compiler.
    windows) needs+=(googletest) lean_needs+=(g++-mingw-w64-x86-64-posix wine wine64) ;;
    # Emscripten's and Chromium's recommendations (plotting libraries, desktop services) serve
    # neither a build nor a headless browser. Node may come from elsewhere with its own npm.
    wasm)
      needs+=(googletest fonts-noto-cjk)
      lean_needs+=(emscripten chromium)
      command -v node >/dev/null || needs+=(nodejs)
      command -v npm >/dev/null || needs+=(npm)
      ;;
    # Any Node and npm will do: Debian's are installed only where the commands are missing.
    format)
      needs+=(python3-kaitaistruct)
      command -v node >/dev/null || needs+=(nodejs)
      command -v npm >/dev/null || needs+=(npm)
      ;;
    *) echo "install_deps.sh: $extra: unknown need" >&2; exit 2 ;;
  esac
done

missing_of() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      echo "$package"
  done
}
mapfile -t missing < <(missing_of "${needs[@]}")
mapfile -t lean_missing < <(missing_of "${lean_needs[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#lean_missing[@]} -eq 0 ] && exit 0

echo "install_deps.sh: installing ${missing[*]} ${lean_missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
install=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq)
[ ${#missing[@]} -eq 0 ] || "${install[@]}" "${missing[@]}"
[ ${#lean_missing[@]} -eq 0 ] || "${install[@]}" --no-install-recommends "${lean_missing[@]}"
