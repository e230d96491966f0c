#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows on Debian and packs it:
#   build/windows/VORN_Layout-<version>-win64-setup.exe   per-user installer (NSIS)
#   build/windows/VORN_Layout-<version>-win64.zip         the same files, portable
# Installs what is missing, builds the cross dependencies once (Qt, Zint, 7z.dll,
# GoogleTest; kept in ${VORN_WINDOWS_CACHE:-~/.cache/vorn-windows}), then the project
# in Release. --with-tests also builds the test programs (scripts/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=windows/common.sh
source scripts/windows/common.sh

with_tests=OFF
[[ ${1:-} == --with-tests ]] && with_tests=ON

start=$SECONDS
prefix=$(bash scripts/windows/deps.sh | tail -n1)
echo "cross dependencies ready in $((SECONDS - start)) s: $prefix"
[[ -f $prefix/.complete ]] || die "the cross dependencies are incomplete ($prefix)"

version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || die "cannot read the project version"

out=$root/build/windows
build=$out/build
mkdir -p "$out"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DVORN_BUILD_TESTS=$with_tests -DVORN_BUILD_BENCHMARKS=OFF >/dev/null
start=$SECONDS
if [[ $with_tests == ON ]]; then
    # Every failing file at once, not the first.
    cmake --build "$build" -j"$jobs" -- -k 0
else
    cmake --build "$build" -j"$jobs" --target VORN_Layout vorn-layout-tool
fi

echo "project built in $((SECONDS - start)) s"

# The program's folder: the two executables, every DLL they load that is not the system's,
# Qt's plug-ins and Portuguese translation, 7z.dll.
stage=$out/stage/VORN_Layout
rm -rf "$out/stage"
mkdir -p "$stage/plugins" "$stage/translations"
cp "$build/src/app/VORN_Layout.exe" "$build/src/tool/vorn-layout-tool.exe" "$stage/"
for group in platforms styles imageformats iconengines; do
    [[ -d $prefix/plugins/$group ]] || continue
    mkdir -p "$stage/plugins/$group"
    find "$prefix/plugins/$group" -maxdepth 1 -name '*.dll' \
        -exec cp {} "$stage/plugins/$group/" \;
done
# The direct2d platform is not used; minimal/offscreen stay for the companion's rendering.
rm -f "$stage/plugins/platforms/qdirect2d.dll"
cp "$prefix/7zip/7z.dll" "$stage/"
cp /usr/share/qt6/translations/qtbase_pt_BR.qm "$stage/translations/"
printf '[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n' >"$stage/qt.conf"

dll_dirs=("$prefix/bin" "$prefix/lib" /usr/lib/gcc/$MINGW/*-posix /usr/$MINGW/lib)
find_dll() {
    local d
    for d in "${dll_dirs[@]}"; do
        if [[ -f $d/$1 ]]; then echo "$d/$1"; return 0; fi
    done
    return 1
}
# Walks the import tables: whatever is found in our folders is copied; the rest is Windows'.
declare -A seen=()
queue=("$stage"/*.exe "$stage"/*.dll)
while IFS= read -r -d '' plugin; do queue+=("$plugin"); done < <(find "$stage/plugins" -name '*.dll' -print0)
while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
        key=${dll,,}
        [[ -n ${seen[$key]:-} ]] && continue
        seen[$key]=1
        if path=$(find_dll "$dll"); then
            cp "$path" "$stage/$dll"
            queue+=("$stage/$dll")
        fi
    done < <(${MINGW}-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec ${MINGW}-strip --strip-unneeded {} \;

# Portable archive.
zip_file=$out/VORN_Layout-$version-win64.zip
rm -f "$zip_file"
(cd "$out/stage" && zip -qr -X "$zip_file" VORN_Layout)

# Installer: file lists for the install and uninstall sections, from the staged folder.
files_nsh=$out/installer-files.nsh
unfiles_nsh=$out/installer-unfiles.nsh
: >"$files_nsh"
: >"$unfiles_nsh"
while IFS= read -r dir; do
    rel=${dir#"$stage"}
    rel=${rel#/}
    win=${rel//\//\\}
    printf 'SetOutPath "$INSTDIR%s"\n' "${win:+\\$win}" >>"$files_nsh"
    while IFS= read -r f; do
        printf 'File "%s"\n' "$f" >>"$files_nsh"
        printf 'Delete "$INSTDIR%s\\%s"\n' "${win:+\\$win}" "$(basename "$f")" >>"$unfiles_nsh"
    done < <(find "$dir" -maxdepth 1 -type f | sort)
done < <(find "$stage" -type d | sort)
while IFS= read -r dir; do
    rel=${dir#"$stage"/}
    printf 'RMDir "$INSTDIR\\%s"\n' "${rel//\//\\}" >>"$unfiles_nsh"
done < <(find "$stage" -mindepth 1 -type d | sort -r)
printf 'SetOutPath "$INSTDIR"\n' >>"$files_nsh"

setup=$out/VORN_Layout-$version-win64-setup.exe
size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DOUTFILE="$setup" -DFILES="$files_nsh" -DUNFILES="$unfiles_nsh" \
    -DICON="$root/packaging/windows/VORN_Layout.ico" -DSIZE_KB="$size_kb" \
    packaging/windows/installer.nsi

ls -l "$setup" "$zip_file" | awk '{print $5, $NF}'
