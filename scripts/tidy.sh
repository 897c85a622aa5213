#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) once on each source file of the programs,
# over the compile database of a configured build folder (build/ unless
# named), as many files at a time as there are cores (JOBS). Fails, showing
# every finding, when any file has one. Tests, benchmarks and fuzz targets
# are left to the compiler's warnings.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
jobs=${JOBS:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing; configure $build first" >&2
  exit 1
fi

# The headers checked are the program's own, found under this tree or, as
# each layer's target sees them, through its include folder in the build.
quote() { printf '%s' "$1" | sed 's/[][\.*^$?+(){}|]/\\&/g'; }
root=$(quote "$(pwd -P)")
layers=$(quote "$(cd "$build" && pwd -P)/layers")
filter="^(${root}|${layers}/[^/]+)/(app|data|dos|edit|rez|tools|tv)/"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- 'app/*.cpp' 'data/*.cpp' 'dos/*.cpp' 'edit/*.cpp' \
    'rez/*.cpp' 'tools/*.cpp' 'tv/*.cpp')
else
  mapfile -d '' files < <(find app data dos edit rez tools tv -name '*.cpp' -type f -print0 | sort -z)
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$jobs" -n 1 clang-tidy -p "$build" --quiet "--header-filter=$filter" \
    >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" >&2 || true
  echo "tidy: clang-tidy found faults (above) in the ${#files[@]} files checked" >&2
  exit 1
fi
echo "tidy: all ${#files[@]} files are clean."
