#!/usr/bin/env python3
"""Checks the exe that ships from its PE headers, read natively with mingw-w64's objdump: at
most the given size, stripped of symbols, and importing nothing but DLLs that every Windows
has, so that the file runs on its own. Prints its size and its imports.

Usage: shipped_exe.py OBJDUMP EXE MAX_BYTES DLL...   (the DLLs allowed, in any case)
"""

import os
import re
import struct
import subprocess
import sys


def symbol_count(exe):
    """NumberOfSymbols from the COFF file header, which follows the PE signature."""
    with open(exe, "rb") as f:
        data = f.read(4096)
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("%s: not a PE file" % exe)
    return struct.unpack_from("<I", data, pe + 4 + 12)[0]


def main(objdump, exe, max_bytes, allowed):
    def dump(option):
        return subprocess.run([objdump, option, exe], check=True, capture_output=True,
                              text=True).stdout
    size = os.path.getsize(exe)
    imports = re.findall(r"^\s*DLL Name: (\S+)$", dump("-p"), re.MULTILINE)
    debug = re.findall(r"^\s*\d+ (\.debug\S*)", dump("-h"), re.MULTILINE)
    symbols = symbol_count(exe)
    print("%s: %d bytes (at most %d), imports %s" % (exe, size, max_bytes, ", ".join(imports)))
    failures = []
    if size > max_bytes:
        failures.append("%d bytes, %d over" % (size, size - max_bytes))
    if not imports:
        failures.append("no imports found: not a PE file objdump could read?")
    allowed = {name.lower() for name in allowed}
    failures += ["imports %s, which not every Windows has" % name
                 for name in imports if name.lower() not in allowed]
    if symbols != 0 or debug:
        failures.append("not stripped: %d symbols, sections %s" % (symbols, " ".join(debug)))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]))
