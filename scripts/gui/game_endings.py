#!/usr/bin/env python3
"""Reads a match's PGN and prints how each game ended. Exits 1 when the engine
under test lost on time, a game ended any other way than by the rules (mate,
stalemate, a draw rule, resignation, agreement or adjudication), or, with
--games, fewer or more games finished than were asked for. An opponent that
loses on time is the opponent's fault and is only reported.

usage: game_endings.py <games.pgn> --engine NAME [--games N]
"""
import argparse
import re
import sys

BAD = re.compile(r"illegal|forfeit|crash|disconnect|abort|died|error", re.IGNORECASE)


def games(text):
    """(tags, the comment before the result, the result) of each game."""
    for chunk in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', chunk, re.MULTILINE))
        ending = re.search(r"\{([^{}]*)\}\s*(1-0|0-1|1/2-1/2|\*)\s*$", chunk)
        if tags:
            yield tags, ending.group(1) if ending else "", ending.group(2) if ending else "*"


def check(text, engine, expected=None, out=sys.stdout):
    """True when every game ended by the rules without the engine losing on time."""
    ok = True
    finished = 0
    for tags, comment, result in games(text):
        print(f"{tags.get('White')} - {tags.get('Black')}: {comment} {result}", file=out)
        if result == "*" or BAD.search(comment):
            ok = False
        elif "on time" in comment:
            loser = tags.get("Black") if comment.startswith("White") else tags.get("White")
            ok &= engine.lower() not in (loser or "").lower()
        finished += result != "*"
    if expected is not None and finished != expected:
        print(f"only {finished} of {expected} games finished", file=out)
        ok = False
    return ok


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("pgn")
    parser.add_argument("--engine", required=True, help="the name the engine gives itself")
    parser.add_argument("--games", type=int, help="how many games were asked for")
    args = parser.parse_args(argv)
    with open(args.pgn, encoding="utf-8", errors="replace") as source:
        text = source.read()
    return 0 if check(text, args.engine, args.games) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
