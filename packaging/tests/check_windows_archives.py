#!/usr/bin/env python3
"""Checks the Windows release archives as a new Windows user gets them.

    check_windows_archives.py --version V --source DIR --caller CALLER.exe
                              ARCHIVE64.zip ARCHIVE32.zip

Both archives: one folder with exactly the release's files, the README with
Windows line ends, and in every program and the DLL the version resource
(names, the project's version, a description) and the machine type; every
program with its manifest (asInvoker, UTF-8 code page).

The 64-bit archive is then unpacked into a new folder whose name is not
ASCII, and under wine each engine runs from another, empty working folder:
its handshake and its benchmark's node count (the same transcripts as the
build's own programs), and the C caller drives the unpacked DLL. Nothing may
change in the unpacked folder. Exit status 77 (skipped) when an archive has
not been made (scripts/windows-release makes both).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from pe_image import MACHINE_AMD64, MACHINE_I386, PeImage  # noqa: E402

PROGRAMS = ["velmora.exe", "marrowquillen.exe", "glimmerock.exe"]
FILES = set(PROGRAMS) | {"quendrel.dll", "quendrel.lib", "quendrel.h", "LICENSE.txt", "README.txt"}
# Each engine's handshake and benchmark transcripts: those whose output ends
# lines in "\r\n" (the C library's text mode), and those in "\n".
TRANSCRIPTS = {
    "velmora": (["bench/node_count.txt"], ["transcripts/xboard_handshake_and_silent_commands.txt"]),
    "marrowquillen": (["transcripts/uci_handshake_board_and_perft.txt", "bench/node_count.txt"], []),
    "glimmerock": (["transcripts/identification_and_options.txt", "bench/node_count.txt"], []),
}


def archive_faults(path, version, machine):
    faults = []
    with zipfile.ZipFile(path) as archive:
        names = [name for name in archive.namelist() if not name.endswith("/")]
        folders = {name.split("/")[0] for name in names}
        if len(folders) != 1 or any(name.count("/") != 1 for name in names):
            return ["%s: not one folder of files: %s" % (path, names)]
        folder = folders.pop()
        found = {name.split("/")[1] for name in names}
        if found != FILES:
            faults.append("%s: holds %s, missing %s" % (path, sorted(found - FILES), sorted(FILES - found)))
        readme = archive.read(folder + "/README.txt") if "README.txt" in found else b""
        if readme.count(b"\n") == 0 or readme.count(b"\n") != readme.count(b"\r\n"):
            faults.append("%s: README.txt does not end every line in CR LF" % path)
        for name in sorted(found & (set(PROGRAMS) | {"quendrel.dll"})):
            faults += image_faults("%s:%s" % (os.path.basename(path), name), name,
                                   PeImage(archive.read(folder + "/" + name)), version, machine)
    return faults


def image_faults(where, name, image, version, machine):
    faults = []
    if image.machine != machine:
        faults.append("%s: machine type 0x%x" % (where, image.machine))
    strings = image.version_strings()
    expected = {"OriginalFilename": name, "FileVersion": version, "ProductVersion": version,
                "FileVersion#": version + ".0", "ProductVersion#": version + ".0"}
    for key, value in expected.items():
        if strings.get(key) != value:
            faults.append("%s: version resource %s is %r, not %r" % (where, key, strings.get(key), value))
    for key in ("ProductName", "FileDescription"):
        if not strings.get(key):
            faults.append("%s: version resource without %s" % (where, key))
    if name.endswith(".exe"):
        manifest = image.manifest() or ""
        for part in ('level="asInvoker"', ">UTF-8</activeCodePage>"):
            if part not in manifest:
                faults.append("%s: manifest without %s" % (where, part))
    return faults


def snapshot(folder):
    return {name: (os.stat(os.path.join(folder, name)).st_size, os.stat(os.path.join(folder, name)).st_mtime_ns)
            for name in os.listdir(folder)}


def run_faults(archive64, source, caller, wine_run):
    faults = []
    scripts = os.path.join(source, "scripts")
    with tempfile.TemporaryDirectory() as temporary:
        # A folder as a user might pick, with letters beyond ASCII in its name.
        unpacked = os.path.join(temporary, "Schachprogramme für Björn")
        with zipfile.ZipFile(archive64) as archive:
            archive.extractall(unpacked)
        [folder] = [os.path.join(unpacked, name) for name in os.listdir(unpacked)]
        before = snapshot(folder)
        for engine, (crlf, plain) in TRANSCRIPTS.items():
            tests = os.path.join(source, engine, "tests")
            for transcripts, flags in ((crlf, ["--crlf"]), (plain, [])):
                if not transcripts:
                    continue
                command = [sys.executable, os.path.join(scripts, "transcript.py"), "--launcher", wine_run,
                           "--program", os.path.join(folder, engine + ".exe"), *flags,
                           *[os.path.join(tests, t) for t in transcripts]]
                if subprocess.run(command).returncode != 0:
                    faults.append("%s from the archive: %s failed" % (engine, ", ".join(transcripts)))
        callers = os.path.join(source, "quendrel", "tests", "callers")
        command = [sys.executable, os.path.join(callers, "run_callers.py"), "--library",
                   os.path.join(folder, "quendrel.dll"), "--", wine_run, caller]
        if subprocess.run(command).returncode != 0:
            faults.append("quendrel.dll from the archive: the C caller's checks failed")
        after = snapshot(folder)
        if after != before:
            changed = sorted(name for name in set(before) | set(after) if before.get(name) != after.get(name))
            faults.append("the unpacked folder changed: %s" % changed)
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--caller", required=True)
    parser.add_argument("archive64")
    parser.add_argument("archive32")
    args = parser.parse_args()
    missing = [path for path in (args.archive64, args.archive32) if not os.path.isfile(path)]
    if missing:
        print("not made yet (scripts/windows-release makes them): %s" % ", ".join(missing))
        return 77
    wine_run = os.path.join(args.source, "scripts", "wine-run")
    faults = archive_faults(args.archive64, args.version, MACHINE_AMD64)
    faults += archive_faults(args.archive32, args.version, MACHINE_I386)
    faults += run_faults(args.archive64, args.source, args.caller, wine_run)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
