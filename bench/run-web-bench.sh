#!/usr/bin/env bash
# pivolette.html beside the least page with the same first screen, in Debian's Chromium:
# navigation to the first screen, JS heap, idle CPU, release-to-next-frame latency.
# PIVOLETTE_BENCH_RUNS=N loads each page N times (15).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web-node.sh bench/web/bench.mjs
