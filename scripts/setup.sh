#!/usr/bin/env bash
# Installs the Debian packages Pendrake needs (only those missing), then
# configures and builds the targets named, or everything (program, tests,
# benchmarks) when none is named.  Used by run.sh (the program and its data
# only) and test.sh (everything).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqscintilla2-qt6-dev qt6-translations-l10n qt6-qpa-plugins
  libcurl4-openssl-dev libx11-dev libgl-dev
  libgtest-dev libbenchmark-dev python3-pyftpdlib
  fonts-liberation xvfb xauth
  xdotool  # keys typed through a bare X server into the running program (tests/shell/test_Executable.cpp)
  dbus at-spi2-core  # the accessibility bus for the screen-reader tests (scripts/test.sh)
  xdg-utils  # the desktop opener: documents, folders and links of the tools and links menus
  poppler-utils
  clang libclang-rt-14-dev llvm  # the sanitizer build and the fuzz targets (scripts/test-sanitized.sh)
)

scripts/install-packages.sh "${PACKAGES[@]}"

BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
if (($#)); then
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target "$@"
else
  cmake --build "$BUILD_DIR" -j"$(nproc)"
fi
