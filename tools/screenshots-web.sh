#!/usr/bin/env bash
# Takes the README's pictures of pivolette.html in Chromium into docs/screenshots/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs/screenshots/web
bash tools/web-node.sh tests/web/screenshots.mjs docs/screenshots/web
