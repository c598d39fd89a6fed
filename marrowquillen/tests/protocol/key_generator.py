#!/usr/bin/env python3
"""The position keys the program prints ("hv", "ph" and "rh" of "print") for
the start position and after 1.e4, computed here on their own from the
definition of the key generator: 55 seed words, an additive lagged-Fibonacci
step word[k] += word[j] with j = 23, k = 54 counting down, two steps to a
64-bit value (low half first), and the order in which the tables are drawn.

usage: key_generator.py PROGRAM
"""
import os
import re
import subprocess
import sys
import tempfile

SEED = """5414D5F4 B3935330 D0773E27 AC62A182 5DB20C92 C1E618AC D003926A 171FA3B3
9AD12101 762172C1 BC5D9DC3 07B72A70 6E5AC890 F7BE54D1 0D6332FA 56BA8FBE
EBA585EC 571421C5 96B3C079 12EB9B92 C07C0978 0700C5BD 31A43513 74EBA4AA
4EC55DB5 2C91C2E9 208771F6 304EE204 1E004673 F3AC22F9 A8561FEB DED13435
D03E7513 DAE66BC2 01C20BE1 46638997 FB26CE62 01F87FC3 C0016099 44429270
B04F4481 F31B8AD7 86DD7A46 03E72091 96A22589 74DCB7D4 12D0FC03 474A16E8
2FF5717C 54BDED92 783A9487 E767978C 3052D5CD 16ECA191 8EAF6D15"""


def draws():
    words = [int(w, 16) for w in SEED.split()]
    j, k = 23, 54
    while True:
        halves = []
        for _ in range(2):
            words[k] = (words[k] + words[j]) & 0xFFFFFFFF
            halves.append(words[k])
            j = 54 if j == 0 else j - 1
            k = 54 if k == 0 else k - 1
        yield halves[0] | halves[1] << 32


def tables():
    gen = draws()
    piece = {}  # (square, colour, letter) -> key
    for square in range(64):
        for _ in range(8):
            next(gen)
        for letter in "PNBRQK":
            piece[square, 0, letter] = next(gen)
        for _ in range(2):
            next(gen)
        for letter in "PNBRQK":
            piece[square, 1, letter] = next(gen)
    castling = [next(gen) for _ in range(4)]
    side = next(gen)
    en_passant = [next(gen) for _ in range(64)]
    return piece, castling, side, en_passant


def square(name):  # h1 = 0, a1 = 7, a8 = 63
    return (int(name[1]) - 1) * 8 + 7 - (ord(name[0]) - ord("a"))


def keys(placement, white_to_move, rights, ep):
    piece, castling, side, en_passant = tables()
    main = pawns = 0
    for rank_index, rank in enumerate(placement.split("/")):
        file = 0
        for ch in rank:
            if ch.isdigit():
                file += int(ch)
                continue
            sq = square("abcdefgh"[file] + str(8 - rank_index))
            value = piece[sq, 0 if ch.isupper() else 1, ch.upper()]
            main ^= value
            if ch.upper() == "P":
                pawns ^= value
            file += 1
    for index in rights:
        main ^= castling[index]
    if ep:
        main ^= en_passant[square(ep)]
    if white_to_move:
        main ^= side
        pawns ^= side
    return main, pawns


def printed(program, commands):
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run([program], input="\n".join(commands + ["quit"]) + "\n", capture_output=True,
                             text=True, cwd=folder, timeout=60).stdout
    hv = [int(x, 16) for x in re.findall(r"hv =  0x([0-9A-F]{16})", out)]
    ph = [int(x, 16) for x in re.findall(r"ph =  0x([0-9A-F]{16})", out)]
    rh = [int(x, 16) for x in re.findall(r"rh =  0x([0-9A-F]{16})", out)]
    return list(zip(hv, ph, rh))


def main():
    program = os.path.abspath(sys.argv[1])
    expected = [
        keys("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", True, [0, 1, 2, 3], None),
        keys("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", False, [0, 1, 2, 3], "e3"),
    ]
    got = printed(program, ["position startpos", "print", "position startpos moves e2e4", "print",
                            "seed 12345", "position startpos", "print"])
    expected.append(expected[0])  # any seed gives the same keys
    failures = 0
    for (main_key, pawn_key), (hv, ph, rh) in zip(expected, got + [(None, None, None)] * 3):
        # The clock is 0 in both positions, so "rh" equals "hv".
        if (hv, ph, rh) != (main_key, pawn_key, main_key):
            failures += 1
            print(f"expected hv={main_key:016X} ph={pawn_key:016X}, got {hv} {ph} {rh}")
    print("keys match" if not failures else f"{failures} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
