#!/usr/bin/env bash
# Sets up, builds and runs every test and check, stage by stage; CI runs it whole.
#
#   scripts/test.sh                 every stage, in the order below
#   scripts/test.sh format layers   only the stages named
#   scripts/test.sh --list          the stages and what each does
#
# Builds use $CMAKE_BUILD_PARALLEL_LEVEL jobs (all cores when unset). A stage is a function
# named stage_<name>, listed in `stages` with a one-line description: adding one is two edits.
set -euo pipefail
cd "$(dirname "$0")/.."

stages=(
    "format:every C++ file is as clang-format leaves it"
    "layers:engine/ includes no game, content or app code; game/ no content or app; content/ no app"
    "test:Debug build with AddressSanitizer and UndefinedBehaviorSanitizer; every test, one process each"
    "shuffle:the unit tests again in one process, shuffled with a fixed, printed seed"
    "release:optimised build without the window front end; every test"
    "clang:clang build of the game and benchmarks, warnings as errors"
    "tidy:clang-tidy's bugprone and performance checks on engine, game and content"
    "fuzz:each libFuzzer target for 10 s on its corpus in fuzz/corpus (clang, sanitizers)"
)

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
# The same sanitizer settings as the ctest runs of the test preset.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The C++ files git tracks, all or under the given directories ("engine/").
cxx_sources() {
    local dirs=("$@") patterns=()
    [ ${#dirs[@]} -eq 0 ] && dirs=("")
    for d in "${dirs[@]}"; do patterns+=("$d*.cpp" "$d*.h"); done
    git ls-files -- "${patterns[@]}"
}

stage_format() {
    cxx_sources | xargs clang-format --dry-run --Werror
}

stage_layers() {
    local found=0 layer forbidden
    for rule in "engine:game|content|app" "game:content|app" "content:app"; do
        layer=${rule%%:*}
        forbidden=${rule#*:}
        if cxx_sources "$layer/" | xargs grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($forbidden)/"; then
            echo "$layer/ may not include $forbidden"
            found=1
        fi
    done
    return $found
}

stage_test() {
    cmake --preset test
    cmake --build --preset test
    ctest --preset test
}

stage_shuffle() {
    local seed=${CROWDRUN_SHUFFLE_SEED:-2026}
    cmake --preset test >/dev/null
    cmake --build --preset test --target unit_tests
    echo "Shuffle seed $seed; to repeat: build/test/tests/unit_tests --gtest_shuffle --gtest_random_seed=$seed"
    build/test/tests/unit_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
}

stage_release() {
    cmake --preset release-test
    cmake --build --preset release-test
    ctest --preset release-test
}

stage_clang() {
    cmake --preset clang
    cmake --build --preset clang
}

stage_tidy() {
    # The clang build's compile commands: clang-tidy reads clang's flags, not GCC's.
    cmake --preset clang >/dev/null
    run-clang-tidy -quiet -j "$jobs" -p build/clang '/(engine|game|content)/.*\.cpp$' >build/tidy.log 2>&1 || {
        grep -E "warning:|error:" build/tidy.log | sort -u
        echo "clang-tidy found the above (full output in build/tidy.log)"
        return 1
    }
}

stage_fuzz() {
    scripts/fuzz.sh 10
}

if [ "${1:-}" = "--list" ]; then
    for s in "${stages[@]}"; do printf '  %-8s %s\n' "${s%%:*}" "${s#*:}"; done
    exit 0
fi

selected=("$@")
if [ ${#selected[@]} -eq 0 ]; then
    for s in "${stages[@]}"; do selected+=("${s%%:*}"); done
fi
for name in "${selected[@]}"; do
    if ! declare -F "stage_$name" >/dev/null; then
        echo "No stage '$name'; scripts/test.sh --list shows them." >&2
        exit 2
    fi
done

scripts/setup.sh
mkdir -p build
summary=()
total_start=$SECONDS
for name in "${selected[@]}"; do
    echo "=== $name"
    start=$SECONDS
    if ! "stage_$name"; then
        echo "=== $name FAILED after $((SECONDS - start)) s"
        exit 1
    fi
    summary+=("$(printf '%-8s %4d s' "$name" $((SECONDS - start)))")
done
echo "=== all passed in $((SECONDS - total_start)) s ($jobs build jobs):"
printf '  %s\n' "${summary[@]}"
