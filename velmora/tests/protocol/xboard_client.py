#!/usr/bin/env python3
"""A scripted xboard client: velmora plays complete games against another
xboard engine under protocol 2, the way a client program drives engines.

Per game each engine gets "new", "force" and "level"; on its turn "time" and
"otim" with its clocks, then the opponent's last move (or "go" on its first
turn), and its answer must be "move ..." in coordinates (an opponent's "O-O"
is translated). A second velmora in force mode
referees: it rejects illegal moves with its own perft-tested move generator
and announces mates, stalemates and the draw rules. The client keeps both
clocks itself (wall time from the last command to the answer, plus the
increment).

Fails on an illegal move, a protocol error (no "feature ... done=1", an
"Error" or "Illegal move" answer, a silent engine), a loss on time by velmora
or a non-zero exit status. A loss on time by the opponent is reported only.

usage: xboard_client.py [--launcher WORDS] <velmora binary> <opponent command> [games] [seconds] [increment]
  --launcher: command words velmora is run through (e.g. the wine launcher)
"""
import os
import re
import selectors
import shlex
import subprocess
import sys
import tempfile
import time

MAX_PLIES = 200  # then the game is adjudicated a draw
SLACK = 5.0      # seconds a silent engine gets beyond its clock before the client gives up
RESULT = re.compile(r"^(1-0|0-1|1/2-1/2) \{[^}]*\}")
MOVE = re.compile(r"^move (\S+)$")
COORDINATES = re.compile(r"^[a-h][1-8][a-h][1-8][nbrq]?$")
# Some engines write castling the old way; velmora is sent coordinates (san=0).
CASTLING = {("O-O", 0): "e1g1", ("O-O-O", 0): "e1c1", ("O-O", 1): "e8g8", ("O-O-O", 1): "e8c8"}
PROTOCOL_ERROR = re.compile(r"^(Error|Illegal move|tellusererror)", re.IGNORECASE)


class ProtocolError(Exception):
    pass


class Engine:
    """A program on pipes, read line by line with deadlines."""

    def __init__(self, name, command, folder):
        self.name = name
        self.process = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.process.stdout, selectors.EVENT_READ)
        self.buffer = b""
        self.started = False  # has had "go" in the current game

    def send(self, *lines):
        for line in lines:
            if os.environ.get("XBOARD_CLIENT_TRACE"):
                print(f"  {self.name}< {line}", flush=True)
            self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def read_line(self, deadline):
        while b"\n" not in self.buffer:
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not self.selector.select(remaining):
                raise ProtocolError(f"{self.name} is silent")
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                raise ProtocolError(f"{self.name} closed its output")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        if os.environ.get("XBOARD_CLIENT_TRACE"):
            print(f"  {self.name}> {line.decode(errors='replace')}", flush=True)
        return line.decode(errors="replace").rstrip("\r")

    def wait_for(self, pattern, seconds, strict):
        """The first line matching `pattern`; with `strict`, error lines fail."""
        deadline = time.monotonic() + seconds
        while True:
            line = self.read_line(deadline)
            if strict and PROTOCOL_ERROR.match(line):
                raise ProtocolError(f"{self.name}: {line}")
            found = re.match(pattern, line)
            if found:
                return found

    def quit(self):
        try:
            self.send("quit")
            return self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            return None


class Referee(Engine):
    """A velmora in force mode: answers a move with "Illegal move" or a result."""

    def __init__(self, command, folder):
        super().__init__("referee", command, folder)
        self.pings = 0
        self.send("xboard", "protover 2")
        self.wait_for(r"^feature .*done=1", 10, True)

    def new_game(self):
        self.send("new", "force")

    def play(self, move):
        """Raises on an illegal move; returns the result line when the game ended."""
        self.pings += 1
        self.send(move, f"ping {self.pings}")
        result = None
        deadline = time.monotonic() + 30
        while True:
            line = self.read_line(deadline)
            if line.startswith("Illegal move"):
                raise ProtocolError(f"illegal move {move}")
            if RESULT.match(line):
                result = line
            if line == f"pong {self.pings}":
                return result


def handshake(engine):
    engine.send("xboard", "protover 2")
    engine.wait_for(r"^feature .*done=1", 10, engine.name == "velmora")


def play_game(white, black, referee, seconds, increment):
    """Plays one game; returns (result text, loser on time or None)."""
    level = f"level 0 {int(seconds) // 60}:{int(seconds) % 60:02d} {increment:g}"
    for engine in (white, black):
        engine.started = False
        engine.send("new", "force", level, "post")
    referee.new_game()
    clocks = {white.name: seconds, black.name: seconds}
    last_move = None
    for ply in range(MAX_PLIES):
        mover, other = (white, black) if ply % 2 == 0 else (black, white)
        mover.send(f"time {max(int(clocks[mover.name] * 100), 0)}", f"otim {max(int(clocks[other.name] * 100), 0)}")
        if mover.started:
            mover.send(last_move)
        else:
            if last_move:
                mover.send(last_move)
            mover.send("go")
            mover.started = True
        sent = time.monotonic()
        found = mover.wait_for(MOVE.pattern, clocks[mover.name] + SLACK, mover.name == "velmora")
        clocks[mover.name] -= time.monotonic() - sent
        if clocks[mover.name] < 0:
            colour = "White" if mover is white else "Black"
            return f"{'0-1' if mover is white else '1-0'} {{{colour} ({mover.name}) loses on time}}", mover.name
        clocks[mover.name] += increment
        last_move = found.group(1)
        if mover.name != "velmora":
            last_move = CASTLING.get((last_move.replace("0", "O"), ply % 2), last_move)
        if not COORDINATES.match(last_move):
            raise ProtocolError(f"{mover.name} answered with {found.group(0)!r}")
        result = referee.play(last_move)
        if result:
            return result, None
    return f"1/2-1/2 {{adjudicated after {MAX_PLIES} plies}}", None


def main():
    args = sys.argv[1:]
    launcher = []
    if len(args) >= 2 and args[0] == "--launcher":
        launcher, args = shlex.split(args[1]), args[2:]
    if len(args) < 2:
        print(__doc__)
        return 2
    velmora_command = launcher + [os.path.abspath(args[0])]
    opponent_command = shlex.split(args[1])
    games = int(args[2]) if len(args) > 2 else 2
    seconds = float(args[3]) if len(args) > 3 else 6
    increment = float(args[4]) if len(args) > 4 else 0.1
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for sub in ("velmora", "opponent", "referee"):
            os.mkdir(os.path.join(folder, sub))
        velmora = Engine("velmora", velmora_command, os.path.join(folder, "velmora"))
        opponent = Engine(os.path.basename(opponent_command[0]), opponent_command, os.path.join(folder, "opponent"))
        referee = Referee(velmora_command, os.path.join(folder, "referee"))
        try:
            handshake(velmora)
            handshake(opponent)
            for game in range(games):
                white, black = (velmora, opponent) if game % 2 == 0 else (opponent, velmora)
                result, on_time = play_game(white, black, referee, seconds, increment)
                print(f"game {game + 1}: {white.name} - {black.name}: {result}", flush=True)
                for engine in (white, black):
                    engine.send("force", f"result {result}")
                if on_time == "velmora":
                    failures += 1
            # Whatever velmora made of "result" and "force" is read before it leaves.
            velmora.send("ping 1")
            velmora.wait_for(r"^pong 1$", 30, True)
        except ProtocolError as error:
            print(f"FAIL: {error}")
            failures += 1
        finally:
            statuses = [engine.quit() for engine in (velmora, referee)]
            opponent.quit()
        if any(status != 0 for status in statuses):
            print(f"FAIL: exit status of velmora and the referee: {statuses}")
            failures += 1
    print("passed" if failures == 0 else f"{failures} failure(s)")
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
