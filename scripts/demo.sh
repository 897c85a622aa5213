#!/usr/bin/env bash
# Builds the editor and starts it in demo/, a folder holding ED.REZ and a
# sample CLUB.DTA (made again from samples/club.json when it is missing).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
# Only the programs and ED.REZ: the tests and benchmarks are scripts/test.sh's.
make programs JOBS="$(nproc)"

mkdir -p demo
if [ ! -e demo/CLUB.DTA ]; then
  build/clubtool build samples/club.json demo/CLUB.DTA
fi
if [ -x build/clubed ]; then
  cp build/ED.REZ demo/ED.REZ
  chmod u+w demo/ED.REZ
  cd demo
  exec ../build/clubed
fi
exec build/clubtool show demo/CLUB.DTA
