#!/bin/sh
# The interpreter's statement loop (script_bench's BM_Loop_Statements) against
# the same loop in Debian's CPython (/usr/bin/python3), alternating runs.
# Prints each side's CPU time for one million iterations (three statements
# each) in every round, their medians and the ratio (above 1: ours faster).
#   bench/script/loop-vs-python.sh BUILD_DIR [ROUNDS]
set -eu
build=${1:?usage: loop-vs-python.sh BUILD_DIR [ROUNDS]}
rounds=${2:-5}
bench=$build/bench/script/script_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/loop.py" <<'PY'
import time

def loop(n):
    a = 0
    b = 1
    x = 0
    for i in range(1, n + 1):
        a = a + i * 2
        b = (b * 3 + a) % 1000
        x = x + b / 4
    return a + x

loop(1000)
best = None
for _ in range(3):
    t = time.process_time()
    loop(1000000)
    t = time.process_time() - t
    best = t if best is None else min(best, t)
print("%.6f" % best)
PY

i=0
while [ $i -lt "$rounds" ]; do
    "$bench" --benchmark_filter=BM_Loop_Statements --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
        awk -F, '/_median/ { printf "%.6f\n", $4 / 1000 }' \
            >>"$work/ours"
    /usr/bin/python3 "$work/loop.py" >>"$work/python"
    i=$((i + 1))
done
paste "$work/ours" "$work/python" | awk '{ printf "round %d: ours %.3f s, CPython %.3f s\n", NR, $1, $2 }'
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
o=$(median "$work/ours")
p=$(median "$work/python")
awk -v o="$o" -v p="$p" 'BEGIN {
    printf "median: ours %.3f s (%.1f M statements/s), CPython %.3f s (%.1f M/s), ours/CPython speed %.2fx\n",
        o, 3 / o, p, 3 / p, p / o }'
