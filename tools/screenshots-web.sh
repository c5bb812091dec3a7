#!/usr/bin/env bash
# Takes the README's pictures of pivolette.html in Chromium into docs/screenshots/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh web
cmake --preset web >/dev/null
cmake --build --preset web
build=build/web
npm ci --no-audit --no-fund --ignore-scripts --prefix "$build/tests/web/node" >/dev/null
mkdir -p docs/screenshots/web
PIVOLETTE_PAGE="$PWD/$build/pivolette.html" \
PIVOLETTE_WEB_SHARED="$PWD/$build/tests/web/pivolette_web_shared.js" \
PIVOLETTE_NODE_MODULES="$PWD/$build/tests/web/node/node_modules" \
    node tests/web/screenshots.mjs docs/screenshots/web
