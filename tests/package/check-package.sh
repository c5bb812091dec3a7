#!/bin/sh
# Builds the Debian package from the build tree's install rules and checks what a
# user's machine will get: the control data, the file list and every member's
# permissions, the desktop entry and the AppStream data as installed, and that apt can
# resolve the dependencies.
#
# usage: check-package.sh CPACK CPACK_CONFIG WORK_DIR VERSION
# Everything is written under WORK_DIR; no root is needed.
set -eu

cpack=$1 config=$2 work=$3 version=$4
app_id=fr.pivolette.Pivolette
check_modes=$(dirname "$0")/../shared/check-modes.py
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev desktop-file-validate:desktop-file-utils \
            appstreamcli:appstream apt-get:apt python3:python3; do
    command -v "${tool%%:*}" >/dev/null ||
        { echo "missing ${tool%%:*}: install the Debian package ${tool#*:}" >&2; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
# A builder's umask must not reach the package. Under this one a folder made on the way
# would come out rwxrwx---: group-writable and closed to others, both wrong, whatever the
# umask of whoever runs the test.
umask 0007
"$cpack" -G DEB --config "$config" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack -G DEB" >&2; exit 1; }

arch=$(dpkg --print-architecture)
deb=$work/cpack/pivolette_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/cpack" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }

# Control data.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = pivolette ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
echo "Depends: $depends"
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-dejavu-core; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$dep" ||
        fail "Depends lacks $dep"
done
# A library that is only a build dependency must not leak into the run time.
echo "$depends" | grep -q -- '-dev\b' && fail "Depends names a -dev package"

# File list, as dpkg will install it.
dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/contents"
for path in \
    /usr/bin/pivolette \
    /usr/share/applications/$app_id.desktop \
    /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/icons/hicolor/32x32/apps/$app_id.png \
    /usr/share/icons/hicolor/48x48/apps/$app_id.png \
    /usr/share/icons/hicolor/128x128/apps/$app_id.png \
    /usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    /usr/share/doc/pivolette/copyright; do
    grep -qx "$path" "$work/contents" || fail "package lacks $path"
done
grep -q '^/usr/local/' "$work/contents" && fail "package installs under /usr/local"
dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print }' | grep . &&
    fail "files not owned by root/root"
# dpkg installs each member with the permissions the package records.
dpkg-deb --fsys-tarfile "$deb" | python3 "$check_modes" tar - usr/bin/pivolette ||
    fail "members of the package's data with other permissions than rwxr-xr-x (folders, the program) and rw-r--r--"
dpkg-deb --ctrl-tarfile "$deb" | python3 "$check_modes" tar - ||
    fail "members of the package's control data with other permissions than rw-r--r--"

# Unpacked into a scratch root, the installed files must be valid and agree.
root=$work/root
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/pivolette" ] || fail "/usr/bin/pivolette is not executable"
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
# The tree check also finds the desktop entry that the metainfo launches.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"

key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = pivolette ] || fail "Exec is '$(key Exec)', expected pivolette"
[ -x "$root/usr/bin/$(key Exec)" ] || fail "Exec does not name the packaged binary"
[ "$(key Icon)" = "$app_id" ] || fail "Icon is '$(key Icon)', expected $app_id"
[ "$(key StartupWMClass)" = Pivolette ] || fail "StartupWMClass is '$(key StartupWMClass)'"
grep -q '^Comment=.*clics' "$desktop" || fail "the desktop entry has no French Comment"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo id is not $app_id"

# Each PNG in the theme must have the size of its folder (bytes 16-23: IHDR width, height).
for png in "$root"/usr/share/icons/hicolor/*x*/apps/"$app_id".png; do
    size=${png%/apps/*}
    size=${size##*/}
    wh=$(od -An -tu1 -j16 -N8 "$png" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')
    [ "$wh" = "$size" ] || fail "$size icon is $wh"
done

svg=$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg
grep -q '<svg' "$svg" || fail "the scalable icon is not an SVG file"

# apt must accept the package on this machine: every dependency known, none in conflict.
# Empty cache paths keep apt from rewriting its cache files outside the build tree.
if ! apt-get install --simulate --no-download -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    fail "apt cannot install the package"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb") checked"
