#!/usr/bin/env bash
# Builds the targets named (everything when none) in build/ (or $KORVANE_BUILD_DIR) with Ninja and
# ccache. The folder is configured with the options below on every call, so the run command and the
# test command share one build whichever ran first (configuring again with the same options takes
# seconds and rebuilds nothing).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${KORVANE_BUILD_DIR:-build}
# Line tables are enough for the backtraces of a failing run and cost a third less to build;
# precompiled test headers save about as much again, and compiling the libraries and suites a few
# sources at a time (one header parse, one copy of the inline code they share) halves what is left.
# The plain build (both off, the defaults) is how a missing include shows: see the README.
cmake -S . -B "$build" -G Ninja --log-level=WARNING -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DKORVANE_PCH=ON -DKORVANE_UNITY=ON
cmake --build "$build" --parallel "$(nproc)" ${1:+--target "$@"}
