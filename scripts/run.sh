#!/usr/bin/env bash
# Sets up what is missing, builds the terminal and the simulated trading server (reusing the build
# folder the test command shares) and starts them (scripts/start.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" korvane korvane-demo-server
exec "$top/scripts/start.sh" "$@"
