#!/usr/bin/env python3
"""An interrupt is ignored (GUIs send one before some commands); a termination
request ends the program as "quit" does, with status 0, in every state that
waits for input: the game loop, edit mode, analyze mode, a search, pondering,
"go infinite" and the wait after a result.

usage: signals.py <velmora binary>
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

INI = "noise=1\nENABLE_BOOK=FALSE\nmax_sd=60\n"

# (state, lines that lead into it, regex of an output line that shows it has begun)
CASES = [
    ("game loop", ["xboard", "ping 2"], r"^pong 2$"),
    ("edit mode", ["xboard", "ping 2", "edit", "#", "Ke1"], r"^pong 2$"),
    ("analyze mode", ["xboard", "force", "analyze"], r"^ ?\d+(\.|->) "),
    ("search", ["xboard", "new", "level 0 120 0", "go"], r"^ ?\d+(\.|->) "),
    ("pondering", ["xboard", "new", "hard", "level 0 1 0", "e2e4"], r"^(move |\d+\. \.\.\. )[a-h][1-8]"),
    ("go infinite", ["uci", "position startpos", "go infinite"], r"^info depth"),
    ("after a result", ["xboard", "new", "e2e4", "result 1-0", "ping 5"], r"^pong 5$"),
]


def wait_for_line(engine, pattern, seconds):
    found = threading.Event()

    def read():
        for line in engine.stdout:
            if re.search(pattern, line.rstrip("\n")):
                found.set()
                break
        # Keep draining so the program never blocks on a full pipe.
        for _ in engine.stdout:
            pass

    threading.Thread(target=read, daemon=True).start()
    return found.wait(seconds)


def run_case(binary, state, lines, started):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "Velmora.ini"), "w") as ini:
            ini.write(INI)
        engine = subprocess.Popen([binary], cwd=folder, text=True, errors="replace",
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            engine.stdin.write("".join(line + "\n" for line in lines))
            engine.stdin.flush()
            if not wait_for_line(engine, started, 60):
                return f"{state}: the state never began"
            time.sleep(1)  # let the lines after the awaited one be read
            engine.send_signal(signal.SIGINT)
            engine.send_signal(signal.SIGTERM)
            try:
                status = engine.wait(timeout=60)
            except subprocess.TimeoutExpired:
                return f"{state}: still running 60 s after SIGTERM"
            if status != 0:
                return f"{state}: exit status {status} after SIGTERM"
            return None
        finally:
            if engine.poll() is None:
                engine.kill()
                engine.wait()


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = [f for f in (run_case(binary, *case) for case in CASES) if f]
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
