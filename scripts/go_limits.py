#!/usr/bin/env python3
"""Drives a UCI engine through the search limits of "go", one line each, and
checks that it stops by them: the depth reached, the answer after about the
move time, the node count near its limit, an answer within the clock, and an
endless search that waits for "stop".

Bounds are generous (a loaded machine slows everything), but each one fails
an engine that ignores the limit: one that answers a fixed time or a node
count at once, overruns a depth, or never stops.

  usage: go_limits.py --engine velmora|marrowquillen|glimmerock PROGRAM
"""
import argparse
import os
import re
import sys
import tempfile
import time

from uci_engine import UciEngine

# How each engine is made to search from the first move and report every
# iteration: velmora's thinking lines start at the "noise" iteration.
SETUP = {
    "velmora": {"files": {"Velmora.ini": "ENABLE_BOOK=FALSE\nENABLE_BOOK_LEARNING=FALSE\n"
                                         "ENABLE_BLUNDER_LEARNING=FALSE\nnoise=1\nSIZE_HT=16\n"},
                "commands": []},
    "marrowquillen": {"files": {}, "commands": ["setoption name OwnBook value false"]},
    "glimmerock": {"files": {}, "commands": []},
}

POSITION = "position startpos moves e2e4 e7e5 g1f3 b8c6"
MOVE_TIME_MS = 1000
NODES = 60000
DEPTH = 6


def deepest(lines):
    return max((int(d) for line in lines for d in re.findall(r"\bdepth (\d+)", line)), default=0)


def most_nodes(lines):
    return max((int(n) for line in lines for n in re.findall(r"\bnodes (\d+)", line)), default=0)


def go(engine, line, seconds):
    engine.send(POSITION)
    started = time.monotonic()
    engine.send(line)
    lines, answer = engine.wait_for(r"^bestmove [a-h][1-8][a-h][1-8]", seconds)
    return lines, answer, time.monotonic() - started


# Each case: the go line, then what its answer must show. The bounds in
# seconds allow for a loaded machine; the lower ones only for the engine's
# own early stop rules (an easy move, no time for another iteration).
def case_depth(engine):
    lines, answer, took = go(engine, f"go depth {DEPTH}", 120)
    return answer and deepest(lines) == DEPTH, f"deepest depth {deepest(lines)}, {took:.2f} s"


def case_movetime(engine):
    lines, answer, took = go(engine, f"go movetime {MOVE_TIME_MS}", MOVE_TIME_MS / 1000 + 15)
    return answer and took >= 0.5 * MOVE_TIME_MS / 1000, f"{took:.2f} s, deepest depth {deepest(lines)}"


def case_nodes(engine):
    lines, answer, took = go(engine, f"go nodes {NODES}", 120)
    nodes, depth = most_nodes(lines), deepest(lines)
    # The node count is checked every few hundred nodes (velmora: every clock
    # tick of 10 ms); an engine that answers at once stays at a shallow depth.
    return answer and nodes <= 2 * NODES + 100000 and depth >= 5, f"most nodes {nodes}, deepest depth {depth}, {took:.2f} s"


def case_clock(engine):
    lines, answer, took = go(engine, "go wtime 4000 btime 4000", 4 + 10)
    return answer and deepest(lines) >= 2, f"{took:.2f} s of a 4 s clock, deepest depth {deepest(lines)}"


def case_infinite(engine):
    engine.send(POSITION)
    engine.send("go infinite")
    lines, early = engine.wait_for(r"^bestmove", 1.0)
    engine.send("stop")
    started = time.monotonic()
    more, answer = engine.wait_for(r"^bestmove [a-h][1-8][a-h][1-8]", 15)
    took = time.monotonic() - started
    return not early and answer, f"no answer for 1 s, then {took:.2f} s after stop, deepest depth {deepest(lines + more)}"


CASES = [("depth", case_depth), ("movetime", case_movetime), ("nodes", case_nodes),
         ("clock", case_clock), ("infinite + stop", case_infinite)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True, choices=sorted(SETUP))
    parser.add_argument("program")
    args = parser.parse_args()
    setup = SETUP[args.engine]
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, text in setup["files"].items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        engine = UciEngine([os.path.abspath(args.program)], folder)
        try:
            for command in ["uci"] + setup["commands"] + ["ucinewgame", "isready"]:
                engine.send(command)
            if engine.wait_for(r"^readyok", 30)[1] is None:
                print(f"{args.engine}: no readyok")
                return 1
            for name, check in CASES:
                # A new game before each case: a table filled by the case
                # before answers a shallower search at its root at once.
                engine.send("ucinewgame")
                engine.send("isready")
                engine.wait_for(r"^readyok", 30)
                ok, detail = check(engine)
                failed += not ok
                print(f"{'ok  ' if ok else 'FAIL'} go {name}: {detail}")
                engine.send("isready")
                engine.wait_for(r"^readyok", 30)
        finally:
            status = engine.quit()
    print(f"go limits held: {len(CASES) - failed} of {len(CASES)}")
    if status != 0:
        print(f"{args.engine} ended with exit status {status} after quit")
    return 1 if failed or status != 0 else 0


if __name__ == "__main__":
    sys.exit(main())
