#!/usr/bin/env bash
# The comparison tools/check-reproducible.sh makes after its two builds, handed two
# made-up builds that differ in one artefact: a real run hands it two builds that are the
# same (when all is well), so a comparison that could not see a difference would pass
# every one of them. Each case must fail naming that artefact, and only it; two builds
# that are the same must pass.
#
# usage: check-compare-builds.sh CHECK_REPRODUCIBLE WORK_DIR
set -euo pipefail
check=$1 work=$2
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work/zip-on-time" "$work/zip-later"

# Two zips of one text file whose entry carries a time, as the portable zip's entries
# carry the release time: the same file, in one zip at one time and in the other at
# another. Nothing else differs.
zip=pivolette-1.0.0-windows-x64.zip
python3 - "$work/zip-on-time/$zip" "$work/zip-later/$zip" <<'EOF' || fail "the two zips differ by more than a time"
import sys, zipfile
times = [(2026, 12, 16, 19, 21, 44), (2027, 1, 20, 8, 5, 10)]
for path, time in zip(sys.argv[1:], times):
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr(zipfile.ZipInfo("pivolette-1.0.0-windows-x64/LISEZMOI.txt", time), "Pivolette\r\n")
first, later = (zipfile.ZipFile(path) for path in sys.argv[1:])
held = [[(entry.filename, archive.read(entry)) for entry in archive.infolist()] for archive in (first, later)]
dated = [[entry.date_time for entry in archive.infolist()] for archive in (first, later)]
sys.exit(held[0] != held[1] or dated[0] == dated[1])
EOF

# seal FILE: FILE.sha256 beside it, as the build writes it.
seal() { (cd "$(dirname "$1")" && sha256sum "$(basename "$1")" >"$(basename "$1").sha256"); }

# made_up_build FOLDER: every artefact where a build leaves it, each with its .sha256.
made_up_build() {
    local dir=$1
    mkdir -p "$dir/windows/app" "$dir/release" "$dir/web"
    printf 'MZ program %.0s' {1..40} >"$dir/windows/app/pivolette.exe"
    printf 'MZ installer %.0s' {1..40} >"$dir/windows/pivolette-1.0.0-windows-x64.exe"
    cp "$work/zip-on-time/$zip" "$dir/windows/$zip"
    printf '!<arch>\ndebian-binary   ' >"$dir/release/pivolette_1.0.0_amd64.deb"
    printf '<!doctype html><title>Pivolette</title>\n' >"$dir/web/pivolette.html"
    local artefact
    for artefact in "$dir"/windows/app/pivolette.exe "$dir"/windows/*.exe "$dir"/windows/*.zip \
        "$dir"/release/*.deb "$dir"/web/pivolette.html; do
        seal "$artefact"
    done
}

# The cases: each changes the second build, a copy of the first, and names the artefacts
# the check must report (none: it must pass).
change_nothing() { :; }
change_one_byte() {
    local page=$1/web/pivolette.html
    printf H | dd of="$page" bs=1 seek=10 conv=notrunc status=none
    seal "$page"
    (($(cmp -l "$work/first/web/pivolette.html" "$page" | wc -l) == 1)) || fail "the page differs by more than one byte"
}
change_entry_time() {
    cp "$work/zip-later/$zip" "$1/windows/$zip"
    seal "$1/windows/$zip"
}
change_missing() { rm "$1"/release/pivolette_1.0.0_amd64.deb; }
change_stale_checksum() { printf 'x' >>"$1/windows/pivolette-1.0.0-windows-x64.exe"; }

cases=(
    "change_nothing|"
    "change_one_byte|pivolette.html"
    "change_entry_time|$zip"
    "change_missing|release/pivolette_*.deb"
    "change_stale_checksum|pivolette-1.0.0-windows-x64.exe.sha256 pivolette-1.0.0-windows-x64.exe"
)

made_up_build "$work/first"
for case in "${cases[@]}"; do
    change=${case%%|*} named=${case#*|}
    second=$work/$change
    cp -a "$work/first" "$second"
    "$change" "$second"
    status=0
    bash "$check" --compare "$work/first" "$second" >"$second.out" 2>"$second.err" || status=$?
    verdict=$(tail -n 1 "$second.err")
    if [[ -z $named ]]; then
        [[ $status == 0 && ! -s $second.err ]] ||
            fail "$change: two builds that are the same did not pass (status $status): $(cat "$second.err")"
        for checksum in "$work"/first/windows/app/*.sha256 "$work"/first/*/*.sha256; do
            grep -qxF "$(cat "$checksum")" "$second.out" || fail "$change: the checksums printed lack $(cat "$checksum")"
        done
        continue
    fi
    if [[ $status != 1 ]]; then
        fail "$change: the check ended with status $status, not 1; a difference in $named went unseen: $(cat "$second.out" "$second.err")"
    elif [[ $verdict != "check-reproducible: not reproducible: $named" ]]; then
        fail "$change: expected it to name $named alone, it said: $verdict"
    fi
    # A difference is shown where it is.
    if [[ $change != change_missing ]]; then
        grep -q "^FAIL: ${named##* } differs between two builds" "$second.err" ||
            fail "$change: no line says that ${named##* } differs"
    fi
done

# One build handed twice is no comparison.
status=0
bash "$check" --compare "$work/first" "$work/first/../first" 2>"$work/twice.err" >/dev/null || status=$?
{ [[ $status == 1 ]] && grep -q "one folder" "$work/twice.err"; } ||
    fail "one build handed twice was compared with itself (status $status): $(cat "$work/twice.err")"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "${#cases[@]} pairs of made-up builds and one build handed twice: each difference named, the same builds passed"
