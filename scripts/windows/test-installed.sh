#!/usr/bin/env bash
# The installer under Wine, as a user's PC gets it: a silent install into a fresh prefix (no
# search path, nothing from the build), the installed companion on a corpus layout with results
# equal to the Linux build's, the installed program's main window under Xvfb with the caption
# read from its version resource, then the silent uninstall.
# Run by scripts/test-windows.sh after scripts/build-windows.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source scripts/windows/common.sh
source scripts/windows/wine.sh
unset WINEPATH WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR WINEQT_PLUGIN_PATH

version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$root/build/windows
setup=$out/VORN_Layout-$version-win64-setup.exe
[[ -f $setup ]] || die "no installer at $setup: run scripts/build-windows.sh"
corpus=${VORN_CORPUS_DIR:-$root/../shared/corpus}
template=$corpus/templates/binary/Megamal2000_Conteiner__RelPagD.rtm

failures=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

# The Linux companion, for the reference results: from scripts/test.sh's build tree (CI has
# just built it), brought up to date.
# VORN_LINUX_TOOL names another build's.
linux_tool=${VORN_LINUX_TOOL:-}
if [[ -z $linux_tool ]]; then
    linux_build=$root/build/test
    if [[ ! -f $linux_build/build.ninja ]]; then
        cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$linux_build" -j"$jobs" --target vorn-layout-tool >/dev/null
    linux_tool=$linux_build/src/tool/vorn-layout-tool
fi

new_wine_prefix "$out/wine-install"
user=$(wine_user_dir)
inst=$user/AppData/Local/Programs/VORN_Layout
shortcut="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Editor de Layout Web.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VORN_Layout'

echo "-- silent install"
DISPLAY= wine "$(winpath "$setup")" /S
wineserver -w
for f in VORN_Layout.exe vorn-layout-tool.exe Desinstalar.exe 7z.dll Qt6Core.dll Qt6Widgets.dll \
    Qt6PrintSupport.dll libzint.dll libstdc++-6.dll qt.conf plugins/platforms/qwindows.dll \
    translations/qtbase_pt_BR.qm; do
    check "installed $f" test -f "$inst/$f"
done
check "Start menu shortcut" test -f "$shortcut"
check "listed in the apps list with its version" \
    bash -c "DISPLAY= wine reg query '$key' /v DisplayVersion 2>/dev/null | grep -q '$version'"

echo "-- the installed companion against the Linux build's"
if [[ ! -f $template ]]; then
    echo "SKIPPED: the companion comparison needs the corpus ($template is missing)"
else
work=$WINEPREFIX/drive_c/vorn-test
mkdir -p "$work/layout" "$out/installed-linux/layout"
make_layout() { # folder
    cp "$template" "$1/RELPAGD.RTM"
    chmod u+w "$1/RELPAGD.RTM"
    printf '%s' '<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="REPORTTITLE" fieldtype="string" WIDTH="60"/><FIELD attrname="reportname" fieldtype="string" WIDTH="60"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW REPORTTITLE="Relação de pagamentos" reportname="RelPagD"/></ROWDATA></DATAPACKET>' >"$1/CABREL.XML"
    printf '%s' '<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="NAMEFORM" fieldtype="string" WIDTH="60"/><FIELD attrname="NAMEPIPELINE" fieldtype="string" WIDTH="60"/><FIELD attrname="USERPIPELINE" fieldtype="string" WIDTH="60"/><FIELD attrname="DATASET" fieldtype="string" WIDTH="60"/></FIELDS><PARAMS/></METADATA><ROWDATA></ROWDATA></DATAPACKET>' >"$1/RELPAGDPIPE.XML"
}
lin=$out/installed-linux
rm -rf "$lin" && mkdir -p "$lin/layout"
make_layout "$work/layout"
make_layout "$lin/layout"
tool() { DISPLAY= wine "$(winpath "$inst/vorn-layout-tool.exe")" "$@"; }
w() { printf 'C:\\vorn-test\\%s' "${1//\//\\}"; }

# Pack and unpack: the same template bytes after the round trip, on both sides and across.
tool pack "$(w pkg.7z)" "$(w layout/CABREL.XML)" "$(w layout/RELPAGDPIPE.XML)" "$(w layout/RELPAGD.RTM)" >/dev/null
"$linux_tool" pack "$lin/pkg.7z" "$lin/layout/CABREL.XML" "$lin/layout/RELPAGDPIPE.XML" "$lin/layout/RELPAGD.RTM" >/dev/null
tool unpack "$(w pkg.7z)" "$(w unpacked)" >/dev/null
tool unpack "$(winpath "$lin/pkg.7z")" "$(w from-linux)" >/dev/null
"$linux_tool" unpack "$work/pkg.7z" "$lin/from-windows" >/dev/null
for f in CABREL.XML RELPAGDPIPE.XML RELPAGD.RTM; do
    check "$f: Windows round trip equals the original" cmp -s "$work/layout/$f" "$work/unpacked/$f"
    check "$f: Linux package unpacked on Windows" cmp -s "$lin/layout/$f" "$work/from-linux/$f"
    check "$f: Windows package unpacked on Linux" cmp -s "$lin/layout/$f" "$lin/from-windows/$f"
done

# Dump: the same bytes.
tool template dump "$(w layout/RELPAGD.RTM)" >"$work/dump.txt"
"$linux_tool" template dump "$lin/layout/RELPAGD.RTM" >"$lin/dump.txt"
check "template dump equals Linux's" cmp -s "$work/dump.txt" "$lin/dump.txt"

# Render: the same page count and text.
tool render "$(w layout)" "$(w out.pdf)" --sample-records 3 >/dev/null
"$linux_tool" render "$lin/layout" "$lin/out.pdf" --sample-records 3 >/dev/null
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
check "rendered PDF has pages" test "$(pages "$work/out.pdf")" -ge 1
check "rendered page count equals Linux's ($(pages "$lin/out.pdf"))" \
    test "$(pages "$work/out.pdf")" = "$(pages "$lin/out.pdf")"
# The words in order; spacing follows the fonts' metrics, which may differ by a pixel.
words() { pdftotext "$1" - | tr -s '[:space:]' ' '; }
words "$work/out.pdf" >"$work/out.txt"
words "$lin/out.pdf" >"$lin/out.txt"
check "rendered text is not empty" grep -q '[^[:space:]]' "$work/out.txt"
check "rendered text equals Linux's" cmp -s "$work/out.txt" "$lin/out.txt"
fi

echo "-- the installed program's main window under Xvfb"
display=""
for n in $(seq 71 99); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$n ]] && break
        sleep 0.2
    done
    if [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        display=$n
        break
    fi
done
[[ -n $display ]] || die "Xvfb did not start"
export DISPLAY=:$display
# Wine's session started without a display for the console runs; a new one gets this one.
wineserver -k 2>/dev/null || true
wineserver -w
wine "$(winpath "$inst/VORN_Layout.exe")" >/dev/null 2>&1 &
disown $! # ended with the Wine session below, not reported as killed
expected="Editor de Layout Web - versão:  ($version)"
title=""
for _ in $(seq 120); do
    if id=$(xdotool search --name "^Editor de Layout Web - vers[^:]*:  \\(${version//./\\.}\\)\$" 2>/dev/null | head -n1) &&
        [[ -n $id ]]; then
        title=$(xdotool getwindowname "$id")
        break
    fi
    sleep 1
done
check "main window shows \"$expected\"" test "$title" = "$expected"
wineserver -k || true
kill "$xvfb_pid" 2>/dev/null || true
unset DISPLAY

echo "-- silent uninstall"
DISPLAY= wine "$(winpath "$inst/Desinstalar.exe")" /S
wineserver -w
for _ in $(seq 30); do
    [[ -e $inst ]] || break
    sleep 1
    wineserver -w
done
check "program folder removed" test ! -e "$inst"
check "Start menu shortcut removed" test ! -e "$shortcut"
check "apps list entry removed" bash -c "! DISPLAY= wine reg query '$key' >/dev/null 2>&1"
wineserver -k 2>/dev/null || true

((failures == 0)) || die "$failures check(s) of the installed program failed"
echo "installed program: all checks passed"
