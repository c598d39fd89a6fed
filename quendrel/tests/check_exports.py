#!/usr/bin/env python3
"""Checks that the shared library exports the three entry points and nothing else.

    check_exports.py LIBRARY
"""
import subprocess
import sys

EXPECTED = {"INITIALIZE", "FIND_OPENING", "CLOSE_BOOK"}


def main():
    listing = subprocess.run(["nm", "-D", "--defined-only", sys.argv[1]], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    symbols = {}
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) >= 3:
            symbols[fields[2]] = fields[1]
    faults = []
    if set(symbols) != EXPECTED:
        faults.append("exported: %s" % sorted(symbols))
    faults += ["%s is not a function in the text section (%s)" % (name, kind)
               for name, kind in symbols.items() if name in EXPECTED and kind != "T"]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
