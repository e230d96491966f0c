#!/usr/bin/env bash
# Cross-builds, for x86_64 Windows with MinGW (posix threads), what the program links
# against: Qt (Core, Gui, Widgets, PrintSupport, Test; Svg), Zint, GoogleTest and
# 7-Zip's 7z.dll (and its 7z.exe for the tests). The result is kept in a cache outside the repository, keyed by the
# source versions and the compiler, so a second run reuses it.
#
#   scripts/windows/deps.sh            builds what the cache lacks, prints the prefix
#   scripts/windows/deps.sh --check    exits 0 only when the cache is complete
#
# Environment: VORN_WINDOWS_CACHE (default ~/.cache/vorn-windows), VORN_WINDOWS_JOBS (2).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
source "$here/common.sh"

mode=${1:-build}

deps_key() {
    local qt svg zint sz gtest gcc
    qt=$(source_version qt6-base)
    svg=$(source_version qt6-svg)
    zint=$(source_version zint)
    sz=$(source_version 7zip)
    gtest=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo none)
    gcc=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null || echo none)
    # Bump the recipe number when this script changes what it builds.
    printf 'r1 qt6-base=%s qt6-svg=%s zint=%s 7zip=%s googletest=%s mingw=%s\n' \
        "$qt" "$svg" "$zint" "$sz" "$gtest" "$gcc"
}

# Read-only: installs nothing, so that a machine without the cache learns it at once.
if [[ $mode == --check ]]; then
    key=$(deps_key)
    prefix=$(deps_prefix "$key")
    [[ -f $prefix/.complete ]] || exit 1
    echo "$prefix"
    exit 0
fi

install_packages
ensure_deb_src
key=$(deps_key)
prefix=$(deps_prefix "$key")
src=$cache/sources
work=$cache/work-$(key_hash "$key")
mkdir -p "$prefix" "$src" "$work"
printf '%s' "$key" >"$prefix/.key"
# Qt's Portuguese catalogue is Debian's own file of the same Qt version (not built here).
mkdir -p "$prefix/translations"
cp -u /usr/share/qt6/translations/qtbase_pt_BR.qm "$prefix/translations/"

# A stage added after the cache was built (the 7z command line) is built on its own.
if [[ -f $prefix/.complete && -f $prefix/.done-7zcon ]]; then
    echo "$prefix"
    exit 0
fi

log() { printf '[deps %(%H:%M:%S)T] %s\n' -1 "$*" >&2; }

stamp() { [[ -f $prefix/.done-$1 ]]; }
mark() { touch "$prefix/.done-$1"; }

# Sources, from Debian's archive (the same suite the binary packages come from).
# Prints the unpacked source tree of a Debian source package; fails when the archive cannot
# provide it.
try_source() {
    local pkg=$1 dir
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-*" | head -n1)
    if [[ -z $dir ]]; then
        log "fetching source of $pkg"
        (cd "$src" && apt-get source -qq "$pkg" >"$work/source-$pkg.log" 2>&1) || return 1
        dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-*" | head -n1)
    fi
    [[ -n $dir ]] || return 1
    echo "$dir"
}

fetch_source() {
    try_source "$1" || die "apt-get source $1 failed: $work/source-$1.log"
}

toolchain=$prefix/mingw-toolchain.cmake
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER ${MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW} ${prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# Qt base: host tools come from Debian's own Qt of the same version.
if ! stamp qtbase; then
    log "qtbase (the long step)"
    qtbase_src=$(fetch_source qt6-base)
    [[ -f $work/qtbase/build.ninja ]] ||
    cmake -S "$qtbase_src" -B "$work/qtbase" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_tabletevent=OFF \
        >"$work/qtbase.log" 2>&1 || die "qtbase configure failed: $work/qtbase.log"
    # What the program, its tests and its installer use: the OpenGL modules and the Direct2D
    # platform plug-in (an eighth of the build) stay out.
    qt_targets=(Core Gui Widgets PrintSupport Test Xml EntryPointImplementation
        DeviceDiscoverySupportPrivate FbSupportPrivate
        QWindowsIntegrationPlugin QOffscreenIntegrationPlugin QMinimalIntegrationPlugin
        QWindowsVistaStylePlugin QICOPlugin QJpegPlugin QGifPlugin)
    cmake --build "$work/qtbase" -j"$jobs" --target "${qt_targets[@]}" >>"$work/qtbase.log" 2>&1 ||
        die "qtbase build failed: $work/qtbase.log"
    # The install rules of what was left unbuilt would ask for files that do not exist.
    for pair in src/opengl:bin/Qt6OpenGL.dll src/openglwidgets:bin/Qt6OpenGLWidgets.dll \
        src/plugins/platforms/direct2d:plugins/platforms/qdirect2d.dll; do
        dir=$work/qtbase/${pair%%:*}
        [[ -f $work/qtbase/${pair#*:} || ! -f $dir/cmake_install.cmake ]] || : >"$dir/cmake_install.cmake"
    done
    cmake --install "$work/qtbase" >>"$work/qtbase.log" 2>&1 || die "qtbase install failed: $work/qtbase.log"
    mark qtbase
fi

# GoogleTest, static, as the test programs link it.
if ! stamp googletest; then
    log "googletest"
    rm -rf "$work/googletest"
    cmake -S /usr/src/googletest -B "$work/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF >"$work/googletest.log" 2>&1
    cmake --build "$work/googletest" -j"$jobs" >>"$work/googletest.log" 2>&1
    cmake --install "$work/googletest" >>"$work/googletest.log" 2>&1
    mark googletest
fi

# Zint's library (no front end, no Qt widget, no PNG: the program renders through Qt).
if ! stamp zint; then
    log "zint"
    zint_src=$(fetch_source zint)
    rm -rf "$work/zint"
    cmake -S "$zint_src" -B "$work/zint" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DZINT_USE_PNG=OFF -DZINT_USE_QT=OFF -DZINT_FRONTEND=OFF -DZINT_SHARED=ON \
        -DZINT_STATIC=OFF -DZINT_TEST=OFF -DZINT_UNINSTALL=OFF >"$work/zint.log" 2>&1
    cmake --build "$work/zint" -j"$jobs" >>"$work/zint.log" 2>&1
    cmake --install "$work/zint" >>"$work/zint.log" 2>&1
    mark zint
fi

# Qt Svg: only the developers' screen renderer links it, so the Windows program does not
# need it; built when the archive provides its source.
if ! stamp qtsvg && qtsvg_src=$(try_source qt6-svg); then
    log "qtsvg"
    rm -rf "$work/qtsvg"
    cmake -S "$qtsvg_src" -B "$work/qtsvg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        >"$work/qtsvg.log" 2>&1 || die "qtsvg configure failed: $work/qtsvg.log"
    cmake --build "$work/qtsvg" -j"$jobs" >>"$work/qtsvg.log" 2>&1 || die "qtsvg build failed: $work/qtsvg.log"
    cmake --install "$work/qtsvg" >>"$work/qtsvg.log" 2>&1
    mark qtsvg
elif ! stamp qtsvg; then
    log "qt6-svg's source is not in the archive ($work/source-qt6-svg.log): no Qt Svg"
    echo "source of qt6-svg unavailable when the cache was built" >"$prefix/.skipped-qtsvg"
fi

# 7z.dll from 7-Zip's own makefile for MinGW.
if ! stamp 7zip; then
    log "7z.dll"
    sevenzip_src=$(fetch_source 7zip)
    rm -rf "$work/7zip"
    cp -a "$sevenzip_src" "$work/7zip"
    (
        cd "$work/7zip/CPP/7zip/Bundles/Format7zF"
        # Warnings are not errors here: the makefile's -Werror targets its own compilers.
        # Debian's source leaves out the RAR code, as Debian's own build does (DISABLE_RAR).
        make -f makefile.gcc -j"$jobs" IS_MINGW=1 MSYSTEM=MINGW64 CFLAGS_WARN_WALL=-Wall DISABLE_RAR=1 \
            CC=${MINGW}-gcc-posix CXX=${MINGW}-g++-posix RC=${MINGW}-windres \
            >"$work/7zip.log" 2>&1
    ) || die "7z.dll build failed: $work/7zip.log"
    dll=$(find "$work/7zip/CPP/7zip/Bundles/Format7zF" -name 7z.dll | head -n1)
    [[ -n $dll ]] || die "7z.dll not produced: $work/7zip.log"
    mkdir -p "$prefix/7zip"
    cp "$dll" "$prefix/7zip/7z.dll"
    ${MINGW}-strip "$prefix/7zip/7z.dll"
    mark 7zip
fi

# The 7z command line beside 7z.dll, for the tests that check our packages with 7-Zip's own
# program (not shipped).
if ! stamp 7zcon; then
    log "7z.exe"
    if [[ ! -d $work/7zip ]]; then
        sevenzip_src=$(fetch_source 7zip)
        cp -a "$sevenzip_src" "$work/7zip"
    fi
    (
        cd "$work/7zip/CPP/7zip/UI/Console"
        make -f makefile.gcc -j"$jobs" IS_MINGW=1 MSYSTEM=MINGW64 CFLAGS_WARN_WALL=-Wall DISABLE_RAR=1 \
            CC=${MINGW}-gcc-posix CXX=${MINGW}-g++-posix RC=${MINGW}-windres \
            >"$work/7zcon.log" 2>&1
    ) || die "7z.exe build failed: $work/7zcon.log"
    exe=$(find "$work/7zip/CPP/7zip/UI/Console" -name 7z.exe | head -n1)
    [[ -n $exe ]] || die "7z.exe not produced: $work/7zcon.log"
    mkdir -p "$prefix/7zip"
    cp "$exe" "$prefix/7zip/7z.exe"
    ${MINGW}-strip "$prefix/7zip/7z.exe"
    mark 7zcon
fi

touch "$prefix/.complete"
log "dependencies complete in $prefix"
echo "$prefix"
