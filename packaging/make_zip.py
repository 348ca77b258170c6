#!/usr/bin/env python3
"""Packs the Windows program's zip: the files given, under one folder named as the zip, with
SHA256SUMS of them beside. The same files give the same zip, byte for byte: the members go in
sorted, dated SOURCE_DATE_EPOCH (or 1980-01-01, the earliest a zip can say), with fixed
permissions.

Usage: make_zip.py OUT.zip FILE...
"""

import hashlib
import os
import sys
import time
import zipfile


def member(folder, name, data, when):
    info = zipfile.ZipInfo("%s/%s" % (folder, name), date_time=when)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, so that the permissions below are read
    info.external_attr = 0o644 << 16
    return info, data


def main(out, paths):
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    when = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    files = {}
    for path in paths:
        with open(path, "rb") as f:
            files[os.path.basename(path)] = f.read()
    if len(files) != len(paths):
        sys.exit("make_zip.py: two files of one name")
    sums = "".join("%s  %s\n" % (hashlib.sha256(data).hexdigest(), name)
                   for name, data in sorted(files.items()))
    files["SHA256SUMS"] = sums.encode()
    folder = os.path.splitext(os.path.basename(out))[0]
    with zipfile.ZipFile(out, "w", compresslevel=9) as archive:
        for name in sorted(files):
            archive.writestr(*member(folder, name, files[name], when))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
