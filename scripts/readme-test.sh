#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's first commands word for word, as a new user would: the
# quick start, then the Running section's and the simulator's commands on
# the build directory the quick start made, once under a display (Xvfb) and
# once without one. The README marks each block with <!-- commands: NAME -->.
# A command that opens the window gets --exit-after-start, which ends it
# once the port set-up is done; scripts/test.sh, the quick start's other
# command, is CI's own first step.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "readme-test: $*" >&2; exit 1; }

# The commands of one marked block, one a line, without their comments.
block() {
  awk -v name="$1" '
    $0 == "<!-- commands: " name " -->" { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { sub(/[ \t]+#.*$/, ""); if ($0 != "") print }' README.md
}

readarray -t quick_start < <(block quick-start)
readarray -t running < <(block running)
readarray -t simulator < <(block simulator)
[ ${#quick_start[@]} -gt 0 ] && [ ${#running[@]} -gt 0 ] && [ ${#simulator[@]} -eq 2 ] ||
  fail "README.md lacks a marked block of commands"

# How a command runs: the words put before it.
without_display="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
with_display="env -u QT_QPA_PLATFORM xvfb-run -a"
offscreen="env QT_QPA_PLATFORM=offscreen"  # what the README says for no display

# Runs one command line; "port": start-up needs a port this machine may lack,
# so only a crash fails (the program ends with status 1 without a port).
check() {
  local how="$1" expect="$2" line="$3"
  local out status=0
  out="$(timeout 900 $how bash -c "$line --exit-after-start" </dev/null)" || status=$?
  case "$expect" in
    sensor) [ "$status" -eq 0 ] && [ -n "$out" ] ||
              fail "$how: '$line' ended with status $status, printing \"$out\"" ;;
    port) [ "$status" -le 1 ] || fail "$how: '$line' ended with status $status" ;;
  esac
  echo "readme-test: $how: $line: status $status${out:+, \"$out\"}"
}

# Each command of the Running section: the simulated sensor answers; the
# machine's own ports may not be there.
check_running() {
  local how="$1" line
  for line in "${running[@]}"; do
    if [[ "$line" == *--simulate* ]]; then check "$how" sensor "$line"; else check "$how" port "$line"; fi
  done
}

# The simulator on its own pty, and the program on the device it printed.
check_simulator() {
  local how="$1" log device="" pid
  log="$(mktemp)"
  bash -c "exec ${simulator[0]}" >"$log" </dev/null &
  pid=$!
  for _ in $(seq 300); do
    device="$(head -n 1 "$log")"
    [ -n "$device" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$device" ] || { kill "$pid" 2>/dev/null; fail "'${simulator[0]}' printed no device"; }
  check "$how" sensor "${simulator[1]//\/dev\/pts\/5/$device}"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -f "$log"
}

for line in "${quick_start[@]}"; do
  [ "$line" = scripts/test.sh ] && continue
  check "$without_display" sensor "$line"
  check "$with_display" sensor "$line"
done
[ -x build/run/cli/tarnovctl ] || fail "the quick start built no tarnovctl"

for how in "$with_display" "$offscreen"; do
  check_running "$how"
  check_simulator "$how"
done
echo "readme-test: the README's commands run as written"
