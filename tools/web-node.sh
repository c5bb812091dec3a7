#!/usr/bin/env bash
# Builds pivolette.html and the tests' shared-case tool, installs puppeteer-core from the
# lock file, then runs the Node script given with what tests/web/harness.mjs reads.
# Usage: tools/web-node.sh SCRIPT [ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh web
cmake --preset web >/dev/null
cmake --build --preset web
build=build/web
npm ci --no-audit --no-fund --ignore-scripts --prefix "$build/tests/web/node" >/dev/null
PIVOLETTE_PAGE="$PWD/$build/pivolette.html" \
PIVOLETTE_WEB_SHARED="$PWD/$build/tests/web/pivolette_web_shared.js" \
PIVOLETTE_NODE_MODULES="$PWD/$build/tests/web/node/node_modules" \
    node "$@"
