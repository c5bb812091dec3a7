#!/usr/bin/env bash
# Builds Pivolette and runs every test: unit, window (Qt offscreen), end to
# end (the real program under its own Xvfb) and the package checks; then the
# unit and window tests again under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer; then the Windows build, its unit and window tests
# under Wine and its installer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
bash tools/deps.sh windows

# A build that fails stops here; failing tests in one build still let the next
# build's tests run, and the exit status says whether any failed.
failed=()
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs" || failed+=(ci)

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target pivolette_unit_tests pivolette_window_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset asan -j "$jobs" -L 'unit|window' || failed+=(asan)

# The Wine environment's fixture ends it after the last test; this ends it too when
# ctest stops early.
trap 'bash tests/wine/wine-env.sh build/windows/wine stop' EXIT
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs" || failed+=(windows)

if ((${#failed[@]} > 0)); then
    echo "tests failed in: ${failed[*]}" >&2
    exit 1
fi
