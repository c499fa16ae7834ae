#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, cross-built on Linux and run under wine (preset
# windows): the core's unit tests and the tests of the Windows code, each
# test program as one wine process with a time limit; the program itself
# through start-up and run mode; tarnovctl.exe against the Linux simulator
# over tcp:// and to a local Mosquitto, its answers compared with Linux's
# tarnovctl; the installer, installed and uninstalled silently. The Windows libraries come unpacked from ../shared/toolchains
# into ~/.cache, where the preset looks for them. Each step's time is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

toolchain_archive="${TARNOV_WINDOWS_TOOLCHAIN:-$(pwd)/../shared/toolchains/windows-x86_64-qt6.4.2.tar.xz}"
toolchain_dir="$HOME/.cache/tarnov-windows-qt6.4.2"
gcc_runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
jobs="${TARNOV_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"  # the cross build is heavy on memory
wine=/usr/lib/wine/wine64
linux=build/default

step_started=$SECONDS
step() {
  echo "windows-test: $1 ($((SECONDS - step_started)) s since the last step)"
  step_started=$SECONDS
}
fail() { echo "windows-test: $*" >&2; exit 1; }

# The file tests mount their troubled folders at the end: found out now, not after the build.
[ "$(id -u)" -eq 0 ] || fail "run it as root: the file tests mount a full and a read-only folder"
# The Linux build (its tarnovctl, simulator and Mosquitto take part), the
# host tools of the cross build, and the Debian copyright files the
# installer carries as the licences (packaging/windows/CMakeLists.txt).
scripts/install-deps.sh
scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-common wine64 ninja-build pkgconf googletest nsis \
  qt6-base-dev-tools xz-utils libqt6core6 libqt6serialport6 libqt6svg6 libqcustomplot2.1 libmosquitto1 libssl3
if ! [ -f "$toolchain_dir/qt6-mingw/mingw-w64-x86_64.cmake" ]; then
  [ -f "$toolchain_archive" ] || fail "no Windows libraries at $toolchain_archive (a clone beside ../shared/toolchains, or TARNOV_WINDOWS_TOOLCHAIN)"
  # Unpacked aside and moved in whole, so that a cut-off unpack is never taken for the libraries.
  rm -rf "$toolchain_dir.part"
  mkdir -p "$toolchain_dir.part"
  tar -C "$toolchain_dir.part" -xJf "$toolchain_archive"
  rm -rf "$toolchain_dir"
  mv "$toolchain_dir.part" "$toolchain_dir"
fi

cmake --preset windows
nice -n 5 cmake --build --preset windows -j"$jobs"
if ! [ -x "$linux/cli/tarnovctl" ] || ! [ -x "$linux/sim/tarnov-sensor-sim" ]; then
  cmake --preset default
  cmake --build "$linux" -j"$jobs" --target tarnovctl tarnov-sensor-sim
fi
step "built"

winpath() { printf 'Z:%s' "$1" | sed 's|/|\\|g'; }
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-tarnov}" WINEDEBUG=-all
# Without wine's menu builder: the installer's Start menu entry would become
# an entry of this machine's own desktop menu, and stay after the uninstall.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
# The runtime DLLs the mingw compiler links against (libstdc++, libssp, ...).
export WINEPATH="$(winpath "$gcc_runtime");$(winpath "$toolchain_dir/qt6-mingw/bin");$(winpath "$toolchain_dir/mosquitto-mingw/bin");$(winpath "$toolchain_dir/openssl-mingw/bin")"
# wine hands on no variable named QT_*: WINEQT_* become them.
export WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/dejavu
unset DISPLAY
# wine's first start in a fresh prefix sets the prefix up: not part of the limit.
timeout 300 "$wine" cmd /c exit 0 || true
step "wine prefix ready"

scratch=$(mktemp -d)
cleanup_steps=()
cleanup() { for ((i = ${#cleanup_steps[@]} - 1; i >= 0; i--)); do eval "${cleanup_steps[i]}" || true; done; rm -rf "$scratch"; }
trap cleanup EXIT
# Stopped from outside (a CI time limit, Ctrl+C): cleaned up as well, which
# bash does on EXIT only once the signal makes it exit rather than die.
trap 'exit 130' INT
trap 'exit 143' TERM

timeout 300 "$wine" build/windows/tests/core/core_tests.exe --gtest_brief=1
timeout 300 "$wine" build/windows/tests/core/windows_wait_tests.exe --gtest_brief=1
step "core and wait tests"

# The Linux simulator as a network serial server on sim_port, afresh for
# each run, so that each run's measurements are the same: the simulator's
# scene moves on with every measurement it answers. Its stderr (the overlap
# count) goes to $scratch/simulator.err.
sim_port=$((40000 + RANDOM % 20000))
address="tcp://127.0.0.1:$sim_port"
sim_pid=
start_simulator() {
  coproc simulator { exec "$linux/sim/tarnov-sensor-sim" --tcp "$sim_port" "$@" 2>"$scratch/simulator.err"; }
  sim_pid=$simulator_PID
  local first
  read -r first <&"${simulator[0]}"  # its first line, once it listens
  [ "$first" = "$address" ] || fail "the simulator serves on '$first', not $address"
}
stop_simulator() {
  kill "$sim_pid"
  wait "$sim_pid" || true
  sim_pid=
}
cleanup_steps+=('[ -z "$sim_pid" ] || kill "$sim_pid"')

root=$(pwd)
tarnovctl() {  # side ARGS...: Linux's or Windows' tarnovctl, in $scratch/side
  local side=$1
  shift
  mkdir -p "$scratch/$side"
  if [ "$side" = linux ]; then
    (cd "$scratch/$side" && timeout 120 "$root/$linux/cli/tarnovctl" "$@")
  else
    (cd "$scratch/$side" && timeout 120 "$wine" "$root/build/windows/cli/tarnovctl.exe" "$@")
  fi
}
# The same command on Linux and on Windows, each on a fresh simulator; the
# status, stdout and stderr go to $scratch/SIDE/{status,out,err}.
both_ways() {
  local side
  for side in linux windows; do
    start_simulator
    local status=0
    mkdir -p "$scratch/$side"
    tarnovctl "$side" "$@" >"$scratch/$side/out" 2>"$scratch/$side/err" || status=$?
    echo "$status" >"$scratch/$side/status"
    stop_simulator
  done
}
same() {  # WHAT FILTER FILE: Linux's and Windows' FILE alike once FILTER took the times out
  local what=$1 filter=$2 file=$3
  diff <(eval "$filter" <"$scratch/linux/$file") <(eval "$filter" <"$scratch/windows/$file") >&2 ||
    fail "tarnovctl.exe $what differs from Linux's tarnovctl (< Linux, > Windows)"
  cmp -s "$scratch/linux/status" "$scratch/windows/status" || fail "tarnovctl.exe $what ended otherwise than Linux's"
}

# tarnovctl.exe says what Linux's tarnovctl says (wine's serial ports
# deliver nothing back: the simulator serves on TCP). The console's line
# ends aside, standard output and files are byte for byte the same.
crlf_to_lf="tr -d '\r'"
both_ways info --port "$address"
same info "$crlf_to_lf" out
both_ways get --port "$address" --from eeprom --out parameters.txt
same "get --out FILE" cat parameters.txt
both_ways get --port "$address" --from eeprom --out -
same "get --out -" cat out
cmp "$scratch/windows/parameters.txt" "$scratch/windows/out" || fail "tarnovctl.exe get --out - is not the file's bytes"
# A changed target value, sent and read back (one simulator: RAM keeps it).
sed '9s/^  800\r$/  810\r/' "$scratch/windows/parameters.txt" >"$scratch/windows/changed.txt"
! cmp -s "$scratch/windows/parameters.txt" "$scratch/windows/changed.txt" || fail "line 9 of the parameter file is not tVal 800"
start_simulator
tarnovctl windows send --port "$address" --to ram --verify changed.txt
tarnovctl windows get --port "$address" --from ram --out ram.txt
stop_simulator
cmp "$scratch/windows/changed.txt" "$scratch/windows/ram.txt" || fail "the set tarnovctl.exe sent did not come back"
both_ways measure --port "$address" --count 100
same "measure --count 100" "grep -v '^# started:' | sed -E 's/^[^,#]*,[^,]*,//'" out
same "measure --count 100's statistics" "$crlf_to_lf | grep -v 'measurements in'" err
[ "$(grep -vc '^#' "$scratch/windows/out")" = 101 ] || fail "tarnovctl.exe measure --count 100 wrote no 100 lines"
step "tarnovctl.exe info, get, send --verify, measure"

# measure --mqtt to a local Mosquitto, each message seen by Linux's tarnovctl watch.
mqtt_port=$((40000 + RANDOM % 20000))
printf 'listener %s 127.0.0.1\nallow_anonymous true\n' "$mqtt_port" >"$scratch/mosquitto.conf"
mosquitto -c "$scratch/mosquitto.conf" >"$scratch/mosquitto.log" 2>&1 &
broker=$!
cleanup_steps+=("kill $broker")
broker_url="mqtt://127.0.0.1:$mqtt_port/tarnov"
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$mqtt_port") 2>/dev/null && break; sleep 0.1; done
tarnovctl linux watch --mqtt "$broker_url" --count 100 >"$scratch/watched.csv" 2>"$scratch/watch.err" &
watcher=$!
cleanup_steps+=('kill "$watcher" 2>/dev/null')
# Measuring starts once the watcher has subscribed: measurements are not retained.
for _ in $(seq 300); do grep -q 'mqtt: subscribed' "$scratch/watch.err" && break; sleep 0.1; done
start_simulator
tarnovctl windows measure --port "$address" --count 100 --mqtt "$broker_url" --sensor-id windows \
  --csv measured.csv 2>"$scratch/mqtt.err" || { cat "$scratch/mqtt.err" >&2; fail "tarnovctl.exe measure --mqtt failed"; }
stop_simulator
wait "$watcher" || fail "tarnovctl watch did not see 100 measurements of tarnovctl.exe"
grep -q 'mqtt: published 100, delivered 100, dropped 0, undelivered 0' "$scratch/mqtt.err" ||
  fail "tarnovctl.exe did not deliver every message: $(grep mqtt: "$scratch/mqtt.err")"
# The values published are the values measured.
[ "$(grep -c '^windows,' "$scratch/watched.csv")" = 100 ] || fail "tarnovctl watch printed no 100 lines of tarnovctl.exe"
diff <(grep -v '^#' "$scratch/windows/measured.csv" | tail -n +2 | cut -d, -f3-) \
     <(grep '^windows,' "$scratch/watched.csv" | cut -d, -f4-) >&2 ||
  fail "what tarnovctl watch saw is not what tarnovctl.exe measured"
step "tarnovctl.exe measure --mqtt"

# The program itself: start-up on the built-in simulated sensor (on a
# loopback TCP port there) and on the Linux simulator, then run mode on
# each through windows_program_tests.
for ports in --simulate "--port $address"; do
  start_simulator
  shown=$(timeout 120 "$wine" build/windows/src/app/tarnov-derar.exe $ports --reset-settings --exit-after-start | tr -d '\r') ||
    fail "tarnov-derar.exe $ports could not start"
  stop_simulator
  [ "$shown" = "TARNOV-SIM firmware 2.40 - simulated line sensor" ] || fail "tarnov-derar.exe $ports showed '$shown'"
done
start_simulator --half-duplex
TARNOV_SIM_ADDRESS="$address" timeout 300 "$wine" build/windows/tests/core/windows_program_tests.exe --gtest_brief=1
stop_simulator
grep -qx 'overlaps: 0' "$scratch/simulator.err" || fail "the program sent into an answer: $(cat "$scratch/simulator.err")"
step "tarnov-derar.exe start-up and run mode"

# The installer (CPack's NSIS generator), installed silently into a fresh
# folder: the files CPack staged, an uninstaller and a Start menu entry;
# the installed programs run on what the installer brought (no WINEPATH,
# the Windows platform plugin through qt.conf); then uninstalled silently,
# and all of it gone.
rm -f build/windows/tarnov-derar-*-windows-x86_64.exe
(cd build/windows && cpack -G NSIS)
installer=$(echo build/windows/tarnov-derar-*-windows-x86_64.exe)
staged=$(echo build/windows/_CPack_Packages/win64/NSIS/tarnov-derar-*-windows-x86_64)
echo "windows-test: $installer: $(stat -c %s "$installer") bytes"
install_folder="$WINEPREFIX/drive_c/TARNOV-Derar-check"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
cleanup_steps+=("rm -rf '$install_folder'")
timeout 300 "$wine" "$installer" /S '/D=C:\TARNOV-Derar-check'
(cd "$staged" && find . -type f | sort) >"$scratch/staged.txt"
echo ./Uninstall.exe >>"$scratch/staged.txt"
(cd "$install_folder" && find . -type f | sort) >"$scratch/installed.txt"
diff <(sort "$scratch/staged.txt") "$scratch/installed.txt" >&2 || fail "the installer did not install what CPack staged"
sed 's|^\./|windows-test:   |' "$scratch/installed.txt"
for file in tarnov-derar.exe tarnovctl.exe qt.conf tarnov-derar.ico plugins/platforms/qwindows.dll libssp-0.dll \
            libmosquitto.dll libssl-3-x64.dll licences/Qt.txt licences/QCustomPlot.txt licences/libmosquitto.txt \
            licences/OpenSSL.txt licences/GCC-runtime.txt licences/mingw-w64-winpthreads.txt; do
  [ -f "$install_folder/$file" ] || fail "the installer brought no $file"
done
ls "$start_menu"/TARNOV-Derar*/TARNOV-Derar.lnk >/dev/null || fail "the installer made no Start menu entry"
# An icon resource keeps each image of the .ico as it is.
python3 -c 'import sys; sys.exit(open(sys.argv[2], "rb").read() not in open(sys.argv[1], "rb").read())' \
  "$install_folder/tarnov-derar.exe" build/windows/packaging/windows/icons/256.png || fail "tarnov-derar.exe carries no icon"
installed() { env -u WINEPATH -u WINEQT_QPA_PLATFORM -u WINEQT_QPA_FONTDIR timeout 120 "$wine" "$@"; }
shown=$(installed 'C:\TARNOV-Derar-check\tarnov-derar.exe' --simulate --reset-settings --exit-after-start | tr -d '\r')
[ "$shown" = "TARNOV-SIM firmware 2.40 - simulated line sensor" ] || fail "the installed tarnov-derar.exe showed '$shown'"
start_simulator
installed 'C:\TARNOV-Derar-check\tarnovctl.exe' info --port "$address" >/dev/null || fail "the installed tarnovctl.exe failed"
stop_simulator
timeout 120 "$wine" 'C:\TARNOV-Derar-check\Uninstall.exe' /S
# The uninstaller runs on from a copy of itself and ends later.
for _ in $(seq 600); do [ -e "$install_folder" ] || break; sleep 0.1; done
[ ! -e "$install_folder" ] || fail "the uninstaller left $(cd "$install_folder" && find . | head -5)"
! ls -d "$start_menu"/TARNOV-Derar* 2>/dev/null || fail "the uninstaller left the Start menu entry"
host_menu="${XDG_DATA_HOME:-$HOME/.local/share}/applications/wine/Programs"
! ls -d "$host_menu"/TARNOV-Derar* 2>/dev/null || fail "the installer put an entry into this machine's menu: $host_menu"
step "installer"

# The file tests' troubled folders, as Linux file systems behind wine's Z:
# drive: a 64 KiB tmpfs that a save fills, and a read-only one; each holds
# old.txt. Mounting needs root.
places="$scratch/places"
mkdir -p "$places/full" "$places/readonly"
cleanup_steps+=("umount '$places/full' '$places/readonly'")
mount -t tmpfs -o size=64k tmpfs "$places/full"
mount -t tmpfs -o size=64k tmpfs "$places/readonly"
echo "old bytes" | tee "$places/full/old.txt" > "$places/readonly/old.txt"
mount -o remount,ro "$places/readonly"
TARNOV_FULL_FOLDER="$places/full" TARNOV_READONLY_FOLDER="$places/readonly" \
  timeout 300 "$wine" build/windows/tests/core/windows_file_tests.exe --gtest_brief=1
step "file tests"
