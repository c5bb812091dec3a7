#!/usr/bin/env bash
# Builds pivolette.exe, its installer and the portable zip for 64-bit Windows, in a build
# of its own without the test suites (they run in build/windows: tools/test.sh):
#   build/windows-release/app/pivolette.exe
#   build/windows-release/pivolette-<version>-windows-x64.exe   (the installer)
#   build/windows-release/pivolette-<version>-windows-x64.zip
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh windows
cmake --workflow --preset windows-package
