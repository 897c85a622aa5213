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

existing=()
for file in "${files[@]}"; do
  [ -f "$file" ] && existing+=("$file")  # tracked, but perhaps removed from the working tree
done

# One clang-format for the whole tree; it names each file it would change.
unformatted=()
if ! report=$(clang-format --dry-run --Werror "${existing[@]}" 2>&1); then
  mapfile -t unformatted < <(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
  if [ ${#unformatted[@]} -eq 0 ]; then
    printf '%s\n' "$report" >&2  # clang-format failed for another reason
    exit 1
  fi
fi

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not formatted:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "Format them with: clang-format -i FILE..." >&2
  exit 1
fi
echo "check-format: all ${#files[@]} files are formatted."
