#!/usr/bin/env bash
# Sets up what is missing, builds, starts the simulated trading server on loopback and the terminal,
# with a program folder that names that server and the demo login (password "demo").
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
bin="$top/${KORVANE_BUILD_DIR:-build}"
port=${KORVANE_DEMO_PORT:-18080}
export KORVANE_HOME=${KORVANE_HOME:-$bin/run-home}
mkdir -p "$KORVANE_HOME/config"
# The simulated server in the server list, chosen with the last login "demo" (kept when present).
if [ ! -f "$KORVANE_HOME/Servers.ini" ]; then
    printf '[SRV1]\nAlias=Korvane demo server\nAddress=127.0.0.1\nPort=%s\nTimeOut=30\nKATimeOut=30\n' \
        "$port" >"$KORVANE_HOME/Servers.ini"
fi
# The simulated server answers the update step too (this build has no default update host).
if [ ! -f "$KORVANE_HOME/RUDozure.ini" ]; then
    printf '[UpdateServer0]\nIP=127.0.0.1\nPort=%s\nPath=/vazudez/trader-version\n' "$port" \
        >"$KORVANE_HOME/RUDozure.ini"
fi
if [ ! -f "$KORVANE_HOME/config/registry.reg" ]; then
    printf '; Korvane user registry\n[Software\\Morvex\\Korvane\\Servers]\n"LastServer"="127.0.0.1:%s"\n"LastLogin"="demo"\n"Login0"="demo"\n' \
        "$port" >"$KORVANE_HOME/config/registry.reg"
fi
# KORVANE_DEMO_SCENARIO: a scenario file for the simulated server (its built-in one otherwise).
"$bin/tools/demo-server/korvane-demo-server" --port "$port" ${KORVANE_DEMO_SCENARIO:+--scenario "$KORVANE_DEMO_SCENARIO"} &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
"$bin/app/korvane" "$@"
