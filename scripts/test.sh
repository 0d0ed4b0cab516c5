#!/usr/bin/env bash
# Sets up, builds every target with the sanitizers on and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset test
cmake --build --preset test
ctest --preset test
