#!/usr/bin/env python3
"""Writes a copy of a header whose string literals hold their code page 936
bytes as octal escapes, for a compiler that stores literals as UTF-8 only
(clang): the natively built parsers then see the very bytes the program writes.

Usage: gbk_texts.py IN.h OUT.h
"""
import os
import re
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
PIECE = re.compile(r'\\[0-7]{1,3}|\\x[0-9A-Fa-f]+|\\.|[^\\]')


def recode(match):
    out = []
    for piece in PIECE.findall(match.group(1)):
        if piece.startswith("\\") or ord(piece) < 0x80:
            out.append(piece)
        else:
            out.extend(f"\\{byte:03o}" for byte in piece.encode("gbk"))
    return '"' + "".join(out) + '"'


def main():
    source, target = sys.argv[1:3]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(LITERAL.sub(recode, text))


if __name__ == "__main__":
    main()
