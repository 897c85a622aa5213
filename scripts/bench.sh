#!/usr/bin/env bash
# Builds and runs every benchmark. The terminal benchmark measures clubed
# beside nano and dialog, which are installed here when missing (they are
# not needed to build or test).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
peers=(nano dialog)
missing=()
for package in "${peers[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

make
make bench
