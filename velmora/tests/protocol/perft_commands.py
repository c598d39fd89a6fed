#!/usr/bin/env python3
"""Every position of perft.txt through the program's own commands: "setboard"
then "perft N" for each depth whose count stays under the leaf limit; the
answers must be exactly "total moves=<count>".

usage: perft_commands.py <velmora binary> <perft.txt> [leaf limit]
"""
import os
import subprocess
import sys
import tempfile


def cases(path, limit):
    for line in open(path, encoding="utf-8"):
        if "|" not in line or line.startswith("#"):
            continue
        name, fen, counts = (field.strip() for field in line.split("|"))
        counts = counts.split("(")[0]  # a remark in brackets may follow the counts
        for depth, count in enumerate(counts.split(), start=1):
            if int(count) <= limit:
                yield name, fen, depth, int(count)


def main():
    program, table = os.path.abspath(sys.argv[1]), sys.argv[2]
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else 5_000_000
    todo = list(cases(table, limit))
    commands = []
    for _, fen, depth, _ in todo:
        commands += [f"setboard {fen}", f"perft {depth}"]
    commands.append("quit")
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([program], input="\n".join(commands) + "\n", capture_output=True, text=True,
                             timeout=600, cwd=folder)
    answers = [line for line in run.stdout.splitlines() if line.startswith("total moves=")]
    failures = [f"{name} depth {depth}: expected {count}, got {answer}"
                for (name, _, depth, count), answer in zip(todo, answers + [None] * len(todo))
                if answer != f"total moves={count}"]
    unexpected = [line for line in run.stdout.splitlines() if not line.startswith("total moves=")]
    for failure in failures + [f"unexpected output: {line}" for line in unexpected]:
        print(failure)
    print(f"{len(todo) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures or unexpected or run.returncode != 0 else 0


if __name__ == "__main__":
    sys.exit(main())
