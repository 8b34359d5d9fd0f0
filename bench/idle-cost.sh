#!/usr/bin/env bash
# Idle cost of the running terminal: logs in to the simulated server on a virtual screen with
# the default desktop, lets it settle, then reads the terminal's CPU time and RSS from /proc
# over a window and prints CPU % of one core and RSS. Uses an already built tree.
# Usage (from the project root): bench/idle-cost.sh [build dir] [seconds measured] [seconds settling]
bin=${1:-build}; measure_s=${2:-20}; settle_s=${3:-15}
. "$(dirname "$0")/terminal-session.sh"
start_terminal_session "$bin"
sleep "$settle_s"
require_terminal

hz=$(getconf CLK_TCK)
t0=$(terminal_ticks); s0=$(date +%s.%N)
sleep "$measure_s"
t1=$(terminal_ticks); s1=$(date +%s.%N)
rss=$(terminal_rss_kib)
threads=$(awk '/^Threads/ { print $2 }' "/proc/$app/status")
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" -v rss="$rss" -v th="$threads" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "cpu %.2f %% of one core over %.1f s, rss %.1f MiB, threads %d, load average %s\n", 100 * t / hz / (b - a), b - a, rss / 1024, th, load }'
