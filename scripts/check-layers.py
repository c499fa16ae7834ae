#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when an include of the program's own headers runs up the layers.

Each folder of src/, sim/ and cli/ is a layer and may include its own
headers and those of the layers ALLOWED names for it, nothing else. Prints
every include that breaks the table and exits 1; exits 0 when there is none.
"""
import pathlib
import re
import sys

PLATFORM = {"platform/analysis", "platform/io", "platform/files", "platform/ui", "platform/graph"}

# Who may include whom: the layers below each folder.
ALLOWED = {
    "model": set(),
    "platform/analysis": {"model"},
    "platform/io": {"model"},
    "platform/files": {"model"},
    "platform/ui": {"model"},
    "platform/graph": {"model", "platform/ui", "platform/files"},
    "link": {"model", "platform/io"},
    "files": {"model", "platform/io", "platform/files", "link"},
    "publish": {"model", "platform/io", "platform/files", "link", "files"},
    "display": {"model", "link", "files"} | PLATFORM,
    "calibration": {"model", "link"} | PLATFORM,
    "statistics": {"model"} | PLATFORM,
    "branding": {"model"} | PLATFORM,
    "app": {"model", "link", "files", "publish", "display", "calibration", "statistics", "branding", "sim"} | PLATFORM,
    "sim": {"model"},
    "cli": {"model", "platform/io", "platform/files", "link", "files", "publish"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The layer a header path or a source path (from the repository) lies in."""
    parts = pathlib.PurePosixPath(path).parts
    if parts and parts[0] == "src":
        parts = parts[1:]
    if not parts:
        return None
    if parts[0] == "platform" and len(parts) > 1:
        return "platform/" + parts[1]
    return parts[0] if parts[0] in ALLOWED else None


def broken_includes(root):
    for folder in ("src", "sim", "cli"):
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            relative = source.relative_to(root).as_posix()
            own = layer_of(relative)
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = layer_of(match.group(1))
                if target and target != own and target not in ALLOWED[own]:
                    yield f"{relative}:{number}: {own} includes {match.group(1)} of {target}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    broken = list(broken_includes(root))
    for line in broken:
        print(line)
    if broken:
        print(f"{len(broken)} includes run up the layers (see the table in {pathlib.Path(__file__).name})")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
