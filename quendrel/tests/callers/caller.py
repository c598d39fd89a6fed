#!/usr/bin/env python3
"""A chess program's use of the library through ctypes.

    caller.py LIBRARY < COMMANDS

Runs the same commands as caller.c and prints the same lines; see there.
"""
import ctypes
import sys
import threading

MAX_CANDIDATES = 100
NO_BOOKS_LOADED = 1
START_POSITION = b"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
UNSET = -(2**31)


class Library:
    def __init__(self, path):
        self.dll = ctypes.CDLL(path)
        self.initialize = self.dll.INITIALIZE
        self.initialize.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.initialize.restype = ctypes.c_int32
        self.find_opening = self.dll.FIND_OPENING
        self.find_opening.argtypes = [ctypes.c_char_p] + [ctypes.c_char_p] * 6 + [ctypes.POINTER(ctypes.c_int32)]
        self.find_opening.restype = ctypes.c_int32
        self.close_book = self.dll.CLOSE_BOOK
        self.close_book.argtypes = []
        self.close_book.restype = None

    def look_up(self, text, null_argument=0):
        """Returns (status, count or None, [moves], chosen) for one call."""
        chosen_from = ctypes.create_string_buffer(b"x", 3)
        chosen_to = ctypes.create_string_buffer(b"x", 3)
        columns = [ctypes.create_string_buffer(MAX_CANDIDATES) for _ in range(4)]
        count = ctypes.c_int32(UNSET)
        arguments = [text, chosen_from, chosen_to, *columns, ctypes.byref(count)]
        if 1 <= null_argument <= 8:
            arguments[null_argument - 1] = None
        status = self.find_opening(*arguments)
        written = None if null_argument == 8 or count.value == UNSET else count.value
        listed = written if written is not None and 0 < written <= MAX_CANDIDATES else 0
        moves = [b"".join(column.raw[i:i + 1] for column in columns).decode("latin-1") for i in range(listed)]
        squares = [square(buffer) if null_argument != index else "" for index, buffer in
                   ((2, chosen_from), (3, chosen_to))]
        return status, written, moves, "".join(squares)


def square(buffer):
    raw = buffer.raw
    if raw[0] == 0:
        return ""
    return raw[:2].decode("latin-1") if raw[2] == 0 and 0 not in raw[:2] else "??"


def answer_line(answer):
    status, count, moves, chosen = answer
    return "find %d count %s moves %s chosen %s" % (
        status, "unset" if count is None else count, ",".join(moves) or "-", chosen or "-")


def stress(library, paths, threads, calls, text):
    threads = threads if 1 <= threads <= 16 else 16
    init_status = library.initialize(*paths)
    reference = library.look_up(text)
    failures = []

    def look_ups():
        for _ in range(calls):
            status, count, moves, chosen = library.look_up(text)
            if status == NO_BOOKS_LOADED:
                if count != 0 or chosen:
                    failures.append("output written without books")
            elif (status, count, moves) != reference[:3]:
                failures.append("answer differs from the one without threads")
            elif count and chosen not in moves:
                failures.append("chosen move is not a candidate")
            if failures:
                return

    workers = [threading.Thread(target=look_ups) for _ in range(threads)]
    for worker in workers:
        worker.start()
    for _ in range(calls // 10 + 1):
        library.close_book()
        if library.initialize(*paths) != init_status:
            failures.append("reload gave another status")
    for worker in workers:
        worker.join()
    return "stress failed: " + failures[0] if failures else "stress ok"


def path_argument(word):
    return None if word == "-" else word.encode()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: caller.py LIBRARY < COMMANDS")
    library = Library(sys.argv[1])
    paths = (b"", b"")
    for raw_line in sys.stdin.buffer:
        line = raw_line.rstrip(b"\n")
        command, _, rest = line.partition(b" ")
        command = command.decode("latin-1")
        if command == "init":
            words = (rest.decode("latin-1").split() + ["", ""])[:2]
            paths = tuple(path_argument(word) for word in words)
            print("init %d" % library.initialize(*paths))
        elif command == "find":
            print(answer_line(library.look_up(rest)))
        elif command == "findhex":
            print(answer_line(library.look_up(bytes.fromhex(rest.decode()).split(b"\0")[0])))
        elif command == "findnull":
            print(answer_line(library.look_up(START_POSITION, int(rest))))
        elif command == "close":
            library.close_book()
            print("close")
        elif command == "stress":
            threads, calls, text = rest.split(b" ", 2)
            print(stress(library, paths, int(threads), int(calls), text))
        else:
            print("unknown command " + command)
        sys.stdout.flush()


if __name__ == "__main__":
    main()
