#!/usr/bin/env bash
# Builds the Debian package (make deb), unpacks it into a scratch folder and
# runs the unpacked programs, then has lintian check it: any error fails.
# With a build folder configured for /usr (scripts/test.sh's), packages
# what that folder built instead.
#
#   scripts/check-deb.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
build=${1:-}
if [ -z "$build" ]; then
  build=build-deb
  make deb JOBS="$jobs"
else
  cmake --build "$build" -j "$jobs"
  (cd "$build" && cpack -G DEB)
fi
package=$(ls -t "$build"/clubed_*.deb | head -n 1)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$package" "$scratch"
"$scratch/usr/bin/clubtool" --version
"$scratch/usr/bin/clubed" --version

# lintian warns that it runs as root, as CI does; that is no finding.
lintian --fail-on error "$package"
echo "check-deb: $package unpacks, runs and has no lintian errors."
