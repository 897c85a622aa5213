#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when missing,
# and any further packages named on the command line (the benchmarks' peers).
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  libncurses-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev nlohmann-json3-dev
  clang clang-tidy clang-format libclang-rt-14-dev
  "$@"
)

missing=()
for package in "${packages[@]}"; do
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
