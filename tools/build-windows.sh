#!/usr/bin/env bash
# Builds pivolette.exe, its installer and the portable zip for 64-bit Windows:
#   build/windows/app/pivolette.exe
#   build/windows/pivolette-<version>-windows-x64.exe   (the installer)
#   build/windows/pivolette-<version>-windows-x64.zip
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh windows
cmake --workflow --preset windows-package
