#!/usr/bin/env bash
# The sanitizer build: every library, test and the fuzz targets built with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer (the first report
# ends the program) into build-san/; then every test runs there and every
# fuzz target runs for a few seconds (FUZZ_SECONDS, default 10).  Called by
# scripts/test.sh; fails when a test fails or a sanitizer reports.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${SAN_BUILD_DIR:-build-san}"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
  -DPENDRAKE_SANITIZE=ON -DPENDRAKE_FUZZ=ON -DPENDRAKE_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" --timeout 900)

SAN_BUILD_DIR="$BUILD_DIR" scripts/fuzz.sh --seconds "${FUZZ_SECONDS:-10}" --jobs "$(nproc)"
