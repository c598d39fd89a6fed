#!/usr/bin/env python3
"""Checks that the shared library exports the three entry points and nothing else.

    check_exports.py LIBRARY

LIBRARY is the Linux shared object or the Windows DLL (read with the MinGW
object dumper): the names must be exactly the three, undecorated, each a
function, and a DLL may export nothing by ordinal alone.
"""
import re
import subprocess
import sys

EXPECTED = {"INITIALIZE", "FIND_OPENING", "CLOSE_BOOK"}


def elf_faults(library):
    listing = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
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
    return faults


def dll_faults(library):
    listing = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", library], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    names, addresses, table = [], 0, None
    for line in listing.splitlines():
        if "Export Address Table" in line:
            table = "addresses"
        elif "[Ordinal/Name Pointer] Table" in line:
            table = "names"
        elif not line.strip():
            table = None
        elif table == "addresses" and re.match(r"\s*\[\s*\d+\]", line):
            addresses += 1
        elif table == "names":
            match = re.match(r"\s*\[\s*\d+\]\s+(\S+)", line)
            if match:
                names.append(match.group(1))
    faults = []
    if sorted(names) != sorted(EXPECTED):
        faults.append("exported names: %s" % sorted(names))
    if addresses != len(EXPECTED):
        faults.append("%d exports in the address table" % addresses)
    faults += ["%s is a forwarder or data, not code: %s" % (name, line.strip())
               for line in listing.splitlines() for name in EXPECTED
               if "Forwarder" in line and name in line]
    return faults


def main():
    library = sys.argv[1]
    with open(library, "rb") as image:
        windows = image.read(2) == b"MZ"
    faults = dll_faults(library) if windows else elf_faults(library)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
