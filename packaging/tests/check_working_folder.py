#!/usr/bin/env python3
"""An engine started in a folder it cannot write (as from a menu or a system
folder) keeps its files in the user's data folder; in a writable folder it
keeps them there, as always. Root writes everywhere, so as root the engine
runs as the user nobody."""
import argparse
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

NOBODY = 65534
SKIPPED = 77
PGN = '[Event "x"]\n[White "a"]\n[Black "b"]\n[Result "1-0"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n'

# engine: (commands, a file they write in the working folder)
ENGINES = {
    "velmora": ("selectivite 30\nquit\n", "Velmora.ini"),
    "marrowquillen": ("dumppgn {pgn}\nquit\n", "games.csv"),
}


def as_the_user():
    """Drops root for nobody; no core files either way."""
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    if os.geteuid() == 0:
        os.setgroups([])
        os.setgid(NOBODY)
        os.setuid(NOBODY)


def run(program, commands, cwd, env):
    subprocess.run([program], input=commands, cwd=cwd, env=env, text=True, capture_output=True,
                   timeout=60, preexec_fn=as_the_user, check=False)


def crash(program, cwd, env):
    """Faults the engine once it is ready, as the crash report's test does."""
    engine = subprocess.Popen([program], cwd=cwd, env=env, stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True, preexec_fn=as_the_user)
    engine.stdin.write("isready\n")
    engine.stdin.flush()
    for line in engine.stdout:
        if line.strip() == "readyok":
            break
    engine.send_signal(signal.SIGSEGV)
    engine.stdout.read()
    engine.wait(timeout=60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("engine", choices=ENGINES)
    parser.add_argument("program")
    a = parser.parse_args()
    a.program = os.path.abspath(a.program)
    try:
        run(a.program, "quit\n", "/", {})
    except PermissionError:
        print(f"skipped: the user nobody cannot run {a.program} (a private folder on its path)")
        sys.exit(SKIPPED)
    template, written = ENGINES[a.engine]
    failures = []
    with tempfile.TemporaryDirectory() as top:
        os.chmod(top, 0o755)
        pgn = os.path.join(top, "game.pgn")
        open(pgn, "w").write(PGN)
        os.chmod(pgn, 0o644)
        commands = template.format(pgn=pgn)
        owner = NOBODY if os.geteuid() == 0 else os.geteuid()

        def folder(name, mode):
            path = os.path.join(top, name)
            os.mkdir(path)
            if mode & 0o200:
                os.chown(path, owner, -1)
            os.chmod(path, mode)
            return path

        home = folder("home", 0o755)
        data = folder("data", 0o755)
        read_only = folder("read-only", 0o555)
        writable = folder("writable", 0o755)
        base_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home}
        cases = [
            # case, working folder, environment, where the file must land
            ("writable folder", writable, base_env, os.path.join(writable, written)),
            ("read-only folder", read_only, base_env, os.path.join(home, ".local/share", a.engine, written)),
            ("read-only folder, XDG_DATA_HOME set", read_only, {**base_env, "XDG_DATA_HOME": data},
             os.path.join(data, a.engine, written)),
        ]
        for case, cwd, env, expected in cases:
            run(a.program, commands, cwd, env)
            if not os.path.isfile(expected):
                failures.append(f"{case}: no {os.path.relpath(expected, top)}")
            if os.listdir(read_only):
                failures.append(f"files written into the read-only folder: {os.listdir(read_only)}")
        if a.engine == "marrowquillen":
            # Its crash report goes next to the program; installed, that folder
            # is the system's, and the report must land with the other files.
            installed = folder("installed", 0o755)
            program = shutil.copy(a.program, installed)
            os.chmod(installed, 0o555)
            crash(program, read_only, base_env)
            os.chmod(installed, 0o755)  # for the clean-up
            report = os.path.join(home, ".local/share/marrowquillen/ERRORLOG.TXT")
            if not os.path.isfile(report):
                failures.append(f"crash of an installed program: no {os.path.relpath(report, top)}")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
