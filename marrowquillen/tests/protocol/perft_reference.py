#!/usr/bin/env python3
"""Reference perft counts through the program's own commands ("loadfen" then
"perft N"), with UCI_Chess960 on for the Chess960 rows.

usage: perft_reference.py PROGRAM [--limit LEAVES] [--every N] FILE...

FILE is perft.txt ("name | FEN | counts") or an EPD suite ("FEN ;D1 n ;D2 n").
Depths whose count exceeds the leaf limit are skipped; --every N keeps every
N-th position of an EPD suite (a sample for the test command).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def perft_txt_cases(path):
    chess960_section = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("## "):
            chess960_section = "960" in line
        if "|" not in line or line.startswith("#"):
            continue
        name, fen, counts = (field.strip() for field in line.split("|"))
        counts = [int(c) for c in counts.split("(")[0].split()]
        yield name, fen, counts, chess960_section or needs_960(fen)


def epd_cases(path, every):
    for number, line in enumerate(open(path, encoding="utf-8")):
        if not line.strip() or number % every:
            continue
        fen, *depths = line.split(";")
        counts = [int(d.split()[1]) for d in depths]
        yield f"{os.path.basename(path)}:{number + 1}", fen.strip(), counts, needs_960(fen) or "frc" in path


def needs_960(fen):
    castling = fen.split()[2]
    return bool(re.search(r"[A-Ha-h]", castling.replace("K", "").replace("Q", "").replace("k", "").replace("q", "")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("files", nargs="+")
    parser.add_argument("--limit", type=int, default=2_000_000)
    parser.add_argument("--every", type=int, default=1)
    args = parser.parse_args()
    todo = []
    for path in args.files:
        cases = perft_txt_cases(path) if path.endswith(".txt") else epd_cases(path, args.every)
        for name, fen, counts, chess960 in cases:
            depth = 0
            while depth < len(counts) and counts[depth] <= args.limit:
                depth += 1
            if depth:
                todo.append((name, fen, depth, counts[:depth], chess960))
    commands = []
    for _, fen, depth, _, chess960 in todo:
        commands += [f"setoption name UCI_Chess960 value {'true' if chess960 else 'false'}",
                     f"loadfen {fen}", f"perft {depth}"]
    commands.append("quit")
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([os.path.abspath(args.program)], input="\n".join(commands) + "\n",
                             capture_output=True, text=True, cwd=folder, timeout=3600)
    got = [int(m.group(2)) for m in re.finditer(r"^Perft\((\d+)\) Nodes = +(\d+) ", run.stdout, re.M)]
    failures, at = [], 0
    for name, fen, depth, counts, _ in todo:
        answer, at = got[at:at + depth], at + depth
        if answer != counts:
            failures.append(f"{name} ({fen}): expected {counts}, got {answer}")
    for failure in failures:
        print(failure)
    print(f"{len(todo) - len(failures)} positions passed, {len(failures)} failed, "
          f"{sum(sum(c) for *_, c, _ in todo)} leaves")
    if "Illegal FEN" in run.stdout:
        print("a FEN was refused")
        return 1
    return 1 if failures or run.returncode != 0 else 0


if __name__ == "__main__":
    sys.exit(main())
