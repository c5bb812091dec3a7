#!/usr/bin/env bash
# Builds Pivolette and runs every test: unit, window (Qt offscreen), end to
# end (the real program under its own Xvfb) and the package checks; then the
# unit and window tests again under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer; then the Windows build, its unit and window tests
# under Wine and its installer; then the real pivolette.exe end to end; then pivolette.html
# in Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
bash tools/deps.sh windows
bash tools/deps.sh web

# A build that fails stops here; failing tests in one build still let the next
# build's tests run, and the exit status says whether any failed.
failed=()
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
# The Windows program's end-to-end tests wait for its build, below.
ctest --preset ci -j "$jobs" -LE win32-e2e || failed+=(ci)

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target pivolette_unit_tests pivolette_window_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset asan -j "$jobs" -L 'unit|window' || failed+=(asan)

# The Wine environment's fixture ends it after the last test; this ends it too when
# ctest stops early.
trap 'bash tests/wine/wine-env.sh build/windows/wine stop; bash tests/wine/wine-env.sh build/ci/wine-e2e stop' EXIT
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs" || failed+=(windows)

# The real pivolette.exe under Wine, driven from outside as the Linux program is: the
# driver is a Linux program (it drives X), so the ci build makes it, told where the
# Windows build's program is.
cmake --preset ci -DPIVOLETTE_WINDOWS_EXE="$PWD/build/windows/app/pivolette.exe" >/dev/null
cmake --build --preset ci -j "$jobs" --target pivolette_win32_e2e_tests
ctest --preset ci -L win32-e2e || failed+=(win32-e2e)

# The page, built with emscripten and driven in a headless Chromium.
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web || failed+=(web)

if ((${#failed[@]} > 0)); then
    echo "tests failed in: ${failed[*]}" >&2
    exit 1
fi
