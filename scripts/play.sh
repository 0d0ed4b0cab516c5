#!/usr/bin/env bash
# Sets up, builds the game in release mode and runs it. Extra arguments go to the game
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release --target crowdrun
exec build/release/app/crowdrun "$@"
