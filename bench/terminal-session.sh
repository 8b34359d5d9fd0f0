# Sourced by the outside measurement scripts: starts the simulated server and the terminal on a
# virtual screen with a fresh program folder and logs in as demo with the default desktop.
# start_terminal_session <build dir> [demo server options...] sets app (the terminal's pid), home
# (its program folder, which holds server.log and terminal.log) and leaves everything to be ended
# and removed when the calling script exits. A command in the array session_wrap (set before the
# call) starts the terminal, as in strace ... -- korvane.
set -u
session_wrap=()

start_terminal_session() {
    local bin=$1; shift
    for tool in Xvfb xdotool xwininfo; do
        command -v "$tool" >/dev/null || { echo "needs $tool"; exit 2; }
    done
    local terminal="$bin/app/korvane" server="$bin/tools/demo-server/korvane-demo-server"
    [ -x "$terminal" ] && [ -x "$server" ] || { echo "build korvane and korvane-demo-server in $bin first"; exit 2; }
    home=$(mktemp -d)
    local port=$((20000 + RANDOM % 20000)) display=:$((100 + RANDOM % 800))
    mkdir -p "$home/config"
    printf '[SRV1]\nAlias=Korvane demo server\nAddress=127.0.0.1\nPort=%s\nTimeOut=30\nKATimeOut=30\n' "$port" >"$home/Servers.ini"
    printf '[UpdateServer0]\nIP=127.0.0.1\nPort=%s\nPath=/vazudez/trader-version\n' "$port" >"$home/RUDozure.ini"
    printf '; Korvane user registry\n[Software\\Morvex\\Korvane\\Servers]\n"LastServer"="127.0.0.1:%s"\n"LastLogin"="demo"\n"Login0"="demo"\n' \
        "$port" >"$home/config/registry.reg"

    Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 & session_xvfb=$!
    "$server" --port "$port" "$@" >"$home/server.log" 2>&1 & session_server=$!
    sleep 1
    export DISPLAY=$display KORVANE_HOME=$home
    "${session_wrap[@]}" "$terminal" >"$home/terminal.log" 2>&1 & app=$!
    trap 'kill "$app" "$session_server" "$session_xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
    if [ ${#session_wrap[@]} -gt 0 ]; then # the terminal is the wrapper's child
        session_wrapper=$app
        for _ in $(seq 50); do app=$(pgrep -P "$session_wrapper" -n) && break; sleep 0.1; done
        [ -n "$app" ] || { echo "the terminal did not start under ${session_wrap[0]}"; exit 1; }
        trap 'kill "$app" "$session_wrapper" "$session_server" "$session_xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT
    fi
    for _ in $(seq 60); do xwininfo -root -children 2>/dev/null | grep -q '"Login"' && break; sleep 1; done
    xdotool type --delay 40 demo; xdotool key Return
}

# The terminal's CPU time so far, in clock ticks, and its resident memory in KiB.
terminal_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
terminal_rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$app/status"; }

# Ends the script when the terminal is gone.
require_terminal() {
    [ -d "/proc/$app" ] || { echo "the terminal ended early (log: $home/terminal.log)"; exit 1; }
}
