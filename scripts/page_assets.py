#!/usr/bin/env python3
"""Makes the C++ source that carries the report page's assets: the charting
library from the npm registry, pinned by version and checked against its
sha512 integrity before any byte of it is used, with its licence, and the
page's own script and style sheet.

Usage: page_assets.py OUT.cpp CACHE-DIR NAME@VERSION INTEGRITY CHART.js PAGE.css LIVE.js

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


def main():
    out, cache, pinned, integrity, chart_js, page_css, live_js = sys.argv[1:8]
    library, library_css, licence = fetch(cache, pinned, integrity)
    with open(chart_js, "rb") as f:
        chart = f.read()
    with open(page_css, "rb") as f:
        css = f.read()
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
