#!/usr/bin/env bash
# Installs the Debian packages that are missing. With --programs, only what
# building the programs needs (scripts/demo.sh); else also what the tests,
# the benchmarks, the sanitizer and fuzz builds, the checks and the Debian
# package need (scripts/test.sh). Further packages named on the command line
# are installed too (the benchmarks' peers).
set -euo pipefail

packages=(cmake ninja-build g++ lld make pkg-config libncurses-dev nlohmann-json3-dev gettext)
if [ "${1:-}" = "--programs" ]; then
  shift
else
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
    clang clang-tidy clang-format libclang-rt-14-dev
    dpkg-dev file lintian locales
  )
fi
packages+=("$@")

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
