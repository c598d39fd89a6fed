#!/usr/bin/env python3
"""The book's pick follows the run's seed: a book whose start position holds
two moves (1.e4 and 1.d4) answers "go" from the start position in separate
runs of the program that differ only by their seed, and both moves come up.
The seeds are of the size start-up takes from the clock (seconds since 1970).

usage: book_picks_follow_the_seed.py PROGRAM DATA_FOLDER
"""
import os
import re
import subprocess
import sys
import tempfile

# White won both games: White's first moves go into the book.
SECOND_GAME = """
[Event "Fixture"]
[White "Queen, Pawn"]
[Black "Declined, Ivo"]
[Result "1-0"]
[WhiteElo "2600"]
[BlackElo "2600"]

1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 Be7 5. e3 O-O 6. Nf3 Nbd7 7. Rc1 c6
8. Bd3 dxc4 9. Bxc4 Nd5 10. Bxe7 Qxe7 11. O-O Nxc3 12. Rxc3 e5 1-0
"""

SEEDS = [1765000000 + 7919 * i for i in range(8)]


def run(program, folder, commands):
    result = subprocess.run([program], input="".join(c + "\n" for c in commands), capture_output=True, text=True,
                            cwd=folder, timeout=120)
    return result.stdout


def main():
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(data, "book", "master_games.pgn")) as f:
            first_game = f.read().split("[Event", 2)[1]
        with open(os.path.join(folder, "games.pgn"), "w") as f:
            f.write("[Event" + first_game + SECOND_GAME)
        out = run(program, folder, ["createbook games.pgn Marrowquillen.book", "quit"])
        if "processed 2 games" not in out:
            print(out)
            print("FAIL: the book was not built from both games")
            return 1
        picks = {}
        for seed in SEEDS:
            out = run(program, folder, ["uci", f"seed {seed}", "ucinewgame", "position startpos", "go depth 1", "quit"])
            moves = re.findall(r"^bestmove (\S+)", out, re.M)
            if "Successfully loaded opening book file (Marrowquillen.book)" not in out or len(moves) != 1:
                print(out)
                print(f"FAIL: seed {seed}: no book or no single bestmove")
                return 1
            picks[seed] = moves[0]
        print(picks)
        if set(picks.values()) != {"e2e4", "d2d4"}:
            print("FAIL: the picks over the seeds are not both book moves")
            return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
