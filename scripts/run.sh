#!/usr/bin/env bash
# Sets up what is missing, builds, starts the simulated trading server on loopback and the terminal.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
bin="$top/${KORVANE_BUILD_DIR:-build}"
port=${KORVANE_DEMO_PORT:-18080}
"$bin/tools/demo-server/korvane-demo-server" --port "$port" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
"$bin/app/korvane" "$@"
