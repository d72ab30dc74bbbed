#!/usr/bin/env bash
# Sets up, builds and starts Pendrake.  Without a display it says so and
# starts the program on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the program and its data files: the tests, benchmarks and fuzz
# targets are built by scripts/test.sh.
scripts/setup.sh pendrake pendrake_data
BIN="${BUILD_DIR:-build}/bin/pendrake"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Kein Bildschirm gefunden (DISPLAY ist leer): Pendrake startet auf einem virtuellen Bildschirm (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BIN" "$@"
fi
exec "$BIN" "$@"
