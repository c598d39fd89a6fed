#!/usr/bin/env python3
"""The search threads through the program's commands: the process's thread
count follows NumThreads (old threads end before new ones start), perft
counts agree with 1, 2 and 8 threads, quick go/stop cycles at 8 threads each
end with exactly one bestmove, and deep searches with several threads (split
points) answer with a legal move.

usage: threads_and_stops.py PROGRAM [--cycles N]
"""
import argparse
import os
import queue
import re
import subprocess
import sys
import threading
import time


class Engine:
    def __init__(self, program):
        self.proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()

    def until(self, pattern, timeout=300):
        """Lines up to and including the first that matches."""
        seen = []
        deadline = time.time() + timeout
        while True:
            line = self.lines.get(timeout=max(0.1, deadline - time.time()))
            if line is None:
                raise RuntimeError(f"program ended while waiting for {pattern}")
            seen.append(line)
            if re.search(pattern, line):
                return seen

    def threads(self):
        return len(os.listdir(f"/proc/{self.proc.pid}/task"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--cycles", type=int, default=200)
    args = parser.parse_args()
    failures = []
    e = Engine(args.program)
    e.send("uci")
    e.until("^uciok$")
    e.send("isready")
    e.until("^readyok$")
    base = e.threads() - 1  # everything but the one search thread

    for count in (8, 3, 8, 1, 2):
        e.send(f"setoption name NumThreads value {count}")
        e.send("isready")
        e.until("^readyok$")
        if e.threads() != base + count:
            failures.append(f"NumThreads {count}: {e.threads() - base} search threads")
    e.send("setoption name NumThreads value 99")
    e.send("isready")
    e.until("^readyok$")
    if e.threads() != base + 8:
        failures.append(f"NumThreads 99 is not clamped to 8: {e.threads() - base}")

    # 8 threads exist now: perft shared out among 1, 2 and 8 of them.
    for fen, depth, expected in (("startpos", 4, 197281),
                                 ("fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862)):
        for threads in (1, 2, 8):
            e.send(f"position {fen}")
            e.send(f"perft {depth} {threads}")
            line = e.until(rf"^Perft\({depth}\)")[-1]
            count = int(line.split("=")[1].split()[0])
            if count != expected:
                failures.append(f"perft {depth} with {threads} threads on {fen}: {count}, not {expected}")

    # Quick cycles: every go gets one bestmove, whether stop comes early or late.
    gos = 0
    for i in range(args.cycles):
        e.send("position startpos moves e2e4 e7e5 g1f3" if i % 2 else "position startpos")
        go = ("go infinite", "go movetime 5", "go wtime 100 btime 100", "go depth 3")[i % 4]
        e.send(go)
        gos += 1
        # An infinite search ends only on stop; the others may end first.
        if i % 3 or go == "go infinite":
            e.send("stop")
    e.send("stop")
    e.send("isready")
    lines = e.until("^readyok$")
    # A search may still answer after readyok; wait for the rest.
    bestmoves = sum(1 for line in lines if line.startswith("bestmove"))
    while bestmoves < gos:
        try:
            bestmoves += sum(1 for line in e.until("^bestmove", timeout=60) if line.startswith("bestmove"))
        except queue.Empty:
            break
    time.sleep(0.5)
    while not e.lines.empty():
        line = e.lines.get()
        bestmoves += bool(line and line.startswith("bestmove"))
    if bestmoves != gos:
        failures.append(f"{gos} go commands got {bestmoves} bestmoves")

    # Deep enough for split points, with 2 and 8 threads: a legal answer.
    for threads in (2, 8):
        e.send(f"setoption name NumThreads value {threads}")
        e.send("position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1")
        e.send("go depth 7")
        move = e.until("^bestmove")[-1].split()[1]
        e.send(f"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1 moves {move}")
        e.send("isready")
        if any("Illegal move" in line for line in e.until("^readyok$")):
            failures.append(f"bestmove {move} with {threads} threads is illegal")

    e.send("quit")
    e.proc.wait(timeout=60)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{args.cycles} go/stop cycles, perft with 1/2/8 threads, NumThreads changes:",
          "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
