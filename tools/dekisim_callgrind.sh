#!/bin/sh
# Instructions per iteration of the two sides of bench_dekisim, counted by
# callgrind (repeatable on a loaded machine): only the step functions are
# collected, and their total is divided by the number of calls.
# Usage: tools/dekisim_callgrind.sh [build folder, default build]
set -eu
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for step in SimulationStep:BM_SimulationFillWholeGrid PlainWritesStep:BM_PlainLoopWrites499Values; do
    fn=${step%%:*}
    bm=${step#*:}
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
        --toggle-collect="*$fn*" --callgrind-out-file="$out/$fn.out" \
        "$build/bench/bench_dekisim" --benchmark_filter="^$bm\$" --benchmark_min_time=${MIN_TIME:-1} \
        >/dev/null 2>&1
    python3 - "$out/$fn.out" "$fn" <<'PY'
import re, sys
path, fn = sys.argv[1], sys.argv[2]
names, total, calls, cfn = {}, 0, 0, None
for line in open(path):
    m = re.match(r'(c?fn)=\((\d+)\)(?: (.*))?', line)
    if m:
        if m.group(3):
            names[m.group(2)] = m.group(3)
        if m.group(1) == 'cfn':
            cfn = names[m.group(2)]
        continue
    if line.startswith('summary:') or line.startswith('totals:'):
        total = int(line.split()[1])
    elif line.startswith('calls=') and cfn and fn in cfn:
        calls += int(line.split('=')[1].split()[0])
print(f"{fn}: {total} Ir in {calls} calls, {total / max(calls, 1):.0f} Ir per call")
PY
done
