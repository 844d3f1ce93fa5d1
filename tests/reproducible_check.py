#!/usr/bin/env python3
"""The fields of a built exe that would tie its bytes to a time or a place.

Usage: reproducible_check.py EXE [EXE...] -- PATH [PATH...]

Each exe must carry no time stamp (COFF header, resource, debug and export
directories all 0) and none of the paths named after "--" (the source and
build folders). The check must also refuse a copy with a time stamp and a
copy that holds a build path. It builds nothing: it reads the files as made.
"""
import os
import struct
import sys

from pe_check import Pe


def problems(data, paths):
    found = []
    pe = Pe(data)
    header = struct.unpack_from("<I", data, 0x3C)[0]
    stamp = struct.unpack_from("<I", data, header + 8)[0]
    if stamp:
        found.append(f"a time stamp in the COFF header ({stamp})")
    for index, name, stamp_at in ((0, "export", 4), (2, "resource", 4)):
        rva, size = pe.directory[index]
        if rva and size and struct.unpack_from("<I", data, pe.offset(rva) + stamp_at)[0]:
            found.append(f"a time stamp in the {name} directory")
    rva, size = pe.directory[6]
    for at in range(0, size if rva else 0, 28):
        if struct.unpack_from("<I", data, pe.offset(rva) + at + 4)[0]:
            found.append("a time stamp in the debug directory")
    for path in paths:
        for form in {path, path.replace("/", "\\")}:
            if form.encode() in data:
                found.append(f"the path {form}")
    return found


def main():
    split = sys.argv.index("--")
    exes = [exe for exe in sys.argv[1:split] if os.path.exists(exe)]
    paths = [os.path.realpath(p) for p in sys.argv[split + 1:]]
    failures = 0

    def expect(name, data, refused_for):
        nonlocal failures
        found = problems(data, paths)
        ok = not found if refused_for is None else any(refused_for in p for p in found)
        print(("ok   " if ok else "FAIL ") + name + (": " + "; ".join(found) if found else ": nothing of a time or a place"))
        failures += not ok

    for exe in exes:
        data = open(exe, "rb").read()
        expect(exe, data, None)
    data = open(exes[0], "rb").read()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    stamped = bytearray(data)
    struct.pack_into("<I", stamped, header + 8, 1765900000)
    expect("a copy with a time stamp", bytes(stamped), "time stamp in the COFF header")
    placed = data + paths[0].encode()
    expect("a copy that holds the source path", placed, "the path")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
