#!/usr/bin/env bash
# Writes config/clubed_start_order.txt: the functions of build/clubed that
# run from its start to its greeting, in the order of their names. The link
# puts them side by side at the front of the program's code (see the
# programs' link options in CMakeLists.txt), so that the start maps a few
# blocks of code instead of nearly all of it. Run it again after the start
# has changed much; names that no longer exist are passed over by the link.
#
#   bash scripts/start-order.sh [BUILD]    # BUILD: the build folder, build unless given
#
# Runs the program under valgrind's callgrind in a tmux session of its own,
# at 80x25 with TERM=xterm-256color in a UTF-8 locale, on a CLUB.DTA made
# from samples/club.json.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
out=config/clubed_start_order.txt
bash scripts/deps.sh valgrind tmux
for needed in "$build/clubed" "$build/clubtool" "$build/ED.REZ"; do
  if [ ! -e "$needed" ]; then
    echo "start-order.sh: $needed is missing: build first (make)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
socket="start-order-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/ED.REZ" "$work/"
"$build/clubtool" build samples/club.json "$work/CLUB.DTA" >/dev/null
program=$(realpath "$build/clubed")

tmux -L "$socket" new-session -d -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color LC_ALL=C.UTF-8 valgrind --tool=callgrind \
   --demangle=no --callgrind-out-file='$work/calls' '$program' 2>'$work/valgrind.log'"
greeted=no
for _ in $(seq 600); do
  if tmux -L "$socket" capture-pane -p 2>/dev/null | grep -q Welcome; then
    greeted=yes
    break
  fi
  sleep 0.1
done
if [ "$greeted" != yes ]; then
  echo "start-order.sh: clubed did not greet under valgrind" >&2
  cat "$work/valgrind.log" >&2 || true
  exit 1
fi
sleep 1  # the rest of the first frame
pid=$(pgrep -f -n "callgrind-out-file=$work/calls" || true)
if [ -z "$pid" ]; then
  echo "start-order.sh: cannot find the program's process" >&2
  exit 1
fi
callgrind_control -d "$pid" >/dev/null
for _ in $(seq 100); do
  if [ -s "$work/calls.1" ]; then break; fi
  sleep 0.1
done
sleep 0.5

# Every function that cost something in the program's own object (not in
# the system's libraries), with the marks of recursion ('2) taken off.
{
  echo "# The functions of clubed that run from its start to its greeting,"
  echo "# laid out side by side by the link. Written by scripts/start-order.sh."
  awk -v program="$program" '
    /^c?ob=\(/ {
      id = $1; sub(/^c?ob=/, "", id)
      name = $0; sub(/^[^ ]* ?/, "", name)
      if (name != "") objects[id] = name
      if ($0 ~ /^ob=/) current = objects[id]
      next
    }
    /^c?fn=\(/ {
      id = $1; sub(/^c?fn=/, "", id)
      name = $0; sub(/^[^ ]* ?/, "", name)
      if (name != "") functions[id] = name
      if ($0 ~ /^fn=/ && current == program) {
        name = functions[id]; sub(/'"'"'[0-9]+$/, "", name)
        if (name !~ /^\(|^0x/) seen[name] = 1
      }
    }
    END { for (name in seen) print name }
  ' "$work/calls.1" | LC_ALL=C sort
} >"$out"
echo "wrote $out ($(grep -vc '^#' "$out") functions)"
