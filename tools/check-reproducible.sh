#!/usr/bin/env bash
# Builds what we ship twice and compares the two byte for byte: pivolette.exe, its installer
# and its portable zip (windows), the Debian package (deb) and the page, pivolette.html
# (page). The first build is made from this source tree; the second from a copy of it in
# another folder, into other build folders, on a clock a year and a month ahead, in another
# time zone and with another umask. Both take the release time the first one's
# configuration chose (the last commit's: cmake/Reproducible.cmake). Fails naming each
# artefact that differs; the two builds stay in build/reproducible/ for a look.
#
# usage: tools/check-reproducible.sh [windows] [deb] [page]   (all three when none is named)
#        tools/check-reproducible.sh --compare FIRST SECOND [windows] [deb] [page]
# The second form only compares two builds already made, in folders laid out as the
# first form lays out build/reproducible/first and second (its test hands it made-up ones).
set -euo pipefail
usage() {
    echo "usage: $0 [--compare FIRST SECOND] [windows] [deb] [page]" >&2
    exit 2
}
compare_only=false
if [[ ${1:-} == --compare ]]; then
    (($# >= 3)) || usage
    compare_only=true
    first=$(cd "$2" && pwd)
    second=$(cd "$3" && pwd)
    shift 3
fi
cd "$(dirname "$0")/.."
source_dir=$PWD
work=$source_dir/build/reproducible
parts=("$@")
((${#parts[@]} > 0)) || parts=(windows deb page)
for part in "${parts[@]}"; do
    [[ $part == @(windows|deb|page) ]] || usage
done
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs

# build NAME SOURCE OUT [CMAKE-OPTION...]: the shipped artefacts of part NAME from the
# sources in SOURCE, in build folders under OUT, as the README's commands make them.
build() {
    local part=$1 src=$2 out=$3
    shift 3
    case $part in
    windows)
        cmake -S "$src" --preset windows-release -B "$out/windows" "$@" >"$out/windows.log"
        cmake --build "$out/windows" -j "$jobs" >>"$out/windows.log"
        (cd "$out/windows" && cpack >>"$out/windows.log")
        ;;
    deb)
        cmake -S "$src" --preset release -B "$out/release" -DPIVOLETTE_BUILD_TESTS=OFF "$@" >"$out/deb.log"
        cmake --build "$out/release" -j "$jobs" >>"$out/deb.log"
        (cd "$out/release" && cpack -G DEB >>"$out/deb.log")
        ;;
    page)
        cmake -S "$src" --preset web -B "$out/web" -DPIVOLETTE_BUILD_TESTS=OFF "$@" >"$out/page.log"
        cmake --build "$out/web" -j "$jobs" >>"$out/page.log"
        ;;
    esac
}

# artefacts NAME: what part NAME ships, relative to the folder under OUT that build made.
artefacts() {
    case $1 in
    windows) echo windows/app/pivolette.exe windows/pivolette-*-windows-x64.exe windows/pivolette-*-windows-x64.zip ;;
    deb) echo release/pivolette_*.deb ;;
    page) echo web/pivolette.html ;;
    esac
}

# compare FIRST SECOND PART...: the artefacts of each PART in the folders of two builds.
# Each must be in both, with the same bytes, and with a .sha256 beside it that gives its
# SHA-256. Fails naming each artefact that is not; else prints their checksums.
compare() {
    local first=$1 second=$2 part pattern patterns artefact name build_dir
    shift 2
    local differ=() same=()
    if [[ $first -ef $second ]]; then
        echo "FAIL: the two builds to compare are one folder, $first" >&2
        return 1
    fi
    for part in "$@"; do
        read -ra patterns <<<"$(artefacts "$part")"
        for pattern in "${patterns[@]}"; do
            artefact=$(cd "$first" && compgen -G "$pattern") || artefact=""
            if [[ -z $artefact || ! -f $second/$artefact ]]; then
                echo "FAIL: $pattern is missing from a build" >&2
                differ+=("$pattern")
                continue
            fi
            name=${artefact##*/}
            for build_dir in "$first" "$second"; do
                (cd "$build_dir/${artefact%/*}" && sha256sum --quiet -c "$name.sha256") ||
                    { echo "FAIL: $name.sha256 does not give the SHA-256 of $build_dir/$artefact" >&2; differ+=("$name.sha256"); }
            done
            if cmp -s "$first/$artefact" "$second/$artefact"; then
                same+=("$first/$artefact.sha256")
            else
                echo "FAIL: $name differs between two builds of the same commit ($first/$artefact and $second/$artefact); first differing bytes (offset, octal values):" >&2
                cmp -l "$first/$artefact" "$second/$artefact" 2>&1 | head -n 5 >&2 || true
                differ+=("$name")
            fi
        done
    done
    if ((${#differ[@]} > 0)); then
        echo "check-reproducible: not reproducible: ${differ[*]}" >&2
        return 1
    fi
    echo "check-reproducible: every artefact is the same, byte for byte:"
    cat "${same[@]}"
}

if $compare_only; then
    compare "$first" "$second" "${parts[@]}"
    exit
fi
command -v faketime >/dev/null || { echo "check-reproducible: faketime is missing (bash tools/deps.sh test)" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work/first" "$work/second"
start=$SECONDS

echo "check-reproducible: first build of ${parts[*]}"
epoch=
for part in "${parts[@]}"; do
    build "$part" "$source_dir" "$work/first" || { tail -n 30 "$work/first/$part.log" >&2; exit 1; }
    # The time the first configuration chose holds for everything after it, even if a
    # commit is made meanwhile.
    if [[ -z $epoch ]]; then
        epoch=$(sed -n 's/^PIVOLETTE_SOURCE_DATE_EPOCH:INTERNAL=//p' "$work"/first/*/CMakeCache.txt)
        [[ $epoch =~ ^[0-9]+$ ]] || { echo "check-reproducible: the first build chose no release time" >&2; exit 1; }
        export SOURCE_DATE_EPOCH=$epoch
    fi
done

# The sources as a user has them: what git tracks, and any new file not ignored.
copy=$work/elsewhere/pivolette-sources
mkdir -p "$copy"
if git rev-parse --show-toplevel >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard | xargs -0 -r ls -d 2>/dev/null |
        tar -cf - -T - | tar -C "$copy" -xf -
else
    tar -cf - --exclude='./build*' --exclude=./.git --exclude=./tests/web/node_modules . | tar -C "$copy" -xf -
fi

echo "check-reproducible: second build, elsewhere, a year later"
for part in "${parts[@]}"; do
    (
        umask 0027
        export TZ=PVL-13:30
        export -f build
        export jobs
        # The files' own times stay true: the release time given to the packed files must
        # reach the packages as it is.
        export NO_FAKE_STAT=1
        faketime -f +400d bash -c 'build "$@"' _ "$part" "$copy" "$work/second"
    ) || { tail -n 30 "$work/second/$part.log" >&2; exit 1; }
done

echo "check-reproducible: two builds of ${parts[*]} in $((SECONDS - start)) s"
compare "$work/first" "$work/second" "${parts[@]}"
