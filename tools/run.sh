#!/usr/bin/env bash
# Builds Pivolette and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target pivolette
exec build/release/app/pivolette
