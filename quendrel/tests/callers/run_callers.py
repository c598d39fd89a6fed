#!/usr/bin/env python3
"""Drives a caller of the library through its statuses, lookups and randomly
mutated inputs, and checks every line it prints.

    run_callers.py --library LIB [--preload RUNTIME] [--seed N] [--fuzz-rounds N] -- CALLER...

CALLER is the command of caller.c or caller.py (possibly behind valgrind); the
library path is appended to it. A caller.py runs on this script's interpreter.
--preload loads a sanitizer's runtime into a caller that is not instrumented
itself (Python), without checking that caller's own leaks. Each session runs the caller once, in a folder
that holds the key files (or lacks them), with books in ../books/.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

import book_files

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
START_BLACK = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
AFTER_E4_WHITE = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1"
AFTER_D4 = "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1"
AFTER_NF3 = "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1"
NEVER_OFFERED = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"
AFTER_CASTLING = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"
AFTER_EN_PASSANT = "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3"
AFTER_LAST_MOVE = "rnbqkbnr/1p2pppp/p2p4/8/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 4"
TRANSPOSED = "rnbqkb1r/pppppppp/5n2/8/2PP4/8/PP2PPPP/RNBQKBNR b KQkq c3 0 2"
AFTER_NC3 = "rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR b KQkq - 1 1"

MAIN_LINES = [
    ["e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1", "f8e7"],
    ["e2e4", "e7e5", "g1f3", "g8f6?", "f3e5"],
    ["e2e4", "c7c5"],
    ["e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "c7d6"],
    ["d2d4", "g8f6", "c2c4", "g7g6"],
    ["c2c4", "g8f6", "d2d4", "e7e6"],
    ["b1c3?", "d7d5"],
    ["g1f3"],
]
PREFERRED_LINES = [["d2d4", "d7d5"], ["c2c4", "e7e5"]]
MANY_FIRST_MOVES = ["a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                    "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"]
WEIGHTED = 13  # candidates past the 13th have weight 0


def square_name(square):
    return "abcdefgh"[square % 8] + "12345678"[square // 8]


WIDE_FIRST_MOVES = [square_name(f) + square_name(t) for f in range(16, 48) for t in range(5)]
LONG_LINE = [("g1f3", "g8f6", "f3g1", "f6g8")[ply % 4] for ply in range(250)]


def moves_text(moves):
    return ",".join(move.upper() for move in moves) or "-"


def found(moves):
    """The line expected for a lookup that finds these moves; "*": any weighted one."""
    return "find 0 count %d moves %s chosen %s" % (len(moves), moves_text(moves), "*" if moves else "-")


NOT_FOUND = found([])
REJECTED = "find 3 count unset moves - chosen -"
NOT_LOADED = "find 1 count 0 moves - chosen -"
NULL_ARGUMENT = "find 2 count 0 moves - chosen -"
NULL_COUNT = "find 2 count unset moves - chosen -"

REJECTED_TEXTS = [
    "rnbqkbnr/pppppppp/8/8/8/9/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/08/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP?/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPX/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
    "8/8/8 w",
    "",
]


def write_files(root):
    books = os.path.join(root, "books")
    os.makedirs(books)
    contents = {
        "main.bin": book_files.encode_book(MAIN_LINES),
        "preferred.bin": book_files.encode_book(PREFERRED_LINES),
        "many.bin": book_files.encode_book([[move] for move in MANY_FIRST_MOVES]),
        "wide.bin": book_files.encode_book([[move] for move in WIDE_FIRST_MOVES]),
        "long.bin": book_files.encode_book([LONG_LINE, ["e2e4"]]),
        "empty.bin": b"",
        "one.bin": b"\x0c",
    }
    for name, data in contents.items():
        with open(os.path.join(books, name), "wb") as out:
            out.write(data)
    os.makedirs(os.path.join(books, "folder.bin"))

    first, second = (book_files.key_file(table) for table in book_files.key_tables())
    other_first = bytearray(first)
    other_first[4 * (2 * book_files.CELLS + 2)] ^= 1  # the white pawn on a2
    folders = {
        "keys": {"random1.bin": first, "random2.bin": second},
        "no_random1": {"random2.bin": second},
        "no_random2": {"random1.bin": first},
        "short_keys": {"random1.bin": first, "random2.bin": second[:-1]},
        "other_keys": {"random1.bin": bytes(other_first), "random2.bin": second},
    }
    for folder, files in folders.items():
        os.makedirs(os.path.join(root, folder))
        for name, data in files.items():
            with open(os.path.join(root, folder, name), "wb") as out:
                out.write(data)


class Session:
    """One run of the caller: commands, each with its expected line or None
    for a line that only has to be well formed."""

    def __init__(self, name, folder="keys"):
        self.name, self.folder, self.steps, self.stderr_has = name, folder, [], None
        self.check_lines = None  # a further check of all lines: returns a fault or None

    def add(self, command, expected=None):
        self.steps.append((command, expected))
        return self

    def find(self, text, expected=None):
        return self.add("find " + text, expected)


def book(name):
    return "../books/" + name


def scenario_sessions():
    order = Session("calling order and statuses")
    order.find(START, NOT_LOADED)
    order.add("init %s %s" % (book("preferred.bin"), book("main.bin")), "init 0")
    order.find(START, found(["d2d4", "c2c4"]))
    order.add("close", "close").find(START, NOT_LOADED)
    for preferred in ("-", book("missing.bin"), book("empty.bin"), book("one.bin")):
        order.add("init %s %s" % (preferred, book("main.bin")), "init 1").find(START, found(
            ["e2e4", "d2d4", "c2c4", "g1f3"]))
    for main in (book("missing.bin"), "-", book("folder.bin")):
        order.add("init %s %s" % (book("preferred.bin"), main), "init 3").find(START, NOT_LOADED)
    order.add("init %s %s" % (book("preferred.bin"), book("empty.bin")), "init 4").find(START, NOT_LOADED)
    order.add("init %s %s" % (book("preferred.bin"), book("main.bin")), "init 0")
    order.add("init - %s" % book("long.bin"), "init 1")  # replaces the books loaded before
    order.find(START, found(["g1f3"])).find(AFTER_NF3, found(["g8f6"]))

    key_sessions = []
    for folder in ("no_random1", "no_random2", "short_keys", "other_keys"):
        session = Session("key files: " + folder, folder)
        session.add("init %s %s" % (book("preferred.bin"), book("main.bin")), "init 2").find(START, NOT_LOADED)
        key_sessions.append(session)

    main_only = Session("main book").add("init - %s" % book("main.bin"), "init 1")
    for text, moves in [
        (START, ["e2e4", "d2d4", "c2c4", "g1f3"]), (START_BLACK, []), (AFTER_E4, ["e7e5", "c7c5", "a7a6"]),
        (AFTER_E4_WHITE, []), (NEVER_OFFERED, ["b8c6"]), (AFTER_CASTLING, ["f8e7"]),
        (AFTER_EN_PASSANT, ["c7d6"]), (AFTER_LAST_MOVE, []), (TRANSPOSED, ["g7g6", "e7e6"]),
        (AFTER_NC3, ["d7d5"]),
    ]:
        main_only.find(text, found(moves))
    for text in REJECTED_TEXTS:
        main_only.find(text, REJECTED)
    for argument in range(1, 9):
        main_only.add("findnull %d" % argument, NULL_COUNT if argument == 8 else NULL_ARGUMENT)

    preferred = Session("preferred book").add("init %s %s" % (book("preferred.bin"), book("main.bin")), "init 0")
    preferred.find(START, found(["d2d4", "c2c4"])).find(AFTER_D4, found(["d7d5"]))
    preferred.find(AFTER_E4, found(["e7e5", "c7c5", "a7a6"])).find(START_BLACK, NOT_FOUND)
    preferred.add("stress 4 200 " + START, "stress ok")

    limits = Session("limits").add("init - %s" % book("wide.bin"), "init 1")
    limits.find(START, found(WIDE_FIRST_MOVES[:100]))
    limits.add("init - %s" % book("many.bin"), "init 1")
    for _ in range(300):
        limits.find(START, found(MANY_FIRST_MOVES))
    limits.check_lines = weights_seen
    return [order, *key_sessions, main_only, preferred, limits]


def weights_seen(lines):
    """Over 300 draws the first of 20 candidates (weight 8 of 24, and favoured
    again by every further pass) is chosen most, and others are chosen too."""
    chosen = [line.rsplit(" ", 1)[1] for line in lines if line.startswith("find 0 count 20 ")]
    counts = {move: chosen.count(move) for move in set(chosen)}
    if len(counts) < 3 or max(counts, key=counts.get) != MANY_FIRST_MOVES[0].upper():
        return "choices not weighted as expected: %s" % sorted(counts.items())
    return None


def memory_session(root):
    """A sparse main book far larger than memory, where the system refuses
    such an allocation outright rather than overcommitting it."""
    try:
        with open("/proc/sys/vm/overcommit_memory") as policy:
            if policy.read().strip() not in ("0", "2"):
                return None
        with open(os.path.join(root, "books", "huge.bin"), "wb") as huge:
            huge.truncate(8 << 40)
    except OSError:
        return None
    session = Session("memory failure").add("init - %s" % book("huge.bin"), "init 4").find(START, NOT_LOADED)
    session.stderr_has = "memory failure: "
    return session


def mutate_text(generator, text):
    data = bytearray(text.encode())
    for _ in range(generator.randint(1, 4)):
        position = generator.randint(0, len(data))
        operation = generator.randrange(6)
        if operation == 0 and data:
            data[min(position, len(data) - 1)] = generator.randint(1, 255)
        elif operation == 1:
            data.insert(position, generator.choice(b"0123456789/ wbPNBRQKpnbrqk?-\x7f\xff"))
        elif operation == 2 and data:
            del data[min(position, len(data) - 1)]
        elif operation == 3:
            del data[position:]
        elif operation == 4:
            data[position:position] = data[generator.randint(0, len(data)):][:generator.randint(1, 20)]
        else:
            data[position:position] = str(generator.randint(0, 99)).encode()
    return bytes(data)


def mutate_book(generator, data):
    data = bytearray(data)
    operation = generator.randrange(7)
    if operation == 0:
        return bytes(generator.getrandbits(8) for _ in range(generator.randint(0, 600)))
    if operation == 1:  # a line too deep for the record stack
        deep = bytes(generator.getrandbits(8) & 0x3F if i % 2 == 0 else generator.getrandbits(8)
                     for i in range(2 * generator.randint(190, 260)))
        position = 2 * generator.randint(0, len(data) // 2)
        return bytes(data[:position] + deep + data[position:])
    for _ in range(generator.randint(1, 8)):
        position = generator.randint(0, max(len(data) - 1, 0))
        if operation == 2 and data:
            data[position] ^= 1 << generator.randrange(8)
        elif operation == 3 and data:
            data[position] = generator.choice((0xFF, 0x00, 0x40, 0x80, 0xC0, 0x3F, generator.getrandbits(8)))
        elif operation == 4:
            del data[position:]
        elif operation == 5:
            data[position:position] = data[generator.randint(0, len(data)):][:generator.randint(1, 40)]
        else:
            data[position:position] = bytes(generator.getrandbits(8) for _ in range(generator.randint(1, 9)))
    return bytes(data)


FUZZ_TEXTS = [START, START_BLACK, AFTER_E4, AFTER_D4, NEVER_OFFERED, AFTER_CASTLING, AFTER_EN_PASSANT,
              TRANSPOSED, AFTER_NC3, AFTER_NF3]


def fuzz_sessions(root, generator, rounds):
    texts = Session("mutated position texts")
    texts.add("init %s %s" % (book("preferred.bin"), book("main.bin")), "init 0")
    for _ in range(rounds * 3):
        texts.add("findhex " + mutate_text(generator, generator.choice(FUZZ_TEXTS)).hex())

    books = Session("mutated books")
    originals = {name: open(os.path.join(root, "books", name), "rb").read() for name in ("preferred.bin", "main.bin")}
    for round_number in range(rounds):
        mutated = "mutated-%d.bin" % round_number
        which = generator.choice(("preferred.bin", "main.bin"))
        with open(os.path.join(root, "books", mutated), "wb") as out:
            out.write(mutate_book(generator, originals[which]))
        if which == "main.bin":
            books.add("init %s %s" % (book("preferred.bin"), book(mutated)))
        else:
            books.add("init %s %s" % (book(mutated), book("main.bin")))
        books.find(START).find(generator.choice(FUZZ_TEXTS))
        books.add("findhex " + mutate_text(generator, generator.choice(FUZZ_TEXTS)).hex())
    return [texts, books]


MOVE = re.compile(r"^[A-H][1-8][A-H][1-8]$")
FIND_LINE = re.compile(r"^find (-?\d+) count (\S+) moves (\S+) chosen (\S+)$")


def find_line_fault(line, books_loaded):
    """What is wrong with a lookup's line, whatever the position; None if nothing."""
    match = FIND_LINE.match(line)
    if not match:
        return "malformed line"
    status, count, moves, chosen = match.groups()
    if status == "3":
        return None if (count, moves, chosen) == ("unset", "-", "-") else "rejected text with outputs"
    if status in ("1", "2"):
        if books_loaded and status == "1":
            return "books reported missing"
        return None if moves == "-" and chosen == "-" and count in ("0", "unset") else "failure with outputs"
    if status != "0" or not books_loaded:
        return "unexpected status"
    listed = [] if moves == "-" else moves.split(",")
    if count != str(len(listed)) or len(listed) > 100 or not all(MOVE.match(move) for move in listed):
        return "count and candidates disagree"
    if (chosen == "-") != (not listed):
        return "chosen move and candidates disagree"
    if listed and chosen not in listed[:WEIGHTED]:
        return "chosen move is not a weighted candidate"
    return None


def matches(expected, line):
    if expected.endswith("chosen *"):
        return line.startswith(expected[:-1])
    return line == expected


def run_session(caller, library, root, session, preload=None):
    commands = "".join(command + "\n" for command, _ in session.steps)
    environment = dict(os.environ)
    if preload:
        environment["LD_PRELOAD"] = preload
        environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    # A failed allocation must come back as a null pointer under the sanitizers too.
    for options in ("ASAN_OPTIONS", "TSAN_OPTIONS"):
        environment[options] = (environment.get(options, "") + ":allocator_may_return_null=1").lstrip(":")
    result = subprocess.run(caller + [library], input=commands.encode(), cwd=os.path.join(root, session.folder),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment, timeout=600)
    faults = []
    if result.returncode != 0:
        faults.append("caller exited with %d" % result.returncode)
    lines = result.stdout.decode("latin-1").splitlines()
    if len(lines) != len(session.steps):
        faults.append("%d lines for %d commands" % (len(lines), len(session.steps)))
    books_loaded = False
    for (command, expected), line in zip(session.steps, lines):
        if command.startswith("init"):
            books_loaded = line in ("init 0", "init 1")
        elif command == "close":
            books_loaded = False
        fault = find_line_fault(line, books_loaded) if line.startswith("find") else None
        if fault is None and command.startswith("init") and line not in ("init %d" % s for s in range(5)):
            fault = "unknown status"
        if fault is None and expected is not None and not matches(expected, line):
            fault = "expected: " + expected
        if fault:
            faults.append("%s\n    command: %s\n    got:     %s" % (fault, command[:200], line))
    if session.check_lines and session.check_lines(lines):
        faults.append(session.check_lines(lines))
    stderr = result.stderr.decode("latin-1")
    if session.stderr_has and session.stderr_has not in stderr:
        faults.append("standard error lacks %r" % session.stderr_has)
    if faults:
        print("FAILED session %s" % session.name)
        for fault in faults[:20]:
            print("  " + fault)
        if stderr:
            print("  standard error:\n" + stderr[-4000:])
    return not faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--library", required=True)
    parser.add_argument("--preload")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--fuzz-rounds", type=int, default=1000)
    parser.add_argument("caller", nargs="+")
    arguments = parser.parse_args()
    library = os.path.abspath(arguments.library)
    caller = [os.path.abspath(word) if os.path.exists(word) else word for word in arguments.caller]
    if caller[0].endswith(".py"):
        caller.insert(0, sys.executable)
    with tempfile.TemporaryDirectory(prefix="quendrel-callers-") as root:
        write_files(root)
        sessions = scenario_sessions()
        memory = memory_session(root)
        if memory:
            sessions.append(memory)
        else:
            print("memory failure session skipped: this system may overcommit memory")
        sessions += fuzz_sessions(root, random.Random(arguments.seed), arguments.fuzz_rounds)
        passed = [run_session(caller, library, root, session, arguments.preload) for session in sessions]
    print("%d of %d sessions passed (fuzz seed %d)" % (sum(passed), len(passed), arguments.seed))
    return 0 if all(passed) else 1


if __name__ == "__main__":
    sys.exit(main())
