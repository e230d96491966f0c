#!/usr/bin/env bash
# Builds the Debian package from a configured build tree, unpacks it into a
# scratch root and checks what it installs.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/*.deb)
dpkg-deb --info "$deb" | grep -E "Depends:.*p7zip-full" >/dev/null || { echo "no p7zip-full dependency"; exit 1; }
dpkg-deb --info "$deb" | grep -E "Depends:.*libqt6widgets6" >/dev/null || { echo "no Qt dependency"; exit 1; }
dpkg-deb --info "$deb" | grep -E "Depends:.*libzint2" >/dev/null || { echo "no Zint dependency"; exit 1; }
for font in fonts-liberation fonts-crosextra-carlito fonts-crosextra-caladea fonts-tlwg-kinnari-ttf \
    fonts-wqy-microhei; do
    dpkg-deb --info "$deb" | grep -E "Depends:.*$font" >/dev/null || { echo "no $font dependency"; exit 1; }
done
dpkg -x "$deb" "$scratch/root"

root="$scratch/root/usr"
"$root/bin/vorn-layout-tool" --help | grep -q "unpack"
test -x "$root/bin/VORN_Layout"
for program in VORN_Layout vorn-layout-tool; do
    if readelf -S "$root/bin/$program" | grep -qE "\.(debug_info|symtab)"; then
        echo "$program is not stripped"
        exit 1
    fi
done
desktop-file-validate "$root/share/applications/com.vorn.EditorLayoutWeb.desktop"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/com.vorn.EditorLayoutWeb.metainfo.xml" >/dev/null \
    || appstreamcli validate --no-net "$root/share/metainfo/com.vorn.EditorLayoutWeb.metainfo.xml"
for size in 16 32 48 256; do
    test -s "$root/share/icons/hicolor/${size}x${size}/apps/com.vorn.EditorLayoutWeb.png"
done
test -s "$root/share/icons/hicolor/scalable/apps/com.vorn.EditorLayoutWeb.svg"
echo "package ok: $(basename "$deb")"
