#!/usr/bin/env python3
"""Packs the program's PNG icons into packaging/windows/VORN_Layout.ico.

    vorn-render-screens --icons packaging/linux/com.vorn.EditorLayoutWeb.svg /tmp/icons
    packaging/windows/make-icon.py /tmp/icons packaging/windows/VORN_Layout.ico

The entries hold the PNG data as is (Windows Vista and later read them)."""
import struct
import sys
from pathlib import Path

SIZES = (16, 24, 32, 48, 64, 128, 256)


def main(icons: Path, output: Path) -> None:
    images = [(size, (icons / str(size) / "com.vorn.EditorLayoutWeb.png").read_bytes()) for size in SIZES]
    offset = 6 + 16 * len(images)
    header = struct.pack("<HHH", 0, 1, len(images))
    entries = b""
    for size, data in images:
        side = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    output.write_bytes(header + entries + b"".join(data for _, data in images))


if __name__ == "__main__":
    main(Path(sys.argv[1]), Path(sys.argv[2]))
