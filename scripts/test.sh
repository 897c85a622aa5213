#!/usr/bin/env bash
# Checks the formatting of the sources (scripts/check-format.sh), then builds
# and checks everything, the parts that do not depend on each other side by
# side so that every core is busy: the suite with warnings as errors (in
# build-test/, as `make` builds but for /usr, which also makes the Debian
# package, unpacked, run and checked by lintian); clang-tidy on each source
# file of the programs (scripts/tidy.sh); and the sanitizer build
# (build-asan/, as `make asan`), in which the suite runs again under
# AddressSanitizer + UndefinedBehaviorSanitizer with leak checking while each
# fuzz target runs for FUZZ_SECONDS (60 by default). Each part's output is
# kept and shown when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=$(nproc)
flags="-DCLUBED_WERROR=ON"
test_build=build-test
# The release build for the suite and the package, without debug
# information (the package is stripped in any case), with Debian's build
# flags, so that the suite tests the programs as packaged.
test_flags="$flags -DCMAKE_INSTALL_PREFIX=/usr -DCLUBED_DEBUG_INFO=OFF -DCLUBED_DEB_BUILDFLAGS=ON"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "== format check"
bash scripts/check-format.sh

# Configured one after the other first (each takes a second or two), so
# that clang-tidy finds its compile database and no two cmake runs meet.
echo "== configuring $test_build and build-asan"
make "$test_build/build.ninja" BUILD="$test_build" \
  CMAKE_FLAGS="$test_flags" >"$logs/configure.log"
make build-asan/build.ninja CMAKE_FLAGS="$flags" >>"$logs/configure.log"

# part NAME COMMAND...: runs COMMAND in the background, its output in the
# log of NAME, and says how it ended.
pids=()
names=()
part() {
  local name=$1
  shift
  (
    start=$SECONDS
    if "$@" >"$logs/$name.log" 2>&1; then
      echo "== $name passed ($((SECONDS - start)) s)"
      # The test runner's own closing lines, so that the count stays in view.
      grep -E 'tests passed, [0-9]+ tests failed out of' "$logs/$name.log" || true
    else
      echo "== $name FAILED ($((SECONDS - start)) s); its output:"
      cat "$logs/$name.log"
      exit 1
    fi
  ) &
  pids+=($!)
  names+=("$name")
}

# The suite under the sanitizers and the fuzz run, side by side, once the
# build they share is made.
sanitizers_and_fuzz() {
  make asan JOBS="$jobs" CMAKE_FLAGS="$flags"
  local status=0
  make asan-test JOBS="$jobs" CMAKE_FLAGS="$flags" >"$logs/asan-suite.log" 2>&1 &
  local suite=$!
  bash fuzz/run.sh build-asan "${FUZZ_SECONDS:-60}" || status=$?
  wait "$suite" || status=$?
  cat "$logs/asan-suite.log"
  return "$status"
}

suite_and_package() {
  make test BUILD="$test_build" JOBS="$jobs" \
    CMAKE_FLAGS="$test_flags"
  bash scripts/check-deb.sh "$test_build"
}

echo "== building and checking, side by side"
part "suite and package" suite_and_package
# clang-tidy yields to the builds, so that their suites, which mostly wait
# for the programs they drive, start early and run while it goes on.
part clang-tidy nice -n 10 env JOBS="$jobs" CMAKE_FLAGS="$test_flags" bash scripts/tidy.sh "$test_build"
part "sanitizers and fuzz" sanitizers_and_fuzz

failed=()
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
echo "All tests passed."
