#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the main panel on the built-in simulated sensor, as it
# opens on X screens of laptop sizes under a window manager (Xvfb and
# openbox), at 100 % and at 200 %, into docs/screens/: a look at what fits,
# and the pictures of the README.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh xvfb xauth x11-apps xdotool imagemagick fonts-dejavu-core openbox
program=${TARNOV_DERAR:-build/default/src/app/tarnov-derar}
mkdir -p docs/screens

shoot() {  # width height display scale name
  local width=$1 height=$2 display=$3 scale=$4 name=$5 config
  config=$(mktemp -d)
  Xvfb ":$display" -screen 0 "${width}x${height}x24" -nolisten tcp &
  local xvfb=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  local wm=$!
  # Settings of its own: a first start, whatever this machine remembers.
  XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" --simulate --reset-settings &
  local app=$!
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "TARNOV" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2  # the start-up exchanges with the simulated sensor
  xwd -root -silent | convert xwd:- "docs/screens/main-panel-$name.png"
  kill "$app" "$wm" "$xvfb"
  wait "$app" "$wm" "$xvfb" 2>/dev/null || true
  rm -rf "$config"
}

shoot 1366 768 91 1 1366x768
shoot 1280 720 92 1 1280x720
shoot 2560 1440 93 2 2560x1440-200
echo docs/screens/main-panel-{1366x768,1280x720,2560x1440-200}.png
