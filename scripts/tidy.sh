#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on every source file of the programs and
# fails, showing every finding, when any file has one. Tests, benchmarks and
# fuzz targets are left to the compiler's warnings.
#
#   scripts/tidy.sh [BUILD_FOLDER]
#
# BUILD_FOLDER (build/ unless named) must be configured: its compile
# database gives each file's flags. The work is done in two passes, side by
# side, as many at a time as there are cores (JOBS):
# - every check but the path-sensitive analyzer, a library at a time: a
#   unity build configured beside BUILD_FOLDER (BUILD_FOLDER-unity, with
#   the options in CMAKE_FLAGS) includes each library's files into one
#   source, so the standard headers, which each check walks through, are
#   walked once a library rather than once a file. Should a library have a
#   finding there, or not read as one source, its files are checked one by
#   one, and those findings are the ones shown;
# - the analyzer file by file, in the folders whose .clang-tidy keeps it,
#   since it looks only at the functions of the file it is given.
set -euo pipefail
cd "$(dirname "$0")/.."

# One job of a pass, run by xargs: MODE FILE, its findings in the log folder.
if [ "${1:-}" = "--job" ]; then
  mode=$2 file=$3
  log="$TIDY_LOGS/$(printf '%s' "$mode:$file" | md5sum | cut -c1-16)"
  # The checks are named one by one after -*, as the folder's configuration
  # enables them.
  if [ "$mode" = unity ]; then
    checks=(--config-file=.clang-tidy "--checks=-*,$(cat "$TIDY_LOGS/checks:unity")")
    database=$TIDY_UNITY
  else
    checks=("--checks=-*,$(cat "$TIDY_LOGS/checks:$mode:$(dirname "$file" | tr / _)")")
    database=$TIDY_BUILD
  fi
  # clang reads g++'s flags here: like the clang builds, it is told that a
  # change of signedness alone is no conversion to warn of, as g++ holds.
  status=0
  clang-tidy -p "$database" --quiet "--header-filter=$TIDY_FILTER" "${checks[@]}" \
    --extra-arg=-Wno-sign-conversion "$file" >"$log.out" 2>&1 || status=$?
  printf '%s\t%s\t%s\n' "$status" "$mode" "$file" >"$log.status"
  exit 0
fi

build=${1:-build}
jobs=${JOBS:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing; configure $build first" >&2
  exit 1
fi
unity=$build-unity
mkdir -p "$unity"
logs_configure=$unity/tidy-configure.log
cmake -S . -B "$unity" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLUBED_UNITY=ON \
  ${CMAKE_FLAGS:-} >"$logs_configure" 2>&1 || {
  cat "$logs_configure" >&2
  exit 1
}

# The headers checked are the program's own, found under this tree or, as
# each layer's target sees them, through its include folder in the build.
quote() { printf '%s' "$1" | sed 's/[][\.*^$?+(){}|]/\\&/g'; }
root=$(quote "$(pwd -P)")
layers="$(quote "$(cd "$build" && pwd -P)/layers")|$(quote "$(cd "$unity" && pwd -P)/layers")"
filter="^(${root}|(${layers})/[^/]+)/(app|data|dos|edit|exchange|io|lang|rez|saving|tools|tv)/"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- 'app/*.cpp' 'data/*.cpp' 'dos/*.cpp' 'edit/*.cpp' 'exchange/*.cpp' \
    'io/*.cpp' 'lang/*.cpp' 'rez/*.cpp' 'saving/*.cpp' 'tools/*.cpp' 'tv/*.cpp')
else
  mapfile -d '' files < <(find app data dos edit exchange io lang rez saving tools tv -name '*.cpp' -type f -print0 | sort -z)
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT; [ -n "${TIDY_KEEP:-}" ] && trap - EXIT
export TIDY_LOGS=$logs TIDY_BUILD=$build TIDY_UNITY=$unity TIDY_FILTER=$filter

# The sources each unity source includes, by their paths in this tree.
included_by() { sed -n 's|^#include "'"$(pwd -P)"'/\(.*\)"$|\1|p' "$1"; }
mapfile -t unity_sources < <(sed -n 's/^ *"file": "\(.*Unity\/unity_[0-9]*_cxx\.cxx\)",\{0,1\}$/\1/p' \
  "$unity/compile_commands.json")
declare -A covered=()
for source in "${unity_sources[@]}"; do
  while read -r file; do covered[$file]=1; done < <(included_by "$source")
done

# The checks that clang-tidy, given ARGS, enables: all but the analyzer's
# (others) or the analyzer's alone (analyzer), joined by commas.
enabled_checks() {
  local kind=$1
  shift
  local listed
  listed=$(clang-tidy --list-checks "$@" 2>/dev/null | sed -n 's/^    \([a-z][^ ]*\)$/\1/p')
  if [ "$kind" = others ]; then
    grep -v '^clang-analyzer-' <<<"$listed" | paste -sd, - | tr -d '\n' || true
  else
    grep '^clang-analyzer-' <<<"$listed" | paste -sd, - | tr -d '\n' || true
  fi
}

# The jobs: each library's unity source, which reads its files with the
# tree's own configuration; every file that no unity source holds, or whose
# folder configures other checks than the tree's (beside the analyzer),
# alone; and the analyzer on each file whose folder keeps it, with the
# analyzer's checks that folder's configuration names.
enabled_checks others --config-file=.clang-tidy "${files[0]}" >"$logs/checks:unity"
jobs_list=()
for source in "${unity_sources[@]}"; do jobs_list+=(unity "$source"); done
declare -A folder_done=()
for file in "${files[@]}"; do
  folder=$(dirname "$file")
  key=$(printf '%s' "$folder" | tr / _)
  if [ -z "${folder_done[$folder]:-}" ]; then
    folder_done[$folder]=1
    enabled_checks analyzer "$file" >"$logs/checks:analyzer:$key"
    enabled_checks others "$file" >"$logs/checks:file:$key"
  fi
  if [ -z "${covered[$file]:-}" ] || ! cmp -s "$logs/checks:file:$key" "$logs/checks:unity"; then
    jobs_list+=(file "$file")
  fi
  [ ! -s "$logs/checks:analyzer:$key" ] || jobs_list+=(analyzer "$file")
done

run_jobs() { printf '%s\0' "$@" | xargs -0 -n 2 -P "$jobs" bash "$0" --job; }
run_jobs "${jobs_list[@]}"

# A unity source with a finding, or one that does not compile as one source
# (two files of a library may each have a helper of the same name), is
# checked again a file at a time; the unity run's own output is not shown.
again=()
for status_file in "$logs"/*.status; do
  IFS=$'\t' read -r status mode file <"$status_file"
  if [ "$mode" = unity ] && [ "$status" -ne 0 ]; then
    while read -r source; do again+=(file "$source"); done < <(included_by "$file")
    rm -f "$status_file" "${status_file%.status}.out"
  fi
done
[ ${#again[@]} -eq 0 ] || run_jobs "${again[@]}"

failed=0
for status_file in "$logs"/*.status; do
  IFS=$'\t' read -r status mode file <"$status_file"
  [ "$status" -eq 0 ] && continue
  failed=$((failed + 1))
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "${status_file%.status}.out" >&2 || true
done
if [ "$failed" -ne 0 ]; then
  echo "tidy: clang-tidy found faults (above) in the ${#files[@]} files checked" >&2
  exit 1
fi
echo "tidy: all ${#files[@]} files are clean (${#unity_sources[@]} libraries read whole," \
  "the analyzer file by file in the folders that keep it)."
