#!/usr/bin/env bash
# Fails when a tracked C++ source is not as clang-format (.clang-format) would
# write it, and names each such file. Formatting the tree:
#   git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (bash scripts/deps.sh installs it)" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.h' '*.cpp')
else
  # A copy of the tree without its history: the sources, build folders left out.
  mapfile -d '' files < <(find . -path './build*' -prune -o -path './demo' -prune -o \
    \( -name '*.h' -o -name '*.cpp' \) -type f -printf '%P\0' | sort -z)
fi

unformatted=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue  # tracked, but removed from the working tree
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then unformatted+=("$file"); fi
done

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not formatted:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "Format them with: clang-format -i FILE..." >&2
  exit 1
fi
echo "check-format: all ${#files[@]} files are formatted."
