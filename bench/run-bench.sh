#!/usr/bin/env bash
# Builds the benchmarks (preset "bench") and runs them all: the per-click path in
# process, then the real binary against its floor under private Xvfb servers, then
# pivolette.exe (preset "windows") against its Win32 floor under Wine + Xvfb.
# Prints Markdown tables. Measures only; nothing here passes or fails a build.
#
#   bash bench/run-bench.sh            # as the machine is
#   PIVOLETTE_BENCH_RT=1 bash bench/run-bench.sh
#                                      # Xvfb, programs and harness under SCHED_FIFO,
#                                      # to keep other load on the machine out (needs root
#                                      # or CAP_SYS_NICE)
# Extra arguments go to the X harness, e.g. --runs 3 --series 8 --idle-seconds 5.
# PIVOLETTE_BENCH_BUILD and PIVOLETTE_BENCH_WINDOWS_BUILD name other build directories
# than build/bench and build/bench-windows. PIVOLETTE_BENCH_ONLY=wine runs only the
# Windows part (the harness is still built from the bench preset).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIVOLETTE_BENCH_BUILD:-build/bench}
win_build=${PIVOLETTE_BENCH_WINDOWS_BUILD:-build/bench-windows}
wine_env=tests/wine/wine-env.sh
wine_root=$win_build/bench-wine

only=${PIVOLETTE_BENCH_ONLY:-}
if [[ -n $only && $only != wine ]]; then
    echo "PIVOLETTE_BENCH_ONLY: only 'wine' is known" >&2
    exit 2
fi
linux_targets=()
[[ -z $only ]] && linux_targets=(pivolette pivolette_click_bench pivolette_floor pivolette_floor_click)

# The test suites are not needed here, so a tree whose tests are mid-change still builds.
cmake --preset bench -B "$build" -DPIVOLETTE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target pivolette_xmeasure "${linux_targets[@]}" >/dev/null
cmake --preset windows -B "$win_build" -DPIVOLETTE_BUILD_TESTS=OFF -DPIVOLETTE_BUILD_BENCH=ON >/dev/null
cmake --build "$win_build" --target pivolette pivolette_floor_win32 >/dev/null

out=$build/bench
results=$(mktemp -d)
trap 'bash "$wine_env" "$wine_root" stop; rm -rf "$results"' EXIT

qt_version=$(dpkg-query -W -f '${Version}' libqt6core6 2>/dev/null || echo unknown)
cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "Machine: $(nproc) CPUs, ${cpu_model:-unknown CPU}; Debian $(cat /etc/debian_version 2>/dev/null || echo '?'); Qt ${qt_version}; load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo

rt=()
if [[ -n "${PIVOLETTE_BENCH_RT:-}" ]]; then
    rt=(chrt -f 10)
    echo "(X harness, Xvfb and programs under SCHED_FIFO priority 10)"
    echo
fi

# The Linux build against its floors.
linux_part() {
    echo "Per click, in process (offscreen platform, Google Benchmark, medians of 9 repetitions):"
    echo
    QT_QPA_PLATFORM=offscreen "$out/pivolette_click_bench" --benchmark_out="$results/click.csv" \
        --benchmark_out_format=csv >"$results/click.txt" 2>&1
    echo "| Benchmark | Median wall time (µs) | Median CPU time (µs) |"
    echo "|---|---|---|"
    awk -F, '/_median"?,/ {
        name = $1; gsub(/"/, "", name); sub(/\/repeats:[0-9]+_median$/, "", name)
        printf "| %s | %.1f | %.1f |\n", name, $3, $4
    }' "$results/click.csv"

    "${rt[@]}" "$out/pivolette_xmeasure" --program "$build/app/pivolette" \
        --floor "$out/floor/pivolette_floor" --floor-click "$out/floor/pivolette_floor_click" "$@" \
        2>"$results/runs.txt" || { cat "$results/runs.txt" >&2; exit 1; }
    echo
    echo "Individual runs:"
    sed 's/^ */    /' "$results/runs.txt"
    echo
}
if [[ -z $only ]]; then
    linux_part "$@"
fi

# The Windows build: one Xvfb and one persistent wineserver for every run, started
# before them, so that Wine's own start costs both programs the same.
"${rt[@]}" bash "$wine_env" "$wine_root" start
wine_runs=$results/wine-runs.txt
"${rt[@]}" bash "$wine_env" "$wine_root" shell "$out/pivolette_xmeasure" --wine /usr/lib/wine/wine64 \
    --watch "$(cat "$wine_root/xvfb.pid")" --watch "$(cat "$wine_root/wineserver.pid")" \
    --program "$win_build/app/pivolette.exe" --floor "$win_build/bench/pivolette_floor_win32.exe" \
    --fidelity-series 0 "$@" 2>"$wine_runs" || { cat "$wine_runs" >&2; exit 1; }
echo
echo "Individual runs under Wine:"
sed 's/^ */    /' "$wine_runs"
echo "Load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
