#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, cross-built on Linux and run under wine (preset
# windows): the core's unit tests and the tests of the Windows code, each
# test program as one wine process with a time limit, and tarnovctl.exe
# against the Linux simulator over tcp://. The Windows libraries come unpacked from ../shared/toolchains into
# ~/.cache, where the preset looks for them.
set -euo pipefail
cd "$(dirname "$0")/.."

toolchain_archive="${TARNOV_WINDOWS_TOOLCHAIN:-$(pwd)/../shared/toolchains/windows-x86_64-qt6.4.2.tar.xz}"
toolchain_dir="$HOME/.cache/tarnov-windows-qt6.4.2"
gcc_runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! [ -x /usr/lib/wine/wine64 ]; then
  apt-get install -y --no-install-recommends g++-mingw-w64-x86-64-posix wine64 ninja-build pkgconf googletest
fi
if ! [ -f "$toolchain_dir/qt6-mingw/mingw-w64-x86_64.cmake" ]; then
  mkdir -p "$toolchain_dir"
  tar -C "$toolchain_dir" -xJf "$toolchain_archive"
fi

cmake --preset windows
cmake --build --preset windows -j"${TARNOV_JOBS:-$(nproc)}"

winpath() { printf 'Z:%s' "$1" | sed 's|/|\\|g'; }
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-tarnov}" WINEDEBUG=-all
# The runtime DLLs the mingw compiler links against (libstdc++, libssp, ...).
export WINEPATH="$(winpath "$gcc_runtime");$(winpath "$toolchain_dir/qt6-mingw/bin");$(winpath "$toolchain_dir/mosquitto-mingw/bin");$(winpath "$toolchain_dir/openssl-mingw/bin")"
unset DISPLAY
# wine's first start in a fresh prefix sets the prefix up: not part of the limit.
timeout 300 /usr/lib/wine/wine64 cmd /c exit 0 || true
timeout 300 /usr/lib/wine/wine64 build/windows/tests/core/core_tests.exe --gtest_brief=1
timeout 300 /usr/lib/wine/wine64 build/windows/tests/core/windows_wait_tests.exe --gtest_brief=1

# tarnovctl.exe tells the simulated sensor what Linux's tarnovctl tells
# (wine's serial ports deliver nothing back: the simulator serves on TCP).
linux=build/default
if ! [ -x "$linux/cli/tarnovctl" ]; then
  cmake --preset default
  cmake --build build/default -j"${TARNOV_JOBS:-$(nproc)}" --target tarnovctl tarnov-sensor-sim
fi
port=$((40000 + RANDOM % 20000))
coproc simulator { exec "$linux/sim/tarnov-sensor-sim" --tcp "$port"; }
read -r address <&"${simulator[0]}"  # its first line, once it listens
expected=$(timeout 60 "$linux/cli/tarnovctl" info --port "$address")
actual=$(timeout 120 /usr/lib/wine/wine64 build/windows/cli/tarnovctl.exe info --port "$address" | tr -d '\r')
kill "$simulator_PID"
if [ "$actual" != "$expected" ]; then
  echo "tarnovctl.exe info differs from Linux's:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi

# The file tests' troubled folders, as Linux file systems behind wine's Z:
# drive: a 64 KiB tmpfs that a save fills, and a read-only one; each holds
# old.txt. Mounting needs root.
places=$(mktemp -d)
cleanup() { umount "$places/full" "$places/readonly" 2>/dev/null || true; rm -rf "$places"; }
trap cleanup EXIT
mkdir "$places/full" "$places/readonly"
mount -t tmpfs -o size=64k tmpfs "$places/full"
mount -t tmpfs -o size=64k tmpfs "$places/readonly"
echo "old bytes" | tee "$places/full/old.txt" > "$places/readonly/old.txt"
mount -o remount,ro "$places/readonly"
TARNOV_FULL_FOLDER="$places/full" TARNOV_READONLY_FOLDER="$places/readonly" \
  timeout 300 /usr/lib/wine/wine64 build/windows/tests/core/windows_file_tests.exe --gtest_brief=1
