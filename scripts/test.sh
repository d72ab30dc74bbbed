#!/usr/bin/env bash
# Checks the floors of src/, tests/ and the CMake links
# (scripts/check-floors), sets up, builds and runs every test, then the same
# tests and the fuzz targets in the sanitizer build
# (scripts/test-sanitized.sh).  Fails when an include or a link reaches
# above its floor, any test fails or a sanitizer reports.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-floors
scripts/setup.sh
(
  export QT_QPA_PLATFORM=offscreen
  cd "${BUILD_DIR:-build}"
  ctest --output-on-failure -j"$(nproc)" --timeout 600
)
scripts/test-sanitized.sh
