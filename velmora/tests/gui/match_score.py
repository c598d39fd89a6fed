#!/usr/bin/env python3
"""Counts velmora's points in a match's PGN (a win 1, a draw 1/2) and prints
them with the percentage; exits 1 when --minimum is given and not reached.

usage: match_score.py <games.pgn> [--minimum percent]
"""
import argparse
import re

POINTS = {"1-0": (1.0, 0.0), "0-1": (0.0, 1.0), "1/2-1/2": (0.5, 0.5)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pgn")
    parser.add_argument("--minimum", type=float)
    args = parser.parse_args()
    text = open(args.pgn, encoding="utf-8", errors="replace").read()
    score = games = wins = draws = losses = 0
    for chunk in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', chunk, re.MULTILINE))
        if tags.get("Result") not in POINTS:
            continue
        white, black = POINTS[tags["Result"]]
        points = white if "velmora" in tags.get("White", "").lower() else black
        games += 1
        score += points
        wins += points == 1.0
        draws += points == 0.5
        losses += points == 0.0
    percent = 100.0 * score / games if games else 0.0
    print(f"velmora: {score:g} of {games} ({percent:.1f} %), +{wins} ={draws} -{losses}")
    if args.minimum is not None and (games == 0 or percent < args.minimum):
        print(f"below the minimum of {args.minimum:g} %")
        return 1
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
