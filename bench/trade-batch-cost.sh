#!/usr/bin/env bash
# A 50,000-trade batch measured from outside: logs in to the simulated server on a virtual screen
# with the default desktop (its EUR/USD chart open), whose tenth message poll brings 50,000 new
# EUR/USD trades. Prints the terminal's RSS before the batch and 30 s after it, its CPU % of one
# core in each 5-s window after the batch, and the longest stretches its main thread ran between
# two waits for events, read from its poll calls by strace (which stops the terminal at those
# calls only). Uses an already built tree.
# Usage (from the project root): bench/trade-batch-cost.sh [build dir] [moving|still quotes]
bin=${1:-build}; quotes=${2:-moving}
command -v strace >/dev/null || { echo "needs strace"; exit 2; }
batch_poll=10; trades=50000
scenario=$(mktemp --suffix=.xml)
{
    echo "<scenario>"
    [ "$quotes" = still ] && echo '<quotes still="true"/>'
    echo "<batch poll=\"$batch_poll\">"
    awk -v n="$trades" 'BEGIN {
        for (t = 0; t < n; ++t) {
            id = 900000 + t
            printf "<trade act=\"U\" trade_id=\"%d\" trade_n=\"%d\" acct_id=\"%s\" ccy1=\"EUR\" ccy2=\"USD\" amount=\"10000\" sb=\"%s\" open_rate=\"1.3%d\" open_time=\"1765785600000\" comm=\"0\" interest=\"0\"/>\n",
                id, id, t % 2 ? "5002" : "5001", t % 3 ? "B" : "S", 650 + t % 100
        }
    }'
    echo "</batch></scenario>"
} >"$scenario"
trace=$(mktemp)
. "$(dirname "$0")/terminal-session.sh"
session_wrap=(strace -f --seccomp-bpf -e trace=poll,ppoll -ttt -T -o "$trace" --)
start_terminal_session "$bin" --scenario "$scenario"
rm -f "$scenario"

polls() { grep -c 'getMessages' "$home/server.log"; }
# Before the batch: the terminal settled with the default desktop.
until [ "$(polls)" -ge $((batch_poll - 2)) ]; do require_terminal; sleep 0.2; done
rss_before=$(terminal_rss_kib)
until [ "$(polls)" -ge "$batch_poll" ]; do require_terminal; sleep 0.05; done
batch_at=$(date +%s.%N)

hz=$(getconf CLK_TCK)
cpu=""
for _ in 1 2 3 4 5 6; do
    t0=$(terminal_ticks); s0=$(date +%s.%N)
    sleep 5
    require_terminal
    t1=$(terminal_ticks); s1=$(date +%s.%N)
    cpu+=$(awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" 'BEGIN { printf " %.2f", 100 * t / hz / (b - a) }')
done
rss_after=$(terminal_rss_kib)

echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v a="$rss_before" -v b="$rss_after" \
    'BEGIN { printf "rss before the batch %.1f MiB, 30 s after it %.1f MiB (%.2f×)\n", a / 1024, b / 1024, b / a }'
echo "cpu % of one core in the 5-s windows after the batch:$cpu"
# A stretch: from the end of one wait of the main thread (whose id is the process's) to the start
# of its next, after the batch's poll. A wait another thread's call interrupts in the trace is
# written in two lines: its start, "<unfinished ...>", then its end, "<... poll resumed>".
awk -v main="$app" -v from="$batch_at" '
    function stretch(start) { if (seen && start > from) printf "%.1f\n", 1000 * (start - end) }
    $1 != main { next }
    $3 ~ /^p?poll\(/ && /<unfinished \.\.\.>$/ { stretch($2); next }
    $3 == "<..." && $4 ~ /^p?poll$/ { end = $2; seen = 1; next }
    $3 ~ /^p?poll\(/ && match($0, /<[0-9.]+>$/) {
        stretch($2); end = $2 + substr($0, RSTART + 1, RLENGTH - 2); seen = 1
    }' "$trace" | sort -n | awk '
    { s[++n] = $1; if ($1 > 100) ++over }
    END {
        if (!n) { print "no main-thread waits traced"; exit }
        printf "main thread after the batch: %d stretches, longest %.0f ms, then %.0f, %.0f; over 100 ms: %d\n",
            n, s[n], s[n - 1], s[n - 2], over + 0
    }'
rm -f "$trace"
