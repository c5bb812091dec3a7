#!/usr/bin/env bash
# Builds Pivolette and runs every test: unit, window (Qt offscreen), end to
# end (the real program under its own Xvfb) and the package checks; then the
# unit and window tests again under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer; then the unit tests built for 64-bit ARM (under
# qemu) and for WebAssembly (under Node), which must give the same figures; then
# the Windows build, its unit and window tests under Wine and its installer; then
# the real pivolette.exe end to end. The page, pivolette.html, is tested in Chromium
# before the Windows build, which needs an x86-64 processor. What we ship is built twice
# and must come out the same, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
# The Windows build is an x86-64 program and Wine runs it only on x86-64 processors.
arch=$(dpkg --print-architecture)
windows=false
[[ $arch == amd64 ]] && windows=true
bash tools/deps.sh test
bash tools/deps.sh cross
bash tools/deps.sh web
$windows && bash tools/deps.sh windows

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

# The same unit tests on the other processors: one case table, one expected report.
if [[ $arch != arm64 ]]; then
    cmake --preset arm64-tests >/dev/null
    cmake --build --preset arm64-tests -j "$jobs"
    ctest --preset arm64-tests || failed+=(arm64)
fi
cmake --preset wasm-tests >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build --preset wasm-tests -j "$jobs"
ctest --preset wasm-tests || failed+=(wasm)

# The page, built with emscripten and driven in a headless Chromium.
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web || failed+=(web)

# What we ship, built twice (another folder, another clock), must be the same bytes.
shipped=(deb page)
$windows && shipped+=(windows)
bash tools/check-reproducible.sh "${shipped[@]}" || failed+=(reproducible)

if ! $windows; then
    echo "The Windows build and its tests are left out: Wine runs x86-64 programs only on an x86-64 processor (this one is $arch)."
    if ((${#failed[@]} > 0)); then
        echo "tests failed in: ${failed[*]}" >&2
        exit 1
    fi
    exit 0
fi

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

if ((${#failed[@]} > 0)); then
    echo "tests failed in: ${failed[*]}" >&2
    exit 1
fi
