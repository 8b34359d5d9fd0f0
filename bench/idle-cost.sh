#!/usr/bin/env bash
# Idle cost of the running terminal: logs in to the simulated server on a virtual screen with
# the default desktop, lets it settle, then reads the terminal's CPU time and RSS from /proc
# over a window and prints CPU % of one core and RSS. Uses an already built tree.
# Usage (from the project root): bench/idle-cost.sh [build dir] [seconds measured] [seconds settling]
set -u
bin=${1:-build}; measure_s=${2:-20}; settle_s=${3:-15}
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "needs $tool"; exit 2; }
done
terminal="$bin/app/korvane"; server="$bin/tools/demo-server/korvane-demo-server"
[ -x "$terminal" ] && [ -x "$server" ] || { echo "build korvane and korvane-demo-server in $bin first"; exit 2; }
home=$(mktemp -d); port=$((20000 + RANDOM % 20000)); display=:$((100 + RANDOM % 800))
mkdir -p "$home/config"
printf '[SRV1]\nAlias=Korvane demo server\nAddress=127.0.0.1\nPort=%s\nTimeOut=30\nKATimeOut=30\n' "$port" >"$home/Servers.ini"
printf '[UpdateServer0]\nIP=127.0.0.1\nPort=%s\nPath=/vazudez/trader-version\n' "$port" >"$home/RUDozure.ini"
printf '; Korvane user registry\n[Software\\Morvex\\Korvane\\Servers]\n"LastServer"="127.0.0.1:%s"\n"LastLogin"="demo"\n"Login0"="demo"\n' \
    "$port" >"$home/config/registry.reg"

Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 & xvfb=$!
"$server" --port "$port" >"$home/server.log" 2>&1 & srv=$!
sleep 1
export DISPLAY=$display KORVANE_HOME=$home
"$terminal" >"$home/terminal.log" 2>&1 & app=$!
cleanup() { kill "$app" "$srv" "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$home"; }
trap cleanup EXIT
for _ in $(seq 60); do xwininfo -root -children 2>/dev/null | grep -q '"Login"' && break; sleep 1; done
xdotool type --delay 40 demo; xdotool key Return
sleep "$settle_s"
[ -d "/proc/$app" ] || { echo "the terminal ended early (log: $home/terminal.log)"; exit 1; }

ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep "$measure_s"
t1=$(ticks); s1=$(date +%s.%N)
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$app/status")
threads=$(awk '/^Threads/ { print $2 }' "/proc/$app/status")
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" -v rss="$rss" -v th="$threads" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "cpu %.2f %% of one core over %.1f s, rss %.1f MiB, threads %d, load average %s\n", 100 * t / hz / (b - a), b - a, rss / 1024, th, load }'
