#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz and runs each for a bounded time
# on a temporary copy of its seed corpus; the seeds in fuzz/corpus stay as
# they are. Exits non-zero when any target finds a crash.
#
# Usage: fuzz/run.sh [seconds per target, default 20] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true

# The code needs std::source_location, which clang has from version 15 on.
pick_compiler() {
    local probe
    probe=$(mktemp -d)
    printf '#include <source_location>\nextern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long)\n{ return static_cast<int>(std::source_location::current().line()) - 3; }\n' \
        >"$probe/probe.cpp"
    for cxx in ${MIRQUON_FUZZ_CXX:-} clang++ clang++-19 clang++-18 clang++-17 clang++-16 clang++-15; do
        if command -v "$cxx" >/dev/null &&
            "$cxx" -std=c++20 -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
            rm -rf "$probe"
            command -v "$cxx"
            return 0
        fi
    done
    rm -rf "$probe"
    return 1
}

if ! cxx=$(pick_compiler); then
    echo "fuzz: no clang++ with libFuzzer and std::source_location (clang 15 or later;" \
        "e.g. apt-get install clang-16 libclang-rt-16-dev)" >&2
    exit 1
fi

build=build/fuzz
# A build directory configured for another compiler cannot be reused.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_CXX_COMPILER:FILEPATH=$cxx" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja -DMIRQUON_FUZZ=ON -DMIRQUON_TESTS=OFF \
    -DMIRQUON_BENCH=OFF -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_all

if (($# == 0)); then
    set -- $(cd fuzz && ls -- *.cpp | sed 's/\.cpp$//')
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/mirquon-fuzz.XXXXXX")
failed=()
printf '%-14s %14s %8s  %s\n' target executions seconds result
for target in "$@"; do
    corpus="$work/$target/corpus"
    artifacts="$work/$target/artifacts"
    mkdir -p "$corpus" "$artifacts"
    if [ -d "fuzz/corpus/$target" ]; then
        cp -- "fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
    fi
    log="$work/$target/log"
    start=$(date +%s.%N)
    status=0
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?
    end=$(date +%s.%N)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
    if ((status == 0)); then
        result=ok
    else
        result="FAILED (exit $status)"
        failed+=("$target")
    fi
    printf '%-14s %14s %8s  %s\n' "$target" "${runs:-?}" "$elapsed" "$result"
    if ((status != 0)); then
        tail -n 60 "$log" >&2
        for crash in "$artifacts"/*; do
            [ -f "$crash" ] || continue
            echo "input $crash as hex:" >&2
            od -An -v -tx1 "$crash" | tr -d ' \n' | head -c 8192 >&2
            echo >&2
        done
    fi
done

if ((${#failed[@]})); then
    echo "fuzz: crashes in ${failed[*]}; inputs and logs kept in $work" >&2
    exit 1
fi
rm -rf "$work"
