#!/usr/bin/env bash
# The portable zip as CPack makes it (packaging/windows/PortableZip.cmake): one folder
# holding the pivolette.exe built, its licence and its read-me, in the order of their
# names; and the Unix permissions each entry records, which unzip gives the files on
# Linux or macOS: the program rwxr-xr-x, the others rw-r--r--. Windows reads none of them.
#
# usage: check-zip.sh CPACK CPACK_CONFIG WORK_DIR PROGRAM
#   PROGRAM  the pivolette.exe the zip must carry
set -euo pipefail
cpack=$1 config=$2 work=$3 program=$4
here=$(cd "$(dirname "$0")" && pwd)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
# A builder's umask must not reach the zip: under this one a file or folder made on the
# way would come out group-writable and closed to others, whoever runs the test.
umask 0007
"$cpack" --config "$config" -G ZIP -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not make the portable zip"; exit 1; }
zip=$(find "$work" -maxdepth 1 -name 'pivolette-*-windows-x64.zip' | head -n 1)
[[ -n $zip ]] || { fail "no portable zip in $work"; exit 1; }
top=$(basename "$zip" .zip)

members=$(python3 -c 'import sys, zipfile; print(*zipfile.ZipFile(sys.argv[1]).namelist(), sep="\n")' "$zip")
expected=$(printf '%s\n' "$top/LICENCE.txt" "$top/LISEZMOI.txt" "$top/pivolette.exe")
[[ $members == "$expected" ]] || fail "the zip holds ${members//$'\n'/ }, not ${expected//$'\n'/ }"
python3 -m zipfile -e "$zip" "$work/unpacked"
cmp -s "$work/unpacked/$top/pivolette.exe" "$program" || fail "the zip's pivolette.exe is not the one built"

python3 "$here/../shared/check-modes.py" zip "$zip" "$top/pivolette.exe" ||
    fail "entries of the zip with other permissions than rwxr-xr-x (folders, the program) and rw-r--r--"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "$(basename "$zip"): ${members//$'\n'/ }"
