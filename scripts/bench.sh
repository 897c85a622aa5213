#!/usr/bin/env bash
# Builds the tree as it is and runs every benchmark twice, then writes
# BENCHMARKS.md from what they print: the first run's tables, how far each
# ratio moved in the second, with the machine and its load at the time. The terminal benchmark measures clubed beside nano and dialog, which
# are installed here when missing (they are not needed to build or test).
#
#   bash scripts/bench.sh [--runs N]    # N rounds behind each median, 11 unless given
#
# Set BENCH_OUT to write elsewhere than BENCHMARKS.md.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=11
if [ "${1:-}" = "--runs" ] && [ -n "${2:-}" ]; then runs=$2; fi
out=${BENCH_OUT:-BENCHMARKS.md}

bash scripts/deps.sh nano dialog
make JOBS="${JOBS:-4}"

# One run of every benchmark into the file $1, with the load before and
# after it on its first and last lines.
run_benchmarks() {
  {
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
    build/bench/club_file_bench 2>/dev/null
    echo
    build/bench/terminal_bench --runs "$runs"
    echo
    echo "## The driver alone (\`screen_bench\`)"
    echo
    build/bench/screen_bench
    echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  } >"$1"
}

# Two runs, one after the other: the tables are the first run's, and how far
# each ratio moved in the second is shown beside them, so that no figure
# stands on one run alone.
first=$(mktemp)
second=$(mktemp)
trap 'rm -f "$first" "$second"' EXIT
run_benchmarks "$first"
run_benchmarks "$second"
load_of() { sed -n "s/^load $2: //p" "$1"; }
tables() { sed '1d;$d' "$1"; }

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
commit=$(git rev-parse --short HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then commit="$commit with local changes"; fi
nano_version=$(nano --version 2>/dev/null | head -1 | sed 's/^ *//' || true)

{
  echo "# Benchmarks"
  echo
  echo "Written by \`bash scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC') from the build of"
  echo "$commit (RelWithDebInfo): every figure below is what that build printed, in two runs"
  echo "one after the other. Machine: $cpu, $(nproc) cores, Linux $(uname -r);"
  echo "${nano_version:-nano not installed}. Load average (1, 5, 15 minutes): before the first run"
  echo "$(load_of "$first" before), after it $(load_of "$first" after); before the second run"
  echo "$(load_of "$second" before), after it $(load_of "$second" after)."
  echo "The machine may be shared: the ratios compare figures of the same run, the rounds of"
  echo "a program and of its peers or floors are interleaved, and the medians keep single"
  echo "slow rounds out."
  echo
  echo "Each benchmark can also run alone after \`make\`: \`build/bench/club_file_bench\`,"
  echo "\`build/bench/terminal_bench [--runs N]\`, \`build/bench/screen_bench\`."
  echo
  echo "## How far the ratios moved between the two runs"
  echo
  echo "Every ratio of the tables below (the first run's) beside the same ratio of the second"
  echo "run, and, where it has an aim, the runs that met it: an aim counts as met only where"
  echo "both runs meet it."
  echo
  echo "| figure | first run | second run | moved | aim | met |"
  echo "|---|---:|---:|---:|---|---|"
  awk -f scripts/bench-drift.awk <(tables "$second") <(tables "$first")
  echo
  echo "# The first run"
  echo
  tables "$first"
} >"$out"
echo "wrote $out"
