#!/usr/bin/env bash
# Sets up what is missing, builds everything, starts the program as the run command does until its
# login form shows (scripts/check-start.sh), and runs every test: each test in a process of its
# own through CTest, then each suite binary once as a whole, so that a test which leaves global
# state behind for the next one is caught.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
# Each library includes only what it links; cheap, so it runs before the build.
"$top/scripts/check-layers.py"
"$top/scripts/build.sh"
# The program starts as the run command starts it and shows its login form.
"$top/scripts/check-start.sh"
cd "$top/${KORVANE_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
# Two tests a core: many wait on timers or the simulated server, so one a core leaves cores idle.
ctest --output-on-failure --parallel "$(( $(nproc) * 2 ))" --timeout 300

# The suites run side by side, one per core; each one's output is shown only when it fails.
whole=$(mktemp -d)
find tests -mindepth 2 -maxdepth 2 -type f -executable -name 'test_*' | sort >"$whole/suites"
run_whole() {
    local log="$2/${1//\//_}.log"
    if timeout 900 "$1" --gtest_brief=1 >"$log" 2>&1; then
        echo "== $1 as a whole: passed"
    else
        echo "== $1 as a whole: FAILED"
        cat "$log"
        echo "$1" >>"$2/failed"
    fi
}
export -f run_whole
xargs -P "$(nproc)" -I{} bash -c 'run_whole "$1" "$2"' _ {} "$whole" <"$whole/suites"
if [[ -s $whole/failed ]]; then
    echo "Suites that fail when run as a whole: $(sort "$whole/failed" | tr '\n' ' ')" >&2
    exit 1
fi

# Every parser of outside input under the fuzzer for a while (KORVANE_FUZZ_SECONDS=0 skips it).
seconds=${KORVANE_FUZZ_SECONDS:-20}
if ((seconds > 0)); then
    "$top/scripts/fuzz.sh" "$seconds"
fi

# Reached only when everything above passed (set -e): one closing line for whoever reads the log.
total=$(ctest -N | sed -n 's/^Total Tests: \([0-9]*\)$/\1/p')
echo "tests: ${total:-0} passed, 0 failed"
