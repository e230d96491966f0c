#!/usr/bin/env bash
# Builds the Windows program, its installer and its tests (scripts/build-windows.sh), then
# runs, under Wine:
#   1. every test program, one CTest entry each, on Qt's offscreen platform, corpus included;
#   2. the installed program (scripts/windows/test-installed.sh): a silent install into a fresh
#      prefix, the installed companion against the Linux build's results, the main window under
#      Xvfb, the uninstall.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/windows/common.sh
source scripts/windows/wine.sh

# Whole test programs that cannot hold under Wine, with the reason.
declare -A programs_left_out=(
    [translation_tests]="checks that the catalogues are current by running Linux's lupdate on the sources; the Linux run covers it, and the catalogues are the same files"
)
# Single cases that cannot hold under Wine (GoogleTest names), with the reason.
declare -A cases_left_out=(
    ['BothStorageKinds/LoadRelTest.DatasetNameIsUsedAsStored/*']="writes Clientes.xml and CLIENTES.XML side by side to show which one is read; on Windows they are one file"
    [PackageExtract.AStoredLinkIsWrittenAsAPlainFile]="needs a symbolic link; QFile::link makes a Windows shortcut (.lnk), an ordinary file"
    [PackageExtract.ALinkedFolderInTheTargetIsNotEntered]="needs a linked folder; QFile::link makes a Windows shortcut (.lnk), an ordinary file"
    [PackageLibraryLoad.LibrariesOfAnotherInterfaceLayoutAreRefusedByName]="the interface-layout check guards against Linux builds of 7-Zip with virtual destructors; Windows' 7z.dll has one layout, so Windows does not check"
    [PackageLibraryLoad.AMissingLibraryRaisesFromExtractButCompressReturnsFalse]="needs the bare name 7z.dll to be unknown to the system's search; on Windows that search is how the program finds it, and the test run puts 7z.dll on the path"
)

bash scripts/build-windows.sh --with-tests
prefix=$(bash scripts/windows/deps.sh --check) || die "the cross dependencies are missing"
out=$root/build/windows
build=$out/build

new_wine_prefix "$out/wine-tests"
# Qt's and MinGW's DLLs and 7z.dll are found through the search path, as beside the program.
dll_path=("$prefix/bin" "$prefix/7zip" /usr/lib/gcc/$MINGW/*-posix /usr/$MINGW/lib)
WINEPATH=$(for d in "${dll_path[@]}"; do printf '%s;' "$(winpath "$d")"; done)
export WINEPATH
# Wine hands QT_* variables to Windows programs only under a WINE prefix. Off screen, Qt reads
# fonts from one folder: the prefix's, with the stand-in fonts.
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_QPA_FONTDIR='C:\windows\Fonts'

echo "== Test programs under Wine"
for name in "${!programs_left_out[@]}"; do
    echo "left out: $name — ${programs_left_out[$name]}"
done
filter=""
for name in "${!cases_left_out[@]}"; do
    echo "left out: $name — ${cases_left_out[$name]}"
    filter+="${filter:+:}$name"
done
[[ -n $filter ]] && export GTEST_FILTER="-$filter"
exclude=$(IFS='|'; echo "^(${!programs_left_out[*]})\$")

log=$out/ctest.log
status=0
start=$SECONDS
xvfb-run -a ctest --test-dir "$build" -j"$jobs" --timeout 1200 -V -E "$exclude" >"$log" 2>&1 || status=$?
echo "ctest under Wine: $((SECONDS - start)) s, full output in $log"
# Cases a test program skipped by itself (a tool missing on Windows, say) are counted by
# their reason.
grep -A1 -E '^[0-9]+: .*: Skipped$' "$log" | grep -v -E 'Skipped$|^--$' | sed 's/^[0-9]*: //' |
    sort | uniq -c | sed 's/^ *\([0-9]*\) /skipped: \1 case(s): /' || true
grep -E '^[0-9]+: \[  FAILED  \] [A-Za-z]' "$log" | sed 's/^[0-9]*: /failed: /' | sort -u || true
sed -n '/tests passed/,$p' "$log"
wineserver -k 2>/dev/null || true
((status == 0)) || die "test programs failed under Wine"

echo "== The installed program under Wine"
bash scripts/windows/test-installed.sh
