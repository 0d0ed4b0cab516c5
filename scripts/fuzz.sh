#!/usr/bin/env bash
# Builds the JSON reader fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs
# it for a bounded time. Not part of the test suite.
#   scripts/fuzz.sh [seconds=60] [extra libFuzzer options...]
# Output goes to build/fuzz/; a crashing input is left there as crash-<hash>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
out=build/fuzz
mkdir -p "$out/corpus"

cxx="${CXX_FUZZ:-clang++}"
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer -I. \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    fuzz/json_reader_fuzz.cpp engine/io/Json.cpp engine/io/Files.cpp engine/core/Log.cpp \
    -lfmt -o "$out/json_reader_fuzz"

# A few seeds in the shape of the records, so the fuzzer starts from valid documents.
seeds=(
    '{"number": 3, "scale": 0.1, "when": "2026-12-30T05:56:18", "items": [{"name": "Gate Manager", "position": {"x": 0.0, "y": 0.0, "z": -16.0}, "rotation": {"x": 0.0, "y": 0.0, "z": 0.0, "w": 1.0}, "count": 30, "flag": true}], "holes": [null], "single": null, "tree": {"children": [{"children": null}]}}'
    '{"number":-2147483648,"scale":3.4028235e+38,"items":null,"holes":[],"tree":{}}'
    '[[[[{"a":"\u00e7\\"x"}]]]]'
)
for i in "${!seeds[@]}"; do printf '%s' "${seeds[$i]}" > "$out/corpus/seed-$i.json"; done

cd "$out"
exec ./json_reader_fuzz -max_total_time="$seconds" -print_final_stats=1 "$@" corpus
