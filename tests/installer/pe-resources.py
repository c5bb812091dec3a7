#!/usr/bin/env python3
"""Prints resources of a Windows program, as Explorer reads them, without Windows.

usage: pe-resources.py version FILE   the version strings, one "Key=Value" a line
       pe-resources.py icons FILE     icon group 1, one "width height bits" a line
"""

import struct
import sys

RT_GROUP_ICON = 14
RT_VERSION = 16


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not a Windows program")
        pe, = struct.unpack_from("<I", data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic, = struct.unpack_from("<H", data, optional)
        directories = optional + (112 if magic == 0x20B else 96)
        self.rsrc_rva, _ = struct.unpack_from("<II", data, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for n in range(sections):
            size, rva, raw_size, raw = struct.unpack_from("<8xIIII", data, table + 40 * n)
            self.sections.append((rva, max(size, raw_size), raw))
        if self.rsrc_rva == 0:
            raise ValueError("no resources")
        self.rsrc = self.offset(self.rsrc_rva)

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address %#x outside every section" % rva)

    def entries(self, directory):
        """(id, offset of the entry's target, is a directory) for one resource directory."""
        named, numbered = struct.unpack_from("<12xHH", self.data, directory)
        for n in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * n)
            key = None if name & 0x80000000 else name
            yield key, self.rsrc + (target & 0x7FFFFFFF), bool(target & 0x80000000)

    def resource(self, kind, ident=None):
        """The bytes of the first resource of KIND (and IDENT, if given), any language."""
        for key, level2, _ in self.entries(self.rsrc):
            if key != kind:
                continue
            for name, level3, _ in self.entries(level2):
                if ident is not None and name != ident:
                    continue
                for _, leaf, _ in self.entries(level3):
                    rva, size = struct.unpack_from("<II", self.data, leaf)
                    start = self.offset(rva)
                    return self.data[start:start + size]
        return None


def version_strings(block):
    """Key/value pairs of every StringTable in a VS_VERSIONINFO block."""

    def walk(pos, end, depth):
        while pos < end:
            length, value_length, is_text = struct.unpack_from("<HHH", block, pos)
            if length == 0:
                return
            key_end = pos + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[pos + 6:key_end].decode("utf-16-le")
            value_start = (key_end + 2 + 3) & ~3
            if depth == 2:
                raw = block[value_start:value_start + 2 * value_length]
                yield key, raw.decode("utf-16-le").rstrip("\0")
            elif key in ("StringFileInfo",) or depth == 1:
                yield from walk(value_start, pos + length, depth + 1)
            pos = (pos + length + 3) & ~3

    length, value_length = struct.unpack_from("<HH", block, 0)
    # VS_VERSIONINFO's key, then the fixed part, then its children.
    children = (6 + len("VS_VERSION_INFO\0") * 2 + 3) & ~3
    children = (children + value_length + 3) & ~3
    yield from walk(children, length, 0)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("version", "icons"):
        sys.exit(__doc__)
    with open(sys.argv[2], "rb") as f:
        image = Image(f.read())
    if sys.argv[1] == "version":
        block = image.resource(RT_VERSION)
        if block is None:
            sys.exit("no version information")
        for key, value in version_strings(block):
            print("%s=%s" % (key, value))
    else:
        group = image.resource(RT_GROUP_ICON, 1)
        if group is None:
            sys.exit("no icon group 1")
        count, = struct.unpack_from("<H", group, 4)
        for n in range(count):
            width, height, _, _, _, bits = struct.unpack_from("<BBBBHH", group, 6 + 14 * n)
            print(width or 256, height or 256, bits)


if __name__ == "__main__":
    main()
