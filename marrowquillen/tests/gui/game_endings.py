#!/usr/bin/env python3
"""Reads a match's PGN and prints how each game ended. Exits 1 when marrowquillen
lost on time or a game ended any other way than by the rules (mate,
stalemate, a draw rule, resignation, agreement or adjudication); an opponent
that loses on time is the opponent's fault and is only reported.

usage: game_endings.py <games.pgn>
"""
import re
import sys

BAD = re.compile(r"illegal|forfeit|crash|disconnect|abort|died|error", re.IGNORECASE)


def games(text):
    for chunk in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', chunk, re.MULTILINE))
        ending = re.search(r"\{([^{}]*)\}\s*(1-0|0-1|1/2-1/2|\*)\s*$", chunk)
        if tags:
            yield tags, ending.group(1) if ending else "", ending.group(2) if ending else "*"


def main():
    failed = False
    for tags, comment, result in games(open(sys.argv[1], encoding="utf-8", errors="replace").read()):
        print(f"{tags.get('White')} - {tags.get('Black')}: {comment} {result}")
        if result == "*" or BAD.search(comment):
            failed = True
        elif "on time" in comment:
            loser = tags.get("Black") if comment.startswith("White") else tags.get("White")
            failed |= "marrowquillen" in (loser or "").lower()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
