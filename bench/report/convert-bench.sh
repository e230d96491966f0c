#!/bin/sh
# Template conversion in memory, ours against Free Pascal's RTL
# (ObjectBinaryToText / ObjectTextToBinary over memory streams, Debian's fpc),
# on two generated templates, both directions. Prints for each case the CPU
# seconds (user + system) and the peak memory of each program, the ratio of
# the CPU times, and the peak against the input's size.
#   bench/report/convert-bench.sh BUILD_DIR [COUNT]
# BUILD_DIR holds bench/report/template_convert; COUNT conversions per run
# (default 5). Needs fpc and /usr/bin/time.
set -eu
build=${1:?usage: convert-bench.sh BUILD_DIR [COUNT]}
count=${2:-5}
ours=$build/bench/report/template_convert
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fpc -O2 -FE"$work" "$here/fpc_convert.pas" >"$work/fpc.log" 2>&1 || {
    cat "$work/fpc.log"
    exit 1
}
"$ours" --make "$work"

# CPU seconds and peak KiB of one run.
measure() {
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null
    awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$work/time"
}

printf '%-22s %10s %10s %8s %12s %12s\n' case ours_cpu_s fpc_cpu_s ratio ours_peak/in fpc_peak/in
for name in dense memos; do
    for dir in text binary; do
        if [ $dir = text ]; then in=$work/$name.rtm; else in=$work/$name.txt; fi
        size=$(($(stat -c %s "$in") / 1024))
        set -- $(measure "$ours" "$in" $dir "$count")
        ocpu=$1
        # Peak memory from a single conversion.
        set -- $(measure "$ours" "$in" $dir 1)
        opeak=$2
        set -- $(measure "$work/fpc_convert" "$in" $dir "$count")
        fcpu=$1
        set -- $(measure "$work/fpc_convert" "$in" $dir 1)
        fpeak=$2
        awk -v c="$name to $dir" -v o="$ocpu" -v op="$opeak" -v fp="$fpeak" \
            -v s="$size" -v fc="$fcpu" 'BEGIN {
                printf "%-22s %10.3f %10.3f %8.2f %12.2f %12.2f\n", c, o, fc, o / fc, op / s, fp / s }'
    done
done
