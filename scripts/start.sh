#!/usr/bin/env bash
# Starts the simulated trading server on loopback and the terminal, both from the build folder,
# with a program folder that names that server and the demo login (password "demo"). The run
# command and the test command's start check both start the program this way.
# KORVANE_DEMO_PORT: the server's port (18080; 0 picks a free one). KORVANE_HOME: the program
# folder (the build folder's run-home). KORVANE_DEMO_SCENARIO: a scenario file for the server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$top" && realpath -m "${KORVANE_BUILD_DIR:-build}")
export KORVANE_HOME=${KORVANE_HOME:-$bin/run-home}
mkdir -p "$KORVANE_HOME/config"

# The server's output goes on to this script's; its first line names the port it bound.
started=$(mktemp)
"$bin/tools/demo-server/korvane-demo-server" --port "${KORVANE_DEMO_PORT:-18080}" \
    ${KORVANE_DEMO_SCENARIO:+--scenario "$KORVANE_DEMO_SCENARIO"} > >(tee "$started") &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$started"' EXIT
port=
for _ in $(seq 300); do
    port=$(sed -n 's/^http-port \([0-9]*\)$/\1/p' "$started")
    [[ -n $port ]] && break
    kill -0 $server 2>/dev/null || { echo "korvane-demo-server did not start" >&2; exit 1; }
    sleep 0.1
done
[[ -n $port ]] || { echo "korvane-demo-server named no port within 30 s" >&2; exit 1; }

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
"$bin/app/korvane" "$@"
