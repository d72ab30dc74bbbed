#!/usr/bin/env bash
# Optional: what the program rows of bench/bench_bigscript need beyond the
# normal setup (scripts/setup.sh): a window manager for the virtual display
# and xdotool to type into the real program through the X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh xvfb xdotool openbox
