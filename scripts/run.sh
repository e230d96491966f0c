#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target VORN_Layout vorn-layout-tool
exec build/release/src/app/VORN_Layout "$@"
