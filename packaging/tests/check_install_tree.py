#!/usr/bin/env python3
"""Installs the build tree with DESTDIR into a temporary folder and checks it:
every expected file and nothing else (no tests, benchmarks or helpers), the
library's soname, the xboard registrations naming installed programs, manual
pages that groff renders without a warning, and that each installed file goes
into exactly one Debian package (or is listed as not installed), so that the
package build does not stop on a file nobody took. Nothing is installed onto
the machine."""
import argparse
import fnmatch
import glob
import os
import subprocess
import sys
import tempfile

REGISTRATIONS = {"xboard": ("velmora",), "uci": ("marrowquillen", "glimmerock")}


def expected_files(a):
    """Paths relative to DESTDIR, each mapped to what it must be."""
    p = a.prefix.rstrip("/")
    built = a.deliverables.split(",")
    files = {}
    for protocol, names in REGISTRATIONS.items():
        for name in (n for n in names if n in built):
            files[f"{p}/{a.gamesdir}/{name}"] = "program"
            files[f"{p}/share/man/man6/{name}.6"] = "man"
            files[f"{p}/share/games/plugins/{protocol}/{name}.eng"] = "plugin"
    if "quendrel" in built:
        lib = f"{p}/{a.libdir}/libquendrel.so"
        major = a.version.split(".")[0]
        files[f"{lib}.{a.version}"] = "library"
        files[f"{lib}.{major}"] = f"link:libquendrel.so.{a.version}"
        files[lib] = f"link:libquendrel.so.{major}"
        files[f"{p}/include/quendrel.h"] = "file"
        files[f"{p}/share/man/man3/quendrel.3"] = "man"
    doc = f"{p}/share/doc/{a.package}"
    files[f"{doc}/README.md"] = "file"
    files[f"{doc}/LICENSE"] = "file"
    return files, doc


def installed_files(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add("/" + os.path.relpath(os.path.join(folder, name), root))
    return found


def check_plugin(root, path, games, errors):
    lines = open(root + path, encoding="utf-8").read().splitlines()
    if len(lines) < 3 or lines[0] != "plugin spec 0.0" or not lines[2].strip():
        errors.append(f"{path}: not 'plugin spec 0.0', a command and the variants")
        return
    program = lines[1].split()[0]
    # A bare name is looked up on the PATH, where the games folder is.
    where = program if "/" in program else f"{games}/{program}"
    if not os.path.isfile(root + where) or not os.access(root + where, os.X_OK):
        errors.append(f"{path}: names {program}, which is not an installed program")
    elif "chess" not in lines[2].split(","):
        errors.append(f"{path}: variants '{lines[2]}' lack chess")


def check_man_page(root, path, errors):
    run = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", root + path],
                         capture_output=True, text=True)
    if run.returncode != 0 or run.stderr:
        errors.append(f"{path}: groff says {run.stderr.strip() or run.returncode}")
    if ".SH NAME" not in open(root + path, encoding="utf-8").read():
        errors.append(f"{path}: no NAME section")


def check_soname(root, path, major, errors):
    run = subprocess.run(["readelf", "-d", root + path], capture_output=True, text=True)
    if f"[libquendrel.so.{major}]" not in run.stdout:
        errors.append(f"{path}: soname is not libquendrel.so.{major}")


def debian_claims(debian, libdir):
    """(owner, pattern) for every line of the .install files and not-installed,
    as paths below the prefix."""
    claims = []
    for path in sorted(glob.glob(os.path.join(debian, "*.install"))) + [os.path.join(debian, "not-installed")]:
        owner = os.path.basename(path).removesuffix(".install")
        for line in open(path, encoding="utf-8"):
            line = line.strip()
            if line and not line.startswith("#"):
                pattern = line.split()[0].removeprefix("usr/").replace("lib/${DEB_HOST_MULTIARCH}", libdir)
                claims.append((owner, pattern))
    return claims


def check_debian_claims(files, prefix, claims, errors):
    for path in sorted(files):
        relative = path.removeprefix(prefix.rstrip("/") + "/")
        owners = sorted({owner for owner, pattern in claims if fnmatch.fnmatchcase(relative, pattern)})
        if len(owners) != 1:
            errors.append(f"{path}: in the Debian packages {owners or 'none'}, not in exactly one")


def main():
    parser = argparse.ArgumentParser()
    for option in ("deliverables", "cmake", "build", "prefix", "libdir", "gamesdir", "package", "version", "debian"):
        parser.add_argument("--" + option, required=True)
    a = parser.parse_args()
    with tempfile.TemporaryDirectory() as root:
        run = subprocess.run([a.cmake, "--install", a.build], env={**os.environ, "DESTDIR": root},
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"cmake --install failed:\n{run.stdout}{run.stderr}")
        files, doc = expected_files(a)
        found = installed_files(root)
        errors = [f"missing: {path}" for path in sorted(set(files) - found)]
        # Extra documentation is welcome; anything else is a stray.
        errors += [f"not expected: {path}" for path in sorted(found - set(files))
                   if not (path.startswith(doc + "/") and path.endswith(".md"))]
        for path, kind in sorted(files.items()):
            if path not in found:
                continue
            full = root + path
            if kind == "program" and not os.access(full, os.X_OK):
                errors.append(f"{path}: not executable")
            elif kind.startswith("link:") and os.readlink(full) != kind[5:]:
                errors.append(f"{path}: links to {os.readlink(full)}, not {kind[5:]}")
            elif kind == "library":
                check_soname(root, path, a.version.split(".")[0], errors)
            elif kind == "plugin":
                check_plugin(root, path, f"{a.prefix.rstrip('/')}/{a.gamesdir}", errors)
            elif kind == "man":
                check_man_page(root, path, errors)
        check_debian_claims(found, a.prefix, debian_claims(a.debian, a.libdir), errors)
    for error in errors:
        print(error)
    print(f"{len(files)} installed files checked, {len(errors)} problems")
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
