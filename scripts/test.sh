#!/usr/bin/env bash
# Checks the formatting of the sources (scripts/check-format.sh), builds
# everything and runs every test: the suite, the suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer with leak checking, and a
# short run of each fuzz target (FUZZ_SECONDS each, 60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=$(nproc)

echo "== format check, then build (warnings and clang-tidy findings are errors) and test"
bash scripts/check-format.sh
make test JOBS="$jobs" CMAKE_FLAGS="-DCLUBED_WERROR=ON -DCLUBED_CLANG_TIDY=ON"

echo "== sanitizer run"
make asan-test JOBS="$jobs" CMAKE_FLAGS="-DCLUBED_WERROR=ON"

echo "== fuzz run"
make fuzz JOBS="$jobs" FUZZ_SECONDS="${FUZZ_SECONDS:-60}" CMAKE_FLAGS="-DCLUBED_WERROR=ON"

echo "All tests passed."
