#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each for SECONDS
# (default 20), several at once, starting from its seeds in fuzz/seeds/<name>/.
# A crash leaves its input in build-fuzz/crashes/<name>/ and makes the script fail.
set -euo pipefail
seconds=${1:-20}
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
build="$top/${KORVANE_FUZZ_BUILD_DIR:-build-fuzz}"
if [[ ! -f "$build/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DKORVANE_UNITY=ON
fi
cmake --build "$build" --target fuzzers --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Undefined behaviour stops a run like a crash does.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
pids=()
names=()
for exe in "$build"/fuzz/fuzz_*; do
    [[ -f $exe && -x $exe ]] || continue
    name=${exe##*/fuzz_}
    corpus="$build/corpus/$name"
    crashes="$build/crashes/$name"
    mkdir -p "$corpus" "$crashes"
    seeds="$top/fuzz/seeds/$name"
    (cd "$crashes" && "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=0 \
        "$corpus" ${seeds:+$( [[ -d $seeds ]] && echo "$seeds")} >"$build/fuzz-$name.log" 2>&1) &
    pids+=($!)
    names+=("$name")
    # Keep at most nproc fuzzers running.
    while (( $(jobs -rp | wc -l) >= $(nproc) )); do sleep 1; done
done
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "fuzz ${names[$i]}: no crash in ${seconds} s"
    else
        echo "fuzz ${names[$i]}: FAILED, see $build/fuzz-${names[$i]}.log"
        tail -n 40 "$build/fuzz-${names[$i]}.log"
        status=1
    fi
done
exit $status
