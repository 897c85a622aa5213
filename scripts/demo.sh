#!/usr/bin/env bash
# Builds the editor and starts it in demo/, a folder holding a sample
# CLUB.DTA (made again from samples/club.json when it is missing). Only the
# programs are built, in build-demo/, with only the packages they need; the
# tests and their folders are scripts/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --programs
make programs JOBS="$(nproc)"

mkdir -p demo
if [ ! -e demo/CLUB.DTA ]; then
  build-demo/clubtool build samples/club.json demo/CLUB.DTA
fi
cp build-demo/ED.REZ demo/ED.REZ
# The editor uses an ED.REZ that nobody but its owner may write.
chmod u+w,go-w demo/ED.REZ
cd demo
exec ../build-demo/clubed
