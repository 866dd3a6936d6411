#!/usr/bin/env bash
# The .deb of the check build (build/check, built by the suite's first stage; built here when it
# is not), made with cpack into build/check/packages and checked with lintian: any error or
# warning fails the check. What the package does on purpose is overridden, with the reason, in
# packaging/debian/lintian-overrides.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_deps.sh package
jobs="$(nproc)"

cmake --preset check >/dev/null
cmake --build --preset check -j "$jobs"
packages="$root/build/check/packages"
rm -rf "$packages"
(cd build/check && cpack -G DEB -B "$packages")
shopt -s nullglob
debs=("$packages"/*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "check_package.sh: expected one .deb in $packages, found ${#debs[@]}" >&2
  exit 1
fi
# Lintian warns when it runs as root, as CI does; that is no finding about the package.
lintian --fail-on error,warning "${debs[0]}" 2> >(grep -v '^running with root privileges' >&2)
echo "check_package.sh: lintian reports no error and no warning on ${debs[0]##*/}"
