#!/usr/bin/env python3
"""Counts the engine's points in a match's PGN (a win 1, a draw 1/2) and
prints them with the percentage; exits 1 when --minimum is given and not
reached.

usage: match_score.py <games.pgn> --engine NAME [--minimum percent]
"""
import argparse
import re
import sys

POINTS = {"1-0": (1.0, 0.0), "0-1": (0.0, 1.0), "1/2-1/2": (0.5, 0.5)}


def score(text, engine):
    """(points, games, wins, draws, losses) of the engine."""
    points = games = wins = draws = losses = 0
    for chunk in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', chunk, re.MULTILINE))
        if tags.get("Result") not in POINTS:
            continue
        white, black = POINTS[tags["Result"]]
        won = white if engine.lower() in tags.get("White", "").lower() else black
        games += 1
        points += won
        wins += won == 1.0
        draws += won == 0.5
        losses += won == 0.0
    return points, games, wins, draws, losses


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("pgn")
    parser.add_argument("--engine", required=True, help="the name the engine gives itself")
    parser.add_argument("--minimum", type=float)
    args = parser.parse_args(argv)
    with open(args.pgn, encoding="utf-8", errors="replace") as source:
        points, games, wins, draws, losses = score(source.read(), args.engine)
    percent = 100.0 * points / games if games else 0.0
    print(f"{args.engine}: {points:g} of {games} ({percent:.1f} %), +{wins} ={draws} -{losses}")
    if args.minimum is not None and (games == 0 or percent < args.minimum):
        print(f"below the minimum of {args.minimum:g} %")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
