#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, unpacks it into a scratch root and checks what a
# user gets: the files in their places, dependencies derived from the
# libraries, a valid desktop entry and AppStream metadata, the copyright file
# and changelog Debian Policy asks for, hardened and stripped binaries, no
# lintian error or warning, and an installed program that starts headless on
# its simulated sensor and reads it; the README installs the file made.
#   scripts/package-test.sh             the default build (built first)
#   scripts/package-test.sh BUILD_DIR   a build directory configured already
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "package-test: $*" >&2; exit 1; }

build="${1:-}"
if [ -z "$build" ]; then
  scripts/build.sh default
  build=build/default
else
  scripts/install-deps.sh  # lintian and appstreamcli, when missing
  cmake --build "$build" -j "$(nproc)"
fi

rm -f "$build"/tarnov-derar_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/tarnov-derar_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || fail "cpack made no package"
# The README's install commands name the file the build makes.
readme_debs="$(sed -n '/^<!-- commands: install -->$/,/^```$/p' README.md |
               grep -o 'tarnov-derar_[^ ]*\.deb' | sort -u)"
[ "$readme_debs" = "$(basename "$deb")" ] ||
  fail "README.md installs \"$readme_debs\", the build makes $(basename "$deb")"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

for f in usr/bin/tarnov-derar usr/bin/tarnov-sensor-sim \
         usr/share/applications/tarnov-derar.desktop \
         usr/share/icons/hicolor/scalable/apps/tarnov-derar.svg \
         usr/share/man/man1/tarnov-derar.1.gz usr/share/man/man1/tarnov-sensor-sim.1.gz \
         usr/share/metainfo/io.github.tarnov.derar.metainfo.xml \
         usr/share/doc/tarnov-derar/copyright usr/share/doc/tarnov-derar/changelog.gz; do
  [ -f "$root/$f" ] || fail "$f is missing from the package"
done
if [ -f "$root/usr/bin/tarnovctl" ]; then
  [ -f "$root/usr/share/man/man1/tarnovctl.1.gz" ] || fail "tarnovctl has no manual page"
fi
for size in 16 22 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/tarnov-derar.png"
  [[ "$(file -b "$png")" == "PNG image data, $size x $size,"* ]] || fail "no $size pixel icon"
done

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6serialport6 libqt6svg6 libqcustomplot; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

desktop-file-validate "$root/usr/share/applications/tarnov-derar.desktop"
# The metadata as installed, with the desktop entry it names.
appstreamcli validate-tree --no-net "$root" || fail "the AppStream metadata is not valid"

# The changelog's newest entry is this package's version.
version="$(dpkg-deb -f "$deb" Version)"
changelog_version="$(dpkg-parsechangelog -l "$root/usr/share/doc/tarnov-derar/changelog.gz" -S Version)"
[ "$changelog_version" = "$version" ] ||
  fail "the changelog's newest entry is $changelog_version, the package $version"

# No lintian error or warning; of its informational tags, none that says a
# binary was built without Debian's hardening flags or left unstripped.
lintian_out="$(lintian --fail-on error,warning --display-info --show-overrides "$deb")" ||
  fail "lintian: $lintian_out"
# (Overridden tags show as "O:".)
if grep -E '^[EWI]: .*(hardening-|binary-has-unneeded-section|unstripped-binary)' <<<"$lintian_out"; then
  fail "a binary is not hardened or stripped as Debian builds it"
fi

# The firmware text of the built-in simulated sensor: the program opened the
# simulator's port, checked the line and read the sensor.
expected="TARNOV-SIM firmware 2.40 - simulated line sensor"
status="$(QT_QPA_PLATFORM=offscreen timeout 60 "$root/usr/bin/tarnov-derar" --simulate --exit-after-start)" ||
  fail "the installed tarnov-derar did not start and end (exit $?)"
[ "$status" = "$expected" ] || fail "the installed tarnov-derar showed \"$status\", not \"$expected\""

echo "package-test: $(basename "$deb") installs and runs; Depends: $depends"
