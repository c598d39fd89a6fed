#!/usr/bin/env python3
"""The GUI matches' readers of the games the GUI saved."""
import io
import os
import runpy
import unittest

GUI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gui")
ENDINGS = runpy.run_path(os.path.join(GUI, "game_endings.py"))
SCORE = runpy.run_path(os.path.join(GUI, "match_score.py"))


def game(white, black, comment, result):
    """One game as the GUI saves it: tags, a move and the ending's comment."""
    return (f'[Event "match"]\n[White "{white}"]\n[Black "{black}"]\n[Result "{result}"]\n\n'
            f"1. e4 e5 {{{comment}}} {result}\n")


ENGINE = "Velmora 3.5.1"
OPPONENT = "Phalanx XXV"


class GameEndings(unittest.TestCase):
    def test_endings(self):
        cases = [  # games, games asked for, accepted
            ([game(ENGINE, OPPONENT, "White mates", "1-0")], 1, True),
            ([game(OPPONENT, ENGINE, "Draw by repetition", "1/2-1/2")], None, True),
            ([game(ENGINE, OPPONENT, "Black wins on time", "0-1")], 1, False),
            ([game(OPPONENT, ENGINE, "White wins on time", "1-0")], 1, False),
            ([game(ENGINE, OPPONENT, "White wins on time", "1-0")], 1, True),
            ([game(ENGINE, OPPONENT, "Illegal move by Black", "1-0")], 1, False),
            ([game(ENGINE, OPPONENT, "xboard exit", "*")], 1, False),
            ([game(ENGINE, OPPONENT, "White mates", "1-0")], 2, False),
            ([game(ENGINE, OPPONENT, "White mates", "1-0"), game(OPPONENT, ENGINE, "Black resigns", "1-0")], 2, True),
        ]
        for games, asked, accepted in cases:
            with self.subTest(games=games, asked=asked):
                self.assertEqual(ENDINGS["check"]("\n".join(games), "velmora", asked, out=io.StringIO()), accepted)


class MatchScore(unittest.TestCase):
    def test_points_with_either_colour(self):
        text = "\n".join([game(ENGINE, OPPONENT, "White mates", "1-0"),
                          game(OPPONENT, ENGINE, "Draw by repetition", "1/2-1/2"),
                          game(OPPONENT, ENGINE, "White mates", "1-0"),
                          game(ENGINE, OPPONENT, "xboard exit", "*")])
        self.assertEqual(SCORE["score"](text, "velmora"), (1.5, 3, 1, 1, 1))


if __name__ == "__main__":
    unittest.main()
