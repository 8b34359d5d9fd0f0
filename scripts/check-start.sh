#!/usr/bin/env bash
# Starts the built program as the run command does (scripts/start.sh: the simulated server, then the
# terminal) with a fresh program folder on Qt's offscreen platform, and fails unless the login form
# paints within a minute. The program reports that paint and ends (KORVANE_FIRST_PAINT_WINDOW);
# ending before it, or not reaching it in time, is the failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
export KORVANE_HOME="$work/home" KORVANE_DEMO_PORT=0 QT_QPA_PLATFORM=offscreen
export KORVANE_FIRST_PAINT_FD=3 KORVANE_FIRST_PAINT_WINDOW=LoginForm
started=$(date +%s)
status=0
timeout -k 10 60 "$top/scripts/start.sh" 3>"$work/painted" >"$work/log" 2>&1 || status=$?
if grep -q '^painted ' "$work/painted"; then
    echo "start check: the login form showed after $(( $(date +%s) - started )) s"
    exit 0
fi
if ((status == 124 || status == 137)); then
    echo "start check: FAILED, no login form within 60 s" >&2
else
    echo "start check: FAILED, the program ended (status $status) before its login form showed" >&2
fi
cat "$work/log" >&2
exit 1
