#!/usr/bin/env bash
# Builds the Debian package (make deb), unpacks it into a scratch folder and
# runs the unpacked programs, checks that both are hardened as Debian's
# build flags make them (stack protector, fortified functions, read-only
# relocations bound at start), then has lintian check it: any error or
# warning, and any hardening tag at all, fails.
# With a build folder configured for /usr with -DCLUBED_DEB_BUILDFLAGS=ON
# (scripts/test.sh's), packages what that folder built instead.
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
  if ! grep -qx 'CLUBED_DEB_BUILDFLAGS:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "check-deb: $build is not configured with -DCLUBED_DEB_BUILDFLAGS=ON;" \
      "its package would not be built as Debian builds one." >&2
    exit 1
  fi
  cmake --build "$build" -j "$jobs"
  (cd "$build" && cpack -G DEB)
fi
package=$(ls -t "$build"/clubed_*.deb | head -n 1)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$package" "$scratch"
"$scratch/usr/bin/clubtool" --version
"$scratch/usr/bin/clubed" --version
# Every language's catalog is in the package, where the unpacked programs
# find it beside them.
for po in po/*.po; do
  lang=$(basename "$po" .po)
  test -f "$scratch/usr/share/locale/$lang/LC_MESSAGES/clubed.mo" ||
    { echo "check-deb: the package lacks the $lang catalog." >&2; exit 1; }
done
german_help=$(LC_ALL=C.UTF-8 LANGUAGE=de "$scratch/usr/bin/clubtool" --help)
[[ $german_help == "Aufruf: clubtool"* ]] ||
  { echo "check-deb: the unpacked clubtool does not find its German catalog." >&2; exit 1; }

# hardened PROGRAM: says what PROGRAM lacks of the hardening, if anything.
hardened() {
  local program=$1 lacks=()
  local dynamic symbols
  dynamic=$(readelf -d -W "$program")
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || lacks+=("the stack protector")
  grep -Eq '__[a-z0-9_]+_chk(@|$| )' <<<"$(grep -v '__stack_chk_fail' <<<"$symbols")" ||
    lacks+=("fortified functions")
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || lacks+=("BIND_NOW")
  readelf -l -W "$program" | grep -q 'GNU_RELRO' || lacks+=("RELRO")
  if [ ${#lacks[@]} -gt 0 ]; then
    local listed
    listed=$(printf '%s, ' "${lacks[@]}")
    echo "check-deb: ${program#"$scratch"/} lacks ${listed%, }." >&2
    return 1
  fi
}
hardened "$scratch/usr/bin/clubed"
hardened "$scratch/usr/bin/clubtool"

# lintian warns on stderr that it runs as root, as CI does; that is no
# finding. Its findings, informational ones included, go to the output.
findings=$(lintian --pedantic -I --fail-on error,warning "$package") || {
  echo "$findings"
  echo "check-deb: lintian found errors or warnings in $package." >&2
  exit 1
}
[ -z "$findings" ] || echo "$findings"
if grep -q ' hardening-' <<<"$findings"; then
  echo "check-deb: lintian found programs in $package not hardened." >&2
  exit 1
fi
echo "check-deb: $package unpacks, runs, is hardened and has no lintian errors or warnings."
