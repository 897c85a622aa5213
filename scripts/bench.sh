#!/usr/bin/env bash
# Builds and runs every benchmark. The terminal benchmark measures clubed
# beside nano and dialog, which are installed here when missing (they are
# not needed to build or test).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh nano dialog
make
make bench
