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
# The accessibility tests once more where assistive technology is active: a
# real X display (Xvfb) with the accessibility bus, so the announcements of
# changed texts, which the offscreen run skips, are heard too.
(
  cd "${BUILD_DIR:-build}"
  xvfb-run -a env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    dbus-run-session -- sh -c '
      dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null &&
      bin/test_uikit --gtest_filter="KitAccessible.*" --gtest_brief=1 &&
      bin/test_shell --gtest_filter="StatusAccessibility.*:WindowAccessibility.*" --gtest_brief=1'
)
scripts/test-sanitized.sh
