#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, AddressSanitizer, UBSan) and runs each
# for a fixed time on its corpus in fuzz/corpus/<target>/. The committed corpus is only read;
# what a run finds goes to build/fuzz/corpus/<target>/, and a crashing input is left in
# build/fuzz/artifacts/ (the script then fails).
#   scripts/fuzz.sh [seconds per target=10] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-10}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

cmake --preset fuzz >/dev/null
# Only the targets and what they link: the rest of the tree has its own builds.
cmake --build --preset fuzz --target "${targets[@]}"

out=build/fuzz
mkdir -p "$out/artifacts"
status=0
for target in "${targets[@]}"; do
    mkdir -p "$out/corpus/$target"
    echo "fuzz: $target for ${seconds}s"
    # Inputs up to 64 KiB: far past the nesting limit; the text size limit is reached by the
    # targets themselves, which also read every input padded past it.
    if ! "$out/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$out/artifacts/$target-" \
        "$out/corpus/$target" "fuzz/corpus/$target" >"$out/$target.log" 2>&1; then
        tail -n 40 "$out/$target.log"
        echo "fuzz: $target failed; the input is in $out/artifacts/"
        status=1
    else
        grep -E "^stat::number_of_executed_units|^Done" "$out/$target.log" | tr '\n' ' '
        echo
    fi
done
exit $status
