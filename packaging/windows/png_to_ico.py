#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""png_to_ico.py OUT.ico IN.png...: a Windows icon holding each PNG as it is.

Windows Vista and later read PNG images inside an .ico, so the icon's
bitmaps are the ones rendered from the one drawing, without an image library.
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, name):
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        sys.exit(f"png_to_ico: {name} is no PNG")
    return struct.unpack(">II", data[16:24])


def main(out, pngs):
    images = [open(name, "rb").read() for name in pngs]
    header = struct.pack("<HHH", 0, 1, len(images))  # reserved, type 1 = icon, count
    offset = len(header) + 16 * len(images)
    entries = b""
    for name, data in zip(pngs, images):
        width, height = png_size(data, name)
        if width > 256 or height > 256:
            sys.exit(f"png_to_ico: {name} is larger than 256 pixels")
        # 0 stands for 256; no palette; 1 plane; 32 bits a pixel.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as ico:
        ico.write(header + entries + b"".join(images))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: png_to_ico.py OUT.ico IN.png...")
    main(sys.argv[1], sys.argv[2:])
