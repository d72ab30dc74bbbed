#!/usr/bin/env bash
# Optional: what the program rows of bench/bench_bigscript need beyond the
# normal setup (scripts/setup.sh): a window manager for the virtual display
# and xdotool to type into the real program through the X server.
set -euo pipefail
PACKAGES=(xvfb xdotool openbox)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
