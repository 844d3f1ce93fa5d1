#!/usr/bin/env python3
"""cp936_text.py IN OUT: a UTF-8 text file as code page 936 with CR LF line ends,
the form Notepad on a Chinese Windows opens as it stands."""
import sys

with open(sys.argv[1], encoding="utf-8") as source:
    lines = source.read().splitlines()
with open(sys.argv[2], "wb") as target:
    target.write("".join(line + "\r\n" for line in lines).encode("gbk"))
