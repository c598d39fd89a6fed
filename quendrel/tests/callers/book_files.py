"""Key files and books made up for the caller tests."""
import random
import struct

CELLS = 80
TABLE_SIZE = 14 * CELLS
START_KEYS = (0x05035C45, 0xF1B92B1F)
WHITE_BACK_RANK = (5, 3, 4, 6, 7, 4, 3, 5)
WHITE_KING_ON_E1 = 7 * CELLS + 4 * 10 + 1


def initial_placement():
    """(code, cell) of every piece of the initial position; cell = file × 10 + rank."""
    for file in range(8):
        yield WHITE_BACK_RANK[file], file * 10 + 1
        yield 2, file * 10 + 2
        yield 8, file * 10 + 7
        yield WHITE_BACK_RANK[file] + 6, file * 10 + 8


def key_tables(seed=7):
    """Two random tables, adjusted so that the initial position has the start keys."""
    generator = random.Random(seed)
    tables = [[generator.getrandbits(32) for _ in range(TABLE_SIZE)] for _ in range(2)]
    for table, start_key in zip(tables, START_KEYS):
        key = 0
        for code, cell in initial_placement():
            key ^= table[code * CELLS + cell]
        table[WHITE_KING_ON_E1] ^= key ^ start_key
    return tables


def key_file(table):
    return struct.pack("<%dI" % len(table), *table)


def book_square(name):
    return (ord(name[1]) - ord("1")) * 8 + ord(name[0]) - ord("a")


def encode_book(lines):
    """A book of lines of moves such as "e2e4"; a move ending in "?" is never
    offered. Lines sharing a prefix share the tree's nodes; the end record
    0xFF 0xFF follows."""
    root = {}
    for line in lines:
        node = root
        for token in line:
            move = token.rstrip("?")
            if move not in node:
                node[move] = (not token.endswith("?"), {})
            node = node[move][1]
    out = bytearray()

    def append(node):
        for index, (move, (offered, children)) in enumerate(node.items()):
            first = book_square(move[:2])
            if index == len(node) - 1:
                first |= 0x40
            if not children:
                first |= 0x80
            out.extend((first, book_square(move[2:]) | (0x40 if offered else 0)))
            append(children)

    append(root)
    return bytes(out + b"\xff\xff")
