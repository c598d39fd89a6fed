#!/usr/bin/env python3
"""Random command streams, as a careless user or a broken GUI might type
them, through a pipe into one of the engines: plausible commands of that
engine with odd numbers, mutated FENs and moves, junk and over-long lines.
Each run is a new program in an empty folder; it must end by itself once its
input ends (or after its quit command), with status 0, within the time limit,
and print no sanitizer report.

usage: command_stream.py <binary> [--engine velmora|marrowquillen|glimmerock]
                         [--runs N] [--seed S] [--limit SECONDS] [--launcher COMMAND]

--launcher starts the program through another one, as scripts/wine-run
starts a Windows program.
"""
import argparse
import os
import random
import shlex
import subprocess
import sys
import tempfile

# Files each engine finds in its folder: small tables, shallow searches.
FILES = {
    "velmora": {"Velmora.ini": "SIZE_HT=1\nmax_sd=4\nENABLE_LOG=FALSE\n"},
    "marrowquillen": {},
    "glimmerock": {},
}
QUIT = {"velmora": "quit", "marrowquillen": "quit", "glimmerock": "quit"}

FENS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "7k/6Q1/6K1/8/8/8/8/8 b - -",
    "8/8/8/8/8/8/6k1/4K2R w K -",
    "bnrbkqnr/pppppppp/8/8/8/8/PPPPPPPP/BNRBKQNR w CHch -",
    "4k3/1P6/8/8/8/8/8/4K3 w - -",
]
MOVES = ["e2e4", "e7e5", "g1f3", "b8c6", "e4", "Nf3", "O-O", "O-O-O", "e1g1", "b7b8q", "b8=Q", "a1a1", "zz", "h7h8n"]
NUMBERS = ["0", "1", "2", "3", "5", "40", "59", "60", "-1", "2147483647", "2147483648", "99999999999",
           "1e9", "3.5", "abc", "0x10", "+4", "0:30", "5:60", "nan", "inf", ""]


def number(rng):
    return rng.choice(NUMBERS)


def mutated_fen(rng):
    fen = list(rng.choice(FENS))
    for _ in range(rng.randrange(0, 4)):
        i = rng.randrange(len(fen))
        action = rng.randrange(3)
        if action == 0:
            del fen[i]
        elif action == 1:
            fen.insert(i, rng.choice("pnbrqkPNBRQK12345678/ -wbKQkqa3e6x"))
        else:
            fen[i] = rng.choice("pnbrqkPNBRQK12345678/ -")
    return "".join(fen)


def velmora_command(rng):
    n = number
    choices = [
        lambda: "new", lambda: "force", lambda: "go", lambda: "?", lambda: "undo", lambda: "remove",
        lambda: "analyze", lambda: "exit", lambda: ".", lambda: "..", lambda: "hint", lambda: "bk", lambda: "draw",
        lambda: "edit", lambda: rng.choice(["#", "c", "Ke1", "ke8", "Pa7", "xe1", "castle +w00 -b000", "white"]),
        lambda: f"setboard {mutated_fen(rng)}", lambda: f"position fen {mutated_fen(rng)}",
        lambda: "position startpos moves " + " ".join(rng.choice(MOVES) for _ in range(rng.randrange(5))),
        lambda: rng.choice(MOVES), lambda: f"result {rng.choice(['1-0', '0-1', '1/2-1/2', '*', 'x'])} {{why}}",
        lambda: f"level {n(rng)} {n(rng)} {n(rng)}", lambda: f"time {n(rng)}", lambda: f"otim {n(rng)}",
        lambda: f"st {n(rng)}", lambda: f"sd {n(rng)}", lambda: f"ping {n(rng)}", lambda: f"rating {n(rng)} {n(rng)}",
        lambda: f"perft {rng.choice(['1', '2', '3', '0', '13', '2147483648', 'x'])}",
        lambda: f"selectivite {n(rng)}", lambda: f"noise {n(rng)}", lambda: f"book {rng.choice(['on', 'off'])}",
        lambda: f"ponder {rng.choice(['on', 'off'])}", lambda: rng.choice(["hard", "easy", "post", "nopost"]),
        lambda: "xboard", lambda: "protover 2", lambda: "uci", lambda: "isready", lambda: "ucinewgame",
        lambda: f"go {rng.choice(['depth', 'movetime', 'wtime', 'btime', 'winc', 'movestogo', 'infinite', 'ponder'])}"
                f" {n(rng)}",
        lambda: "stop", lambda: "ponderhit",
        lambda: f"setoption name {rng.choice(['Hash', 'Number of threads', 'NalimovCache', 'Nullmove', 'Ponder'])}"
                f" value {n(rng)}",
        lambda: junk_bytes(rng), lambda: long_line(rng),
    ]
    return rng.choice(choices)()


def junk_bytes(rng):
    return "".join(chr(rng.randrange(1, 256)) for _ in range(rng.randrange(1, 30)))


def long_line(rng):
    return "x" * rng.choice([300, 5000, 70000])


def junk(rng):
    return rng.choice([lambda: junk_bytes(rng), lambda: long_line(rng)])()


def uci_position(rng):
    return rng.choice([lambda: f"position fen {mutated_fen(rng)}",
                       lambda: "position startpos moves " + " ".join(rng.choice(MOVES) for _ in range(rng.randrange(5))),
                       lambda: f"position fen {mutated_fen(rng)} moves {rng.choice(MOVES)}"])()


def uci_go(rng):
    words = ["depth", "movetime", "wtime", "btime", "winc", "binc", "movestogo", "nodes", "infinite", "ponder"]
    return "go" + "".join(f" {rng.choice(words)} {number(rng)}" for _ in range(rng.randrange(3)))


def marrowquillen_command(rng):
    n = number
    options = ["Hash", "PawnHash", "EvalHash", "NumThreads", "NumBeers", "Ponder", "OwnBook", "TraceLevel",
               "TimeBuffer", "UCI_Chess960", "LogStats", "Nonsense"]
    choices = [
        lambda: "uci", lambda: "isready", lambda: "ucinewgame", lambda: "stop", lambda: "ponderhit",
        lambda: "print", lambda: "help", lambda: "xboard", lambda: "nobook", lambda: uci_position(rng),
        lambda: uci_go(rng), lambda: f"setoption name {rng.choice(options)} value {rng.choice([n(rng), 'true', 'false'])}",
        lambda: f"loadfen {mutated_fen(rng)}", lambda: "load missing.fen", lambda: f"eval {n(rng)}",
        lambda: f"{rng.choice(['perft', 'divide', 'perfte'])} {rng.choice(['1', '2', '3', '0', '-1', 'x'])}",
        lambda: f"sd {n(rng)}", lambda: f"st {n(rng)}", lambda: f"seed {n(rng)}",
        lambda: f"result {rng.choice(['1-0', '0-1', '1/2-1/2', '*', 'x'])}", lambda: rng.choice(MOVES),
        lambda: "createbook missing.pgn out.book", lambda: "dumppgn missing.pgn", lambda: junk(rng),
    ]
    return rng.choice(choices)()


def glimmerock_command(rng):
    n = number
    options = ["Hash", "2nd", "memory", "extend", "reduce", "Ponder", "Nonsense"]
    values = ["full", "on", "off", "true", "false"]
    choices = [
        lambda: "uci", lambda: "isready", lambda: "ucinewgame", lambda: "stop", lambda: "ponderhit",
        lambda: uci_position(rng), lambda: uci_go(rng),
        lambda: f"setoption name {rng.choice(options)} value {rng.choice([n(rng), rng.choice(values)])}",
        lambda: rng.choice(MOVES), lambda: junk(rng),
    ]
    return rng.choice(choices)()


COMMANDS = {"velmora": velmora_command, "marrowquillen": marrowquillen_command, "glimmerock": glimmerock_command}


def run(binary, engine_name, seed, limit, launcher=()):
    rng = random.Random(seed)
    lines = [COMMANDS[engine_name](rng) for _ in range(rng.randrange(5, 40))]
    if rng.random() < 0.3:
        lines.append(QUIT[engine_name])
    data = "".join(line + "\n" for line in lines).encode("latin-1")
    with tempfile.TemporaryDirectory() as folder:
        for name, text in FILES[engine_name].items():
            with open(os.path.join(folder, name), "w") as file:
                file.write(text)
        engine = subprocess.Popen([*launcher, binary], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
        try:
            _, errors = engine.communicate(data, timeout=limit)
        except subprocess.TimeoutExpired:
            engine.kill()
            engine.communicate()
            return f"seed {seed}: still running after {limit} s"
        report = errors.decode("latin-1")
        if engine.returncode != 0 or "Sanitizer" in report or "runtime error" in report:
            return f"seed {seed}: exit status {engine.returncode}\n{report[-3000:]}"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--engine", choices=sorted(COMMANDS), default="velmora")
    parser.add_argument("--runs", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--limit", type=float, default=120)
    parser.add_argument("--launcher", default="")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    launcher = shlex.split(args.launcher)
    failures = [f for f in (run(binary, args.engine, args.seed + i, args.limit, launcher) for i in range(args.runs))
                if f]
    for failure in failures:
        print(failure)
    print(f"{args.runs - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
