#!/usr/bin/env bash
# Builds the tree as it is and runs every benchmark, then writes
# BENCHMARKS.md from what they print, with the machine and its load at the
# time. The terminal benchmark measures clubed beside nano and dialog, which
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

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
body=$(mktemp)
trap 'rm -f "$body"' EXIT
{
  build/bench/club_file_bench 2>/dev/null
  echo
  build/bench/terminal_bench --runs "$runs"
  echo
  echo "## The driver alone (\`screen_bench\`)"
  echo
  build/bench/screen_bench
} >"$body"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
commit=$(git rev-parse --short HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then commit="$commit with local changes"; fi
nano_version=$(nano --version 2>/dev/null | head -1 | sed 's/^ *//' || true)

{
  echo "# Benchmarks"
  echo
  echo "Written by \`bash scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC') from the build of"
  echo "$commit (RelWithDebInfo): every figure below is what that build printed."
  echo "Machine: $cpu, $(nproc) cores, Linux $(uname -r); ${nano_version:-nano not installed}."
  echo "Load average (1, 5, 15 minutes) before the run: $load_before; after it: $load_after."
  echo "The machine may be shared: the ratios compare figures of the same run, and the"
  echo "medians keep single slow rounds out."
  echo
  echo "Each benchmark can also run alone after \`make\`: \`build/bench/club_file_bench\`,"
  echo "\`build/bench/terminal_bench [--runs N]\`, \`build/bench/screen_bench\`."
  echo
  cat "$body"
} >"$out"
echo "wrote $out"
