#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the checks need and this machine
# lacks. Arguments name extra needs: "fuzz" (clang with libFuzzer), "valgrind".
set -euo pipefail

needs=(cmake ninja-build g++ libgtest-dev)
for extra in "$@"; do
  case "$extra" in
    fuzz) needs+=(clang libclang-rt-14-dev) ;;
    valgrind) needs+=(valgrind) ;;
    *) echo "install_deps.sh: $extra: unknown need" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${needs[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install_deps.sh: installing ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
