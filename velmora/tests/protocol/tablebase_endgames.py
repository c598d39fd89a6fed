#!/usr/bin/env python3
"""With Debian's distance-to-mate tables, velmora reports them at start-up
and plays KQK and KRK positions out to mate, both sides, within the tables'
distance; a KPK draw is scored 0 in its thinking lines.

usage: tablebase_endgames.py <velmora binary> <table folder>
"""
import os
import re
import subprocess
import sys
import tempfile

# Position, plies to mate with best play on both sides (the tables' answer).
MATES = [
    ("8/8/8/3k4/8/8/8/Q3K3 w - - 0 1", 15),
    ("8/8/3k4/8/8/8/8/R3K3 w - - 0 1", 27),
]
DRAW = "8/8/8/8/8/k7/P7/K7 w - - 0 1"
RESULT = re.compile(r"^(1-0|0-1|1/2-1/2) \{")
THINKING = re.compile(r"^[ \d]\d(\. |->) +(-?\d+) ")


class Velmora:
    def __init__(self, binary, folder):
        self.process = subprocess.Popen([binary], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        self.pings = 0
        self.send("xboard", "easy")

    def send(self, *commands):
        self.process.stdin.write("".join(c + "\n" for c in commands))
        self.process.stdin.flush()

    def lines_until(self, pattern):
        """The lines printed up to the first one that matches, that one included."""
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise AssertionError(f"velmora ended while {pattern!r} was awaited")
            lines.append(line.rstrip("\n"))
            if re.match(pattern, lines[-1]):
                return lines

    def think(self):
        """One move on a short clock; the move's lines and what follows it."""
        self.send("time 300", "otim 300", "go")
        lines = self.lines_until(r"^move ")
        self.pings += 1
        self.send(f"ping {self.pings}")
        return lines + self.lines_until(f"^pong {self.pings}$")

    def quit(self):
        self.send("quit")
        return self.process.wait(timeout=30)


def play_out(velmora, fen, limit):
    """Velmora plays both sides ("go" on every turn) until a result or `limit` plies."""
    velmora.send("new", "force", f"setboard {fen}", "level 0 0:30 0")
    for ply in range(1, limit + 1):
        results = [line for line in velmora.think() if RESULT.match(line)]
        if results:
            return ply, results[0]
    return limit, None


def main():
    binary = os.path.abspath(sys.argv[1])
    tables = sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "Velmora.ini"), "w") as ini:
            ini.write(f"TBPATH={tables}\nENABLE_LOG=TRUE\nENABLE_BOOK=FALSE\nnoise=1\nSIZE_HT=8\n")
        velmora = Velmora(binary, folder)
        for fen, distance in MATES:
            plies, result = play_out(velmora, fen, 2 * distance)
            print(f"{fen}: {result} after {plies} plies (the tables: {distance})")
            if result != "1-0 {White mates}" or plies > distance:
                print("FAIL: not mated within the tables' distance")
                failures += 1
        velmora.send("new", "force", f"setboard {DRAW}")
        scores = [int(found.group(2)) for found in map(THINKING.match, velmora.think()) if found]
        if not scores or scores[-1] != 0:
            print(f"FAIL {DRAW}: scores {scores}")
            failures += 1
        if velmora.quit() != 0:
            print("FAIL: exit status")
            failures += 1
        log_folder = os.path.join(folder, "log")
        logs = "".join(open(os.path.join(log_folder, name)).read() for name in sorted(os.listdir(log_folder)))
        if "Found TableBase Files, up to 3 men" not in logs:
            print("FAIL: the log does not report the tables")
            failures += 1
    print("passed" if failures == 0 else f"{failures} failure(s)")
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
