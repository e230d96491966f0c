#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j"$jobs" --timeout 600

# The code that drives the 7z plug-in, once more under ASan and UBSan.
if [[ -d src/package ]]; then
    cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=address,undefined \
        -DVORN_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build build/asan -j"$jobs" --target package_tests
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 build/asan/tests/package/package_tests
fi

# The whole tree with Clang as the fuzzing recipe builds it, the libFuzzer targets included (build only).
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DVORN_BUILD_FUZZERS=ON -DVORN_BUILD_TESTS=OFF \
    -DVORN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j"$jobs"
