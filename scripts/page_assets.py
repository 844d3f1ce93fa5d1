#!/usr/bin/env python3
"""Makes the C++ source that carries the report page's assets: the charting
library from the npm registry, pinned by version and checked against its
sha512 integrity before any byte of it is used, with its licence, and the
page's own script and style sheet, each joined from its parts.

Usage: page_assets.py OUT.cpp CACHE-DIR NAME@VERSION INTEGRITY LIVE.js PART...

The parts ending in .js make the page's script, in the order given, in one
function's scope (so a part sees what those before it declare, and nothing
leaks to the page); those ending in .css make its style sheet, in order.
The page's two scripts are also written, byte for byte as the page carries
them, into page-scripts/ beside OUT.cpp, where the suite checks them against
the browsers users have.

The package is fetched once into CACHE-DIR with `npm pack`; a tarball there
that does not match the integrity is refused (and fetched again).
"""
import base64
import hashlib
import os
import subprocess
import sys
import tarfile


def verified(path, integrity):
    algorithm, _, digest = integrity.partition("-")
    if algorithm != "sha512" or not os.path.exists(path):
        return False
    with open(path, "rb") as f:
        return base64.b64encode(hashlib.sha512(f.read()).digest()).decode() == digest


def fetch(cache, pinned, integrity):
    name, version = pinned.rsplit("@", 1)
    tarball = os.path.join(cache, f"{name}-{version}.tgz")
    if not verified(tarball, integrity):
        os.makedirs(cache, exist_ok=True)
        if os.path.exists(tarball):
            os.remove(tarball)
        subprocess.run(["npm", "pack", pinned, "--pack-destination", cache, "--silent"], check=True,
                       stdout=subprocess.DEVNULL)
        if not verified(tarball, integrity):
            sys.exit(f"{tarball} does not match its pinned integrity {integrity}")
    with tarfile.open(tarball) as archive:
        def member(path):
            return archive.extractfile(f"package/{path}").read()
        return member("dist/uPlot.iife.min.js"), member("dist/uPlot.min.css"), member("LICENSE")


def array(name, data):
    # Bytes, not a string literal: the compiler's execution character set would recode a literal.
    values = [str(b if b < 128 else b - 256) for b in data + b"\0"]
    lines = [",".join(values[i:i + 400]) for i in range(0, len(values), 400)]
    return f"const char {name}[] = {{\n" + ",\n".join(lines) + "};\n"


def joined(parts, ending):
    texts = []
    for part in parts:
        if part.endswith(ending):
            with open(part, "rb") as f:
                texts.append(f.read().rstrip(b"\n") + b"\n")
    return b"".join(texts)


def main():
    out, cache, pinned, integrity, live_js = sys.argv[1:6]
    parts = sys.argv[6:]
    unknown = [p for p in parts if not p.endswith((".js", ".css"))]
    if unknown:
        sys.exit(f"not a part of the page's script or style sheet: {unknown[0]}")
    library, library_css, licence = fetch(cache, pinned, integrity)
    chart = b'(function () {\n"use strict";\n' + joined(parts, ".js") + b"})();\n"
    css = joined(parts, ".css")
    # The live script stands apart, in a scope of its own: it only takes what a watch hands the page.
    with open(live_js, "rb") as f:
        live = f.read()
    source = ("// Made by scripts/page_assets.py at build time; not kept in the repository.\n"
              "#include \"report/page/page_assets.h\"\n\nnamespace page_assets {\n\n" +
              array("kUplotJs", library) + array("kUplotCss", library_css) + array("kUplotLicence", licence) +
              array("kChartJs", chart) + array("kPageCss", css) + array("kLiveJs", live) + "\n} // namespace page_assets\n")
    scripts = os.path.join(os.path.dirname(out), "page-scripts")
    os.makedirs(scripts, exist_ok=True)
    for name, data in (("uPlot.iife.min.js", library), ("chart.js", chart), ("live.js", live)):
        with open(os.path.join(scripts, name), "wb") as f:
            f.write(data)
    with open(out + ".new", "w") as f:
        f.write(source)
    os.replace(out + ".new", out)


if __name__ == "__main__":
    main()
