#!/usr/bin/env python3
"""Whether a Windows program shows ICO as its icon: its first icon group (the one Explorer and
the taskbar show) lists exactly the images of ICO, each with the same bytes.
Usage: pe_icons.py EXE ICO   (exit status 0 when it does; what differs goes to stderr)"""
import struct
import sys

RT_ICON, RT_GROUP_ICON = 3, 14


def resources(exe):
    """{type: {name: bytes}} of the PE file's resource section (first language of each)."""
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    sections = struct.unpack_from("<H", exe, pe + 6)[0]
    optional_size = struct.unpack_from("<H", exe, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", exe, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva = struct.unpack_from("<I", exe, directories + 2 * 8)[0]
    table = optional + optional_size
    spans = []
    for i in range(sections):
        _, vsize, va, rawsize, raw = struct.unpack_from("<8sIIII", exe, table + 40 * i)
        spans.append((va, max(vsize, rawsize), raw))

    def offset(rva):
        for va, size, raw in spans:
            if va <= rva < va + size:
                return rva - va + raw
        raise ValueError("RVA outside the sections")

    base = offset(rsrc_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", exe, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", exe, base + directory + 16 + 8 * i)
            yield name, target

    found = {}
    for type_id, type_dir in entries(0):
        if type_id not in (RT_ICON, RT_GROUP_ICON) or not type_dir & 0x80000000:
            continue
        for name, name_dir in entries(type_dir & 0x7FFFFFFF):
            language = next(entries(name_dir & 0x7FFFFFFF))[1]
            rva, size = struct.unpack_from("<II", exe, base + language)
            found.setdefault(type_id, {})[name] = exe[offset(rva):offset(rva) + size]
    return found


def main(exe_path, ico_path):
    exe = open(exe_path, "rb").read()
    ico = open(ico_path, "rb").read()
    wanted = []
    for i in range(struct.unpack_from("<H", ico, 4)[0]):
        size, at = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        wanted.append(ico[at:at + size])
    found = resources(exe)
    groups = found.get(RT_GROUP_ICON, {})
    if not groups:
        print("no icon group", file=sys.stderr)
        return 1
    group = groups[min(groups)]
    images = found.get(RT_ICON, {})
    shown = []
    for i in range(struct.unpack_from("<H", group, 4)[0]):
        image_id = struct.unpack_from("<H", group, 6 + 14 * i + 12)[0]
        shown.append(images.get(image_id, b""))
    if sorted(shown) != sorted(wanted):
        print("the icon group holds %d images, %d of them those of %s (which has %d)"
              % (len(shown), sum(1 for s in shown if s in wanted), ico_path, len(wanted)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
