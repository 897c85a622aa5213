#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a fixed time, all at once, each
# on a corpus in the build folder seeded from fuzz/seeds/<target>/ and, for
# the file readers, from files the build makes (ED.REZ, the sample data
# file). Prints one summary line per target with libFuzzer's final coverage;
# any finding (crash, leak, undefined behaviour, slow unit) fails the run
# and shows the report and the input that caused it.
#
#   fuzz/run.sh BUILD_FOLDER SECONDS
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: fuzz/run.sh BUILD_FOLDER SECONDS}
seconds=${2:?usage: fuzz/run.sh BUILD_FOLDER SECONDS}
logs=$build/fuzz-logs
mkdir -p "$logs"

targets=()
for target in "$build"/fuzz/*_fuzz; do
  [ -x "$target" ] && targets+=("$target")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi

# Seeds: the fixtures kept with the sources, then what the build makes.
seed() {
  local name=$1 corpus=$2
  mkdir -p "$corpus"
  if [ -d "fuzz/seeds/$name" ]; then cp -r "fuzz/seeds/$name/." "$corpus/"; fi
  case $name in
    resource_file_fuzz)
      if [ -f "$build/ED.REZ" ]; then cp "$build/ED.REZ" "$corpus/ED.REZ"; fi
      ;;
    club_reader_fuzz)
      if [ -x "$build/clubtool" ]; then
        rm -f "$corpus/samples-club.dta"
        ASAN_OPTIONS=detect_leaks=0 "$build/clubtool" build samples/club.json "$corpus/samples-club.dta" >/dev/null ||
          echo "warning: clubtool could not make the sample data file" >&2
      fi
      ;;
  esac
}

pids=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus=$build/corpus/$name
  seed "$name" "$corpus"
  rm -f "$build/$name"-*  # the inputs of an earlier run's findings
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$build/$name-")
  if [ -f "fuzz/$name.dict" ]; then options+=(-dict="fuzz/$name.dict"); fi
  echo "fuzzing $name for $seconds s ($(ls "$corpus" | wc -l) inputs in $corpus)"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$target" "${options[@]}" "$corpus" >"$logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
summary=()
for i in "${!targets[@]}"; do
  name=$(basename "${targets[$i]}")
  wait "${pids[$i]}"
  status=$?
  log=$logs/$name.log
  # libFuzzer's last status line: "#RUNS DONE cov: N ft: N corp: N/SIZE ..."
  last=$(grep -E '^#[0-9]+' "$log" | grep ' cov: ' | tail -n 1)
  runs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$last")
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  corp=$(sed -nE 's/.* corp: ([^ ]+).*/\1/p' <<<"$last")
  if [ $status -eq 0 ]; then
    verdict="nothing found"
  else
    verdict="FOUND A FAULT (exit $status)"
    failed=1
    echo "==== $name: the end of $log"
    tail -n 60 "$log"
    ls -1 "$build/$name"-* 2>/dev/null | sed 's/^/input: /'
  fi
  summary+=("$(printf '%-20s cov: %-6s ft: %-6s corpus: %-14s runs: %-10s %s' \
    "$name" "${cov:-?}" "${ft:-?}" "${corp:-?}" "${runs:-?}" "$verdict")")
done

echo "== fuzz summary ($seconds s each; logs in $logs)"
printf '%s\n' "${summary[@]}"
exit $failed
