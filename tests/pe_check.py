#!/usr/bin/env python3
"""The shipped file as Windows loads it, checked natively with no Wine.

Usage: pe_check.py SHIPPED-EXE REPORT-EXE [X86-64-EXE]

The shipped exe must be PE32 for i386, a GUI program, importing only DLLs of
Windows itself, with the version record's strings, the icon group of nine
images, resources filed under Chinese (PRC) and no manifest. The report exe
beside it is the same but a console program with a version record of its own.
The check must also refuse what is not that: a copy whose optional header says
PE32+, a copy that imports a DLL Windows does not have, the report exe as the
program, and the x86-64 exe when it is there.
"""
import os
import struct
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "ws2_32.dll", "msvcrt.dll", "advapi32.dll",
               "shell32.dll", "comctl32.dll", "ntdll.dll", "imm32.dll"}
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
LANG_CHINESE_PRC = 0x0804
# What each exe must be: its subsystem (2 GUI, 3 console) and its version strings.
PROGRAM = (2, {"FileVersion": "1.0.0.0", "ProductVersion": "1.0.0.0", "ProductName": "Quorvex长ping工具"})
REPORT = (3, {"FileVersion": "1.0.0.0", "ProductVersion": "1.0.0.0", "FileDescription": "Quorvex 线路报告"})


class Pe:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + (96 if self.magic == 0x10B else 112)
        self.directory = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(16)]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8sIIII", data, table + 40 * i) for i in range(sections)]

    def offset(self, rva):
        for _, size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw
        raise ValueError(f"rva {rva:#x} is in no section")

    def cstring(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        rva = self.directory[1][0]
        names = []
        while rva:
            entry = struct.unpack_from("<IIIII", self.data, self.offset(rva))
            if not any(entry):
                break
            names.append(self.cstring(entry[3]))
            rva += 20
        return names

    def resources(self):
        """(type, name, language, bytes) for every resource; names are ints or strings."""
        base_rva = self.directory[2][0]
        if not base_rva:
            return []
        base = self.offset(base_rva)

        def entries(at):
            named, numbered = struct.unpack_from("<HH", self.data, at + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
                if name & 0x80000000:
                    text_at = base + (name & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, text_at)[0]
                    name = self.data[text_at + 2:text_at + 2 + 2 * length].decode("utf-16-le")
                yield name, target

        found = []
        for kind, types in entries(base):
            for name, names in entries(base + (types & 0x7FFFFFFF)):
                for language, leaf in entries(base + (names & 0x7FFFFFFF)):
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    found.append((kind, name, language, self.data[self.offset(rva):self.offset(rva) + size]))
        return found


def version_strings(record, keys):
    """The key/value pairs of a version record's string table, read as UTF-16 text."""
    text = record.decode("utf-16-le", "replace")
    values = {}
    for key in keys:
        at = text.find(key + "\0")
        if at >= 0:
            rest = text[at + len(key):].lstrip("\0")
            values[key] = rest[:rest.find("\0")]
    return values, text


def problems(data, kind=PROGRAM):
    subsystem, strings = kind
    try:
        pe = Pe(data)
    except (ValueError, struct.error) as error:
        return [f"not a PE file: {error}"]
    found = []
    if pe.magic != 0x10B or pe.machine != 0x14C:
        found.append(f"not PE32 for i386 (optional header magic {pe.magic:#x}, machine {pe.machine:#x})")
        return found
    if pe.subsystem != subsystem:
        found.append(f"subsystem {pe.subsystem}, not {subsystem}")
    for dll in pe.imports():
        if dll.lower() not in SYSTEM_DLLS:
            found.append(f"imports {dll}, which is not a DLL of Windows itself")
    resources = pe.resources()
    kinds = {kind for kind, _, _, _ in resources}
    if RT_MANIFEST in kinds:
        found.append("carries an application manifest")
    for kind, name, language, _ in resources:
        if language != LANG_CHINESE_PRC:
            found.append(f"resource {kind}/{name} filed under language {language:#06x}, not Chinese (PRC) 0x0804")
    groups = [blob for kind, name, _, blob in resources if kind == RT_GROUP_ICON and name == "DEFAULT_ICON"]
    if len(groups) != 1:
        found.append("no icon group DEFAULT_ICON")
    else:
        count = struct.unpack_from("<HHH", groups[0])[2]
        images = sorted((w or 256, bpp) for w, _, _, _, _, bpp, _, _ in
                        (struct.unpack_from("<BBBBHHIH", groups[0], 6 + 14 * i) for i in range(count)))
        wanted = sorted((size, bpp) for size in (16, 32, 48) for bpp in (4, 8, 32))
        if images != wanted:
            found.append(f"icon group images {images}, wanted {wanted}")
        if sum(kind == RT_ICON for kind, _, _, _ in resources) != 9:
            found.append("the icon group's nine images are not all there")
    records = [blob for kind, _, _, blob in resources if kind == RT_VERSION]
    if len(records) != 1:
        found.append("no version record")
    else:
        values, text = version_strings(records[0], strings)
        for key, value in strings.items():
            if values.get(key) != value:
                found.append(f"version string {key} is {values.get(key)!r}, wanted {value!r}")
        if "080404B0" not in text:
            found.append("the version strings are not filed under 080404B0")
        fixed = records[0].find(struct.pack("<I", 0xFEEF04BD))
        if fixed < 0 or struct.unpack_from("<IIII", records[0], fixed + 8) != (0x10000, 0, 0x10000, 0):
            found.append("the fixed version is not 1.0.0.0")
        if struct.pack("<HH", 0x0804, 1200) not in records[0]:
            found.append("the translation is not 0x0804 / 1200")
    return found


def main():
    shipped = open(sys.argv[1], "rb").read()
    failures = 0

    def expect(name, data, refused_for, kind=PROGRAM):
        nonlocal failures
        found = problems(data, kind)
        if refused_for is None:
            ok = not found
        else:
            ok = any(refused_for in p for p in found)
        print(("ok   " if ok else "FAIL ") + name + (": " + "; ".join(found) if found else ": accepted"))
        failures += not ok

    expect("the shipped exe", shipped, None)
    pe = struct.unpack_from("<I", shipped, 0x3C)[0]
    plus = bytearray(shipped)
    struct.pack_into("<H", plus, pe + 24, 0x20B)
    expect("a copy marked PE32+", bytes(plus), "not PE32")
    foreign = shipped.replace(b"WS2_32.dll", b"QV2_32.dll", 1)
    if foreign == shipped:
        foreign = shipped.replace(b"ws2_32.dll", b"qv2_32.dll", 1)
    expect("a copy importing QV2_32.dll", foreign, "not a DLL of Windows itself")
    report = open(sys.argv[2], "rb").read()
    expect("the report exe", report, None, REPORT)
    expect("the report exe taken for the program", report, "subsystem 3, not 2")
    if len(sys.argv) > 3 and os.path.exists(sys.argv[3]):
        expect("the x86-64 exe", open(sys.argv[3], "rb").read(), "not PE32")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
