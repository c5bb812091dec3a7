#!/usr/bin/env bash
# pivolette.html beside the least page with the same first screen and beside that page
# carrying as many bytes as pivolette.html, in Chromium, Firefox ESR and WebKitGTK, and in
# Chromium as a slow phone: navigation to the first screen and to input handled, idle CPU,
# release-to-next-frame latency.
# PIVOLETTE_BENCH_RUNS=N loads each page N times per engine (15); PIVOLETTE_BENCH_CLICKS=N
# clicks in the first load of the page and of the floor (300);
# PIVOLETTE_BENCH_ENGINES=chromium,firefox,webkit,phone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web-node.sh bench/web/bench.mjs
