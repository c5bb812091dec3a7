#!/usr/bin/env bash
# pivolette.exe's icon group 1 holds the 16-colour 32 x 32 picture and full-colour 16, 24,
# 32, 48 and 256 px images, so that no view shrinks or enlarges another size.
#
# usage: check-icons.sh PROGRAM
set -euo pipefail
actual=$(python3 "$(dirname "$0")/pe-resources.py" icons "$1" | sort -n)
expected=$(printf '%s\n' '16 16 32' '24 24 32' '32 32 4' '32 32 32' '48 48 32' '256 256 32' | sort -n)
if [[ $actual != "$expected" ]]; then
    echo "FAIL: icon group 1 holds (width height bits):" $actual "; expected:" $expected >&2
    exit 1
fi
echo "icon group 1:" $actual
