#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the main panel on the built-in simulated sensor, as it
# opens on X screens of laptop sizes (Xvfb, no window manager: the program
# leaves 40 px of the height to a desktop panel and a title bar), into
# docs/screens/: a look at what fits, and the pictures of the README.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh xvfb xauth x11-apps xdotool imagemagick fonts-dejavu-core
program=${TARNOV_DERAR:-build/default/src/app/tarnov-derar}
mkdir -p docs/screens

shoot() {  # width height display
  local width=$1 height=$2 display=$3 config
  config=$(mktemp -d)
  Xvfb ":$display" -screen 0 "${width}x${height}x24" -nolisten tcp &
  local xvfb=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  # Settings of its own: a first start, whatever this machine remembers.
  XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb "$program" --simulate --reset-settings &
  local app=$!
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "TARNOV" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2  # the start-up exchanges with the simulated sensor
  xwd -root -silent | convert xwd:- "docs/screens/main-panel-${width}x${height}.png"
  kill "$app" "$xvfb"
  wait "$app" "$xvfb" 2>/dev/null || true
  rm -rf "$config"
}

shoot 1366 768 91
shoot 1280 720 92
echo "docs/screens/main-panel-1366x768.png docs/screens/main-panel-1280x720.png"
