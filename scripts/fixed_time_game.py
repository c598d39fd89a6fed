#!/usr/bin/env python3
"""One game of a UCI engine against a UCI opponent at a fixed time per move,
played the way scripted clients and match runners do it: each move is
"position startpos moves ..." and "go movetime T" to the side to move. Fails
when a move of the engine took outside [MIN, MAX] seconds (from the "go" sent
to the "bestmove" read), when an engine gives no move, or when it does not
answer at all. A move whose search saw a mate is exempt: the engines end
their iterations once a mate is within reach.

  usage: fixed_time_game.py ENGINE OPPONENT [--seconds 0.2] [--min 0.1]
         [--max 0.5] [--plies 100]
"""
import argparse
import os
import re
import sys
import tempfile
import time

from uci_engine import UciEngine


def start(player):
    player.send("uci")
    if player.wait_for(r"^uciok", 30)[1] is None:
        raise RuntimeError("no uciok")
    player.send("ucinewgame")
    player.send("isready")
    if player.wait_for(r"^readyok", 30)[1] is None:
        raise RuntimeError("no readyok")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("engine")
    parser.add_argument("opponent")
    parser.add_argument("--seconds", type=float, default=0.2)
    parser.add_argument("--min", type=float, default=0.1)
    parser.add_argument("--max", type=float, default=0.5)
    parser.add_argument("--plies", type=int, default=100)
    args = parser.parse_args()
    movetime = round(args.seconds * 1000)
    failures, times, moves = [], [], []
    with tempfile.TemporaryDirectory() as folder:
        players = []
        for command in (os.path.abspath(args.engine), args.opponent):
            os.makedirs(os.path.join(folder, str(len(players))))
            players.append(UciEngine(command, os.path.join(folder, str(len(players))), shell=True))
        try:
            for player in players:
                start(player)
            for ply in range(args.plies):
                mover, who = players[ply % 2], ("engine", "opponent")[ply % 2]
                mover.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
                started = time.monotonic()
                mover.send(f"go movetime {movetime}")
                lines, answer = mover.wait_for(r"^bestmove", args.seconds + 20)
                took = time.monotonic() - started
                if answer is None:
                    failures.append(f"the {who} gave no answer at ply {ply + 1}")
                    break
                move = answer.split()[1] if len(answer.split()) > 1 else ""
                if not re.fullmatch(r"[a-h][1-8][a-h][1-8][nbrq]?", move):
                    print(f"the {who} has no move ({answer}): the game is over")
                    break
                moves.append(move)
                if who == "engine" and not any(" mate " in line for line in lines):
                    times.append(took)
                    if not args.min <= took <= args.max:
                        failures.append(f"the engine's move {move} at ply {ply + 1} took {took:.3f} s")
        finally:
            for player in players:
                player.quit()
    times.sort()
    if times:
        print(f"{len(moves)} plies; the engine's {len(times)} moves without a mate in sight at "
              f"{args.seconds} s: shortest {times[0]:.3f} s, median {times[len(times) // 2]:.3f} s, "
              f"longest {times[-1]:.3f} s")
    print(" ".join(moves))
    for failure in failures:
        print("FAILED:", failure)
    if not failures:
        print(f"every move of the engine took between {args.min} and {args.max} s")
    return 1 if failures or not times else 0


if __name__ == "__main__":
    sys.exit(main())
