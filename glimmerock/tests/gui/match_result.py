#!/usr/bin/env python3
"""Prints how each game of a match ended and exits 1 unless all the games
asked for ended by the rules (mate, stalemate, a draw rule, resignation,
agreement, adjudication) with glimmerock never losing on time.

usage: match_result.py <games.pgn> <games expected>
"""
import re
import sys

FAULT = re.compile(r"illegal|forfeit|crash|disconnect|abort|died|error", re.IGNORECASE)


def main():
    text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
    finished = 0
    ok = True
    for game in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', game, re.MULTILINE))
        if not tags:
            continue
        end = re.search(r"\{([^{}]*)\}\s*(1-0|0-1|1/2-1/2|\*)\s*$", game)
        how, result = (end.group(1), end.group(2)) if end else ("", "*")
        print(f"{tags.get('White')} - {tags.get('Black')}: {how} {result}")
        if result == "*" or FAULT.search(how):
            ok = False
        elif "on time" in how:
            loser = tags.get("Black") if how.startswith("White") else tags.get("White")
            if "glimmerock" in (loser or "").lower():
                ok = False
        finished += result != "*"
    if finished != int(sys.argv[2]):
        print(f"{finished} of {sys.argv[2]} games finished")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
