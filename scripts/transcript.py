#!/usr/bin/env python3
"""Runs a console program against a transcript and checks what it did.

    transcript.py --program PATH [--launcher COMMAND] [--crlf] [--data FOLDER]
                  [--keep] [--verbose] TRANSCRIPT...

Each transcript runs the program in a new empty temporary folder, feeds its
standard input, and after the program has ended checks its exit status, its
standard output and the files left in the folder. Exit status: 0 when every
transcript passed, 1 when a check failed, 2 when a transcript is malformed.

--launcher runs the program through another one (shell-quoted words put
before it, e.g. the compatibility layer that runs a Windows program); --crlf
reads "\\r\\n" on stdout as "\\n", as a Windows console program ends its lines.

Transcript format
-----------------
One directive per line. Blank lines and lines starting with '#' are ignored
(there are no comments at the end of a directive: regexes may hold '#').
Names of files and program arguments are split like a shell does (quotes,
backslashes). Directives come in three sections, in this order:

  Setup
    mode pipe | mode pty       how stdin/stdout are connected (default pipe).
                               A pty is a terminal with echo off; its output
                               "\\r\\n" reads as "\\n". stderr is always a pipe.
    args WORD...               program arguments, shell-quoted
    timeout SECONDS            for the whole run (default 30); then the program
                               is killed and the transcript fails
    file NAME BLOCK            create NAME (sub-folders too) with the block
    copy SOURCE [NAME]         copy a file or folder from --data (to NAME)

  Input, in order
    send TEXT                  TEXT and a newline to stdin ("send" alone: an
                               empty line). TEXT is everything after "send ".
    send BLOCK                 the block's bytes to stdin
    wait [within SECONDS] REGEX
                               wait until an output line matches REGEX. Each
                               wait searches the lines after the one the previous
                               wait matched; only complete lines count until the
                               program has ended. Without "within", it may wait
                               until the global timeout. Named groups
                               (?P<name>...) are kept: ${name} in a later send
                               (or wait regex) is replaced by the text they
                               matched.
    sleep SECONDS              let the program run
    eof                        close stdin now (on a pty: type Ctrl-D)
    noeof                      keep stdin open at the end; the program must end by
                               itself (e.g. after "quit")
  Without "eof" or "noeof", stdin is closed after the last input.

  Checks, after the program has ended (all of them are checked and reported)
    expect exit STATUS | expect exit any    (default: expect exit 0)
    expect stdout BLOCK                     stdout is exactly the block
    expect stdout has LINES                 these lines appear in this order
                                            (others may come between)
    expect stdout lacks LINES               no output line is one of these
    expect file NAME BLOCK                  the file holds exactly the block
    expect file NAME has LINES
    expect file NAME lacks LINES
    expect files GLOB...                    each pattern matches a file
    expect no file GLOB...                  no file matches any of them
  In "expect file", NAME may be a pattern that matches exactly one file.

BLOCK is a here-document: "<<TAG" ends the directive line, the following lines
up to a line that is exactly TAG are the content, each with its newline. After
<<TAG may come options: "nonewline" drops the last newline (an empty block with
it is an empty file), "escapes" turns \\n \\r \\t \\\\ \\xNN into their bytes,
"times=N" repeats the whole block N times (long lines, big files).

LINES is either one line written after the word (has ~^bestmove) or a block.
Each line is compared to a whole output line; a line starting with '~' is a
regular expression searched in the output line instead; a leading backslash is
dropped, so "\\~x" is the literal "~x".

Lines are compared as bytes decoded from UTF-8 with undecodable bytes kept.
On a pty, input goes through the terminal's line editing: lines of at most
4095 bytes, and control characters (Ctrl-C, Ctrl-D, DEL) keep their meaning.
"""

from __future__ import annotations

import argparse
import dataclasses
import difflib
import fcntl
import glob
import os
import pty
import re
import select
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

DEFAULT_TIMEOUT = 30.0
# After the program has ended, how long its output may still take to close
# (a child it left behind can keep it open forever).
DRAIN_SECONDS = 1.0
ENCODING = "utf-8"
ERRORS = "surrogateescape"


class TranscriptError(Exception):
    """A malformed transcript: reported with its file and line."""


# --------------------------------------------------------------------------
# The parsed transcript

@dataclasses.dataclass
class Pattern:
    """One expected line: literal, or a regex searched in the line."""
    text: str
    regex: re.Pattern | None

    def matches(self, line: str) -> bool:
        return bool(self.regex.search(line)) if self.regex else line == self.text

    def __str__(self) -> str:
        return "~" + self.text if self.regex else self.text


@dataclasses.dataclass
class Step:
    kind: str                 # send, wait, sleep, eof
    line: int
    data: bytes = b""
    pattern: Pattern | None = None
    seconds: float | None = None


@dataclasses.dataclass
class Check:
    kind: str                 # exit, exact, has, lacks, files, nofile
    line: int
    target: str | None = None    # None: stdout; otherwise a file name or pattern
    text: str | None = None      # exact content
    patterns: list = dataclasses.field(default_factory=list)
    globs: list = dataclasses.field(default_factory=list)
    status: int | None = None


@dataclasses.dataclass
class Transcript:
    path: str
    mode: str = "pipe"
    args: list = dataclasses.field(default_factory=list)
    timeout: float = DEFAULT_TIMEOUT
    files: list = dataclasses.field(default_factory=list)    # (name, bytes | None, source)
    steps: list = dataclasses.field(default_factory=list)
    close_stdin: bool = True
    checks: list = dataclasses.field(default_factory=list)


# --------------------------------------------------------------------------
# Parsing

ESCAPE = re.compile(rb"\\(x[0-9A-Fa-f]{2}|[nrt\\])")
ESCAPES = {b"n": b"\n", b"r": b"\r", b"t": b"\t", b"\\": b"\\"}


def unescape(data: bytes) -> bytes:
    def replace(match):
        code = match.group(1)
        return bytes([int(code[1:], 16)]) if code.startswith(b"x") else ESCAPES[code]
    return ESCAPE.sub(replace, data)


def decode(data: bytes) -> str:
    return data.decode(ENCODING, ERRORS)


def encode(text: str) -> bytes:
    return text.encode(ENCODING, ERRORS)


class Parser:
    SECTIONS = {"setup": 0, "input": 1, "check": 2}

    def __init__(self, path: str, data_folder: str | None):
        self.path = path
        self.data_folder = data_folder
        with open(path, "rb") as f:
            self.lines = f.read().split(b"\n")
        if self.lines and self.lines[-1] == b"":
            self.lines.pop()
        self.index = 0
        self.section = 0
        self.transcript = Transcript(path=path)

    def fail(self, message: str, line: int | None = None):
        raise TranscriptError(f"{self.path}:{line or self.index}: {message}")

    def parse(self) -> Transcript:
        while self.index < len(self.lines):
            raw = self.lines[self.index]
            self.index += 1
            text = decode(raw).rstrip("\r")
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            word, _, rest = text.partition(" ")
            handler = getattr(self, "directive_" + word, None)
            if handler is None:
                self.fail(f"unknown directive {word!r}")
            handler(rest)
        return self.transcript

    def enter(self, section: str, directive: str):
        order = self.SECTIONS[section]
        if order < self.section:
            self.fail(f"{directive!r} must come before the input and the checks")
        self.section = order

    def words(self, text: str) -> list:
        try:
            return shlex.split(text)
        except ValueError as error:
            self.fail(f"bad quoting: {error}")

    def first_word(self, text: str):
        """The first shell word of `text` and the text after it."""
        match = re.match(r"""\s*((?:"(?:[^"\\]|\\.)*"|'[^']*'|\\.|[^\s"'\\])+)\s*""", text)
        if not match:
            self.fail("expected a file name")
        return self.words(match.group(1))[0], text[match.end():]

    def number(self, text: str) -> float:
        try:
            value = float(text)
        except ValueError:
            self.fail(f"not a number: {text!r}")
        if value < 0:
            self.fail(f"negative number: {text!r}")
        return value

    def relative_name(self, name: str) -> str:
        if os.path.isabs(name) or ".." in name.split("/"):
            self.fail(f"file name must stay inside the folder: {name!r}")
        return name

    def regex(self, text: str) -> re.Pattern:
        try:
            return re.compile(text)
        except re.error as error:
            self.fail(f"bad regex {text!r}: {error}")

    def split_heredoc(self, text: str):
        """('words before <<', block bytes) or (text, None) when there is no block."""
        head, marker, tail = text.partition("<<")
        if not marker:
            return text, None
        options = tail.split()
        if not options:
            self.fail("'<<' needs a tag")
        tag, options = options[0], options[1:]
        times = 1
        for option in options:
            if option.startswith("times=") and option[6:].isdigit():
                times = int(option[6:])
            elif option not in ("nonewline", "escapes"):
                self.fail(f"unknown block option {option!r}")
        return head, self.block(tag, "nonewline" in options, "escapes" in options) * times

    def block(self, tag: str, no_newline: bool, escapes: bool) -> bytes:
        start = self.index
        content = []
        while self.index < len(self.lines):
            raw = self.lines[self.index]
            self.index += 1
            if raw.rstrip(b"\r") == tag.encode():
                data = b"".join(line + b"\n" for line in content)
                if no_newline and data.endswith(b"\n"):
                    data = data[:-1]
                return unescape(data) if escapes else data
            content.append(raw)
        self.fail(f"block <<{tag} is never closed by a line {tag!r}", start)

    def pattern(self, line: str) -> Pattern:
        if line.startswith("~"):
            return Pattern(line[1:], self.regex(line[1:]))
        if line.startswith("\\"):
            line = line[1:]
        return Pattern(line, None)

    def patterns(self, rest: str) -> list:
        head, block = self.split_heredoc(rest)
        if block is None:
            if not rest:
                self.fail("expected a line or a <<TAG block")
            return [self.pattern(rest)]
        if head.strip():
            self.fail(f"unexpected {head.strip()!r} before the block")
        return [self.pattern(line) for line in decode(block).split("\n")[:-1]]

    # Setup -------------------------------------------------------------

    def directive_mode(self, rest: str):
        self.enter("setup", "mode")
        if rest.strip() not in ("pipe", "pty"):
            self.fail("mode is 'pipe' or 'pty'")
        self.transcript.mode = rest.strip()

    def directive_args(self, rest: str):
        self.enter("setup", "args")
        self.transcript.args = self.words(rest)

    def directive_timeout(self, rest: str):
        self.enter("setup", "timeout")
        self.transcript.timeout = self.number(rest.strip())

    def directive_file(self, rest: str):
        self.enter("setup", "file")
        head, block = self.split_heredoc(rest)
        names = self.words(head)
        if block is None or len(names) != 1:
            self.fail("usage: file NAME <<TAG")
        self.transcript.files.append((self.relative_name(names[0]), block, None))

    def directive_copy(self, rest: str):
        self.enter("setup", "copy")
        names = self.words(rest)
        if len(names) not in (1, 2):
            self.fail("usage: copy SOURCE [NAME]")
        if self.data_folder is None:
            self.fail("copy needs --data")
        source = os.path.join(self.data_folder, self.relative_name(names[0]))
        if not os.path.exists(source):
            self.fail(f"no such data file: {source}")
        target = self.relative_name(names[-1])
        self.transcript.files.append((target, None, source))

    # Input -------------------------------------------------------------

    def add_step(self, step: Step):
        self.enter("input", step.kind)
        if not self.transcript.close_stdin or any(s.kind == "eof" for s in self.transcript.steps):
            if step.kind in ("send", "eof"):
                self.fail(f"{step.kind!r} after stdin was closed or kept open")
        self.transcript.steps.append(step)

    def directive_send(self, rest: str):
        head, block = self.split_heredoc(rest)
        if block is not None and head.strip():
            self.fail(f"unexpected {head.strip()!r} before the block")
        data = block if block is not None else encode(rest) + b"\n"
        self.add_step(Step("send", self.index, data=data))

    def directive_wait(self, rest: str):
        seconds = None
        match = re.match(r"within\s+(\S+)\s+", rest)
        if match:
            seconds = self.number(match.group(1))
            rest = rest[match.end():]
        if not rest:
            self.fail("wait needs a regex")
        self.add_step(Step("wait", self.index, pattern=Pattern(rest, self.regex(rest)),
                           seconds=seconds))

    def directive_sleep(self, rest: str):
        self.add_step(Step("sleep", self.index, seconds=self.number(rest.strip())))

    def directive_eof(self, rest: str):
        if rest.strip():
            self.fail("eof takes nothing")
        self.add_step(Step("eof", self.index))

    def directive_noeof(self, rest: str):
        if rest.strip():
            self.fail("noeof takes nothing")
        self.enter("input", "noeof")
        if any(s.kind == "eof" for s in self.transcript.steps):
            self.fail("noeof after eof")
        self.transcript.close_stdin = False

    # Checks ------------------------------------------------------------

    def directive_expect(self, rest: str):
        self.enter("check", "expect")
        line = self.index
        what, _, rest = rest.partition(" ")
        checks = self.transcript.checks
        if what == "exit":
            value = rest.strip()
            if value != "any" and not re.fullmatch(r"-?\d+", value):
                self.fail("usage: expect exit STATUS|any")
            checks.append(Check("exit", line, status=None if value == "any" else int(value)))
        elif what == "stdout":
            checks.append(self.content_check(None, rest, line))
        elif what == "file":
            name, rest = self.first_word(rest)
            checks.append(self.content_check(self.relative_name(name), rest, line))
        elif what == "files":
            checks.append(Check("files", line, globs=self.globs(rest)))
        elif what == "no" and rest.startswith("file "):
            checks.append(Check("nofile", line, globs=self.globs(rest[len("file "):])))
        else:
            self.fail(f"unknown check 'expect {what}'")

    def globs(self, rest: str) -> list:
        patterns = [self.relative_name(p) for p in self.words(rest)]
        if not patterns:
            self.fail("expected at least one file name or pattern")
        return patterns

    def content_check(self, target: str | None, rest: str, line: int) -> Check:
        word, _, tail = rest.partition(" ")
        if word in ("has", "lacks"):
            return Check(word, line, target=target, patterns=self.patterns(tail))
        head, block = self.split_heredoc(rest)
        if block is None or head.strip():
            self.fail("expected 'has', 'lacks' or a <<TAG block")
        return Check("exact", line, target=target, text=decode(block))


# --------------------------------------------------------------------------
# Running

class Output:
    """A stream of the program split into lines as it arrives."""

    def __init__(self, terminal: bool):
        self.terminal = terminal
        self.lines: list[str] = []
        self.tail = b""
        self.closed = False

    def feed(self, data: bytes):
        self.tail += data
        *complete, self.tail = self.tail.split(b"\n")
        for raw in complete:
            if self.terminal and raw.endswith(b"\r"):
                raw = raw[:-1]
            self.lines.append(decode(raw))

    def all_lines(self) -> list:
        """Every line, the unfinished last one included."""
        return self.lines + ([decode(self.tail)] if self.tail else [])

    def text(self) -> str:
        return "".join(line + "\n" for line in self.lines) + decode(self.tail)


class Failure(Exception):
    """A check or a step that went wrong while the transcript ran."""


class Session:
    """The running program with its stdin, stdout and stderr."""

    def __init__(self, transcript: Transcript, program: list, folder: str, crlf: bool = False):
        self.timeout = transcript.timeout
        self.deadline = time.monotonic() + transcript.timeout
        self.terminal = transcript.mode == "pty"
        self.stdout = Output(self.terminal or crlf)
        self.stderr = Output(False)
        self.pending = b""
        self.stdin_open = True
        self.at_line_start = True
        self.killed_by_runner = False
        self.wait_cursor = 0
        self.captured = {}
        command = program + transcript.args
        if self.terminal:
            master, slave = pty.openpty()
            try:
                configure_terminal(slave)
                self.process = subprocess.Popen(command, cwd=folder, stdin=slave, stdout=slave,
                                                stderr=subprocess.PIPE, start_new_session=True)
            except OSError:
                os.close(master)
                raise
            finally:
                os.close(slave)
            self.input_fd = self.output_fd = master
        else:
            self.process = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                            start_new_session=True)
            self.input_fd = self.process.stdin.fileno()
            self.output_fd = self.process.stdout.fileno()
        self.error_fd = self.process.stderr.fileno()
        for fd in {self.input_fd, self.output_fd, self.error_fd}:
            os.set_blocking(fd, False)

    # One round of moving bytes, for at most `seconds`.
    def pump(self, seconds: float):
        readers = [fd for fd, out in ((self.output_fd, self.stdout), (self.error_fd, self.stderr))
                   if not out.closed]
        writers = [self.input_fd] if self.pending and self.stdin_open else []
        if not readers and not writers:
            time.sleep(max(0.0, min(seconds, 0.05)))
            return
        readable, writable, _ = select.select(readers, writers, [], max(0.0, seconds))
        for fd in readable:
            self.read_from(fd, self.stdout if fd == self.output_fd else self.stderr)
        if writable:
            self.write_pending()

    def read_from(self, fd: int, out: Output):
        try:
            data = os.read(fd, 65536)
        except BlockingIOError:
            return
        except OSError:          # a pty whose other side is gone reads as EIO
            data = b""
        if data:
            out.feed(data)
        else:
            out.closed = True

    def write_pending(self):
        try:
            written = os.write(self.input_fd, self.pending)
            self.pending = self.pending[written:]
        except BlockingIOError:
            pass
        except OSError:          # the program is gone or closed its stdin
            self.pending = b""

    def remaining(self) -> float:
        return self.deadline - time.monotonic()

    def ended(self) -> bool:
        return self.process.poll() is not None

    def pump_until(self, done, what: str, limit: float | None = None):
        """Pumps until done(); Failure after `limit` seconds or at the global timeout."""
        stop = self.deadline if limit is None else min(self.deadline, time.monotonic() + limit)
        while not done():
            left = stop - time.monotonic()
            if left <= 0:
                if stop == self.deadline:
                    raise Failure(f"global timeout of {self.timeout:g} s reached {what}")
                raise Failure(f"nothing within {limit:g} s {what}")
            self.pump(min(left, 0.1))

    def expand(self, data: bytes) -> bytes:
        """${name} in sent text becomes what a wait captured as (?P<name>...)."""
        def value(match):
            name = match.group(1).decode()
            if name not in self.captured:
                raise Failure(f"nothing was captured as {name!r}")
            return self.captured[name].encode()
        return re.sub(rb"\$\{(\w+)\}", value, data)

    def expand_pattern(self, pattern: Pattern) -> Pattern:
        """${name} in a wait regex matches exactly the text captured earlier."""
        if not pattern.regex or "${" not in pattern.text:
            return pattern
        def value(match):
            if match.group(1) not in self.captured:
                raise Failure(f"nothing was captured as {match.group(1)!r}")
            return re.escape(self.captured[match.group(1)])
        text = re.sub(r"\$\{(\w+)\}", value, pattern.text)
        return Pattern(text, re.compile(text))

    def send(self, data: bytes):
        data = self.expand(data)
        if data:
            self.at_line_start = data.endswith(b"\n")
        self.pending += data
        self.drain_input()

    def drain_input(self):
        self.pump_until(lambda: not self.pending or self.ended(), "while sending input")

    def wait_for(self, pattern: Pattern, seconds: float | None):
        def found():
            lines = self.stdout.all_lines() if self.finished_output() else self.stdout.lines
            for index in range(self.wait_cursor, len(lines)):
                if pattern.matches(lines[index]):
                    self.wait_cursor = index + 1
                    if pattern.regex:
                        match = pattern.regex.search(lines[index])
                        self.captured.update({k: v for k, v in match.groupdict().items() if v is not None})
                    return True
            if self.finished_output():
                raise Failure(f"the program ended before a line matched ~{pattern.text}")
            return False
        self.pump_until(found, f"waiting for a line matching ~{pattern.text}", seconds)

    def finished_output(self) -> bool:
        return self.ended() and self.stdout.closed

    def sleep(self, seconds: float):
        stop = time.monotonic() + seconds
        self.pump_until(lambda: time.monotonic() >= stop, "while sleeping")

    def close_stdin(self):
        if self.terminal:
            # End of file on a terminal is Ctrl-D at the start of a line; after
            # unfinished input the first Ctrl-D only hands that input over.
            eof = termios.tcgetattr(self.input_fd)[6][termios.VEOF]
            self.send(eof if self.at_line_start else eof + eof)
        else:
            self.drain_input()
            self.process.stdin.close()
        self.stdin_open = False

    def finish(self):
        """Waits for the program to end and its output to close."""
        self.pump_until(self.ended, "waiting for the program to end")
        stop = time.monotonic() + DRAIN_SECONDS
        while not (self.stdout.closed and self.stderr.closed) and time.monotonic() < stop:
            self.pump(0.05)

    def kill(self):
        """Kills the program, and any child it left behind in its process group."""
        if not self.ended():
            self.killed_by_runner = True
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        self.process.wait()

    def close(self):
        for fd in {self.input_fd, self.output_fd}:
            try:
                os.close(fd)
            except OSError:
                pass
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            if stream:
                try:
                    stream.close()
                except OSError:
                    pass


def configure_terminal(fd: int):
    """Echo off so stdout holds only what the program wrote; a fixed 80x24 size."""
    attributes = termios.tcgetattr(fd)
    attributes[3] &= ~(termios.ECHO | termios.ECHONL | termios.ECHOE | termios.ECHOK)
    termios.tcsetattr(fd, termios.TCSANOW, attributes)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))


def prepare_folder(transcript: Transcript, folder: str):
    for name, content, source in transcript.files:
        target = os.path.join(folder, name)
        os.makedirs(os.path.dirname(target) or folder, exist_ok=True)
        if source is None:
            with open(target, "wb") as f:
                f.write(content)
        elif os.path.isdir(source):
            shutil.copytree(source, target, dirs_exist_ok=True)
        else:
            shutil.copyfile(source, target)


def run_steps(session: Session, transcript: Transcript):
    for step in transcript.steps:
        try:
            if step.kind == "send":
                session.send(step.data)
            elif step.kind == "wait":
                session.wait_for(session.expand_pattern(step.pattern), step.seconds)
            elif step.kind == "sleep":
                session.sleep(step.seconds)
            elif step.kind == "eof":
                session.close_stdin()
        except Failure as failure:
            raise Failure(f"line {step.line}: {failure}") from None
    if transcript.close_stdin:
        session.close_stdin()
    session.finish()


# --------------------------------------------------------------------------
# Checking

def exit_text(status: int) -> str:
    if status < 0:
        try:
            return f"killed by {signal.Signals(-status).name}"
        except ValueError:
            return f"killed by signal {-status}"
    return f"exit status {status}"


def check_exit(check: Check, status: int) -> list:
    if check.status is None or check.status == status:
        return []
    return [f"expected exit status {check.status}, got {exit_text(status)}"]


def find_in_order(patterns: list, lines: list) -> str | None:
    """None when the patterns match lines in order; else what went wrong."""
    position = 0
    for number, pattern in enumerate(patterns):
        for index in range(position, len(lines)):
            if pattern.matches(lines[index]):
                position = index + 1
                break
        else:
            done = "".join(f"\n      {p}" for p in patterns[:number])
            after = f" after line {position}" if position else ""
            return (f"no line{after} matches\n      {pattern}"
                    + (f"\n    (already matched, in order:{done})" if done else ""))
    return None


def find_forbidden(patterns: list, lines: list) -> list:
    return [f"line {index + 1} {line!r} matches forbidden {pattern}"
            for index, line in enumerate(lines) for pattern in patterns if pattern.matches(line)]


def exact_difference(expected: str, actual: str, name: str) -> list:
    if expected == actual:
        return []
    diff = difflib.unified_diff(expected.splitlines(keepends=True), actual.splitlines(keepends=True),
                                "expected", name)
    shown = "".join(line if line.endswith("\n") else line + "\n\\ no newline at end\n"
                    for line in diff)
    return [f"{name} differs from the expected text:\n{indent(shown)}"]


def resolve_file(folder: str, pattern: str):
    """(path, None) for the one file the name or pattern names, else (None, error)."""
    matches = sorted(glob.glob(os.path.join(folder, pattern), recursive=True))
    if len(matches) == 1 and os.path.isfile(matches[0]):
        return matches[0], None
    if not matches:
        return None, f"no file {pattern}"
    return None, f"{pattern} names {len(matches)} entries, not one file: {relative(matches, folder)}"


def relative(paths: list, folder: str) -> list:
    return [os.path.relpath(p, folder) for p in paths]


def check_content(check: Check, folder: str, stdout: Output) -> list:
    if check.target is None:
        name, text, lines = "stdout", stdout.text(), stdout.all_lines()
    else:
        path, error = resolve_file(folder, check.target)
        if error:
            return [error]
        name = os.path.relpath(path, folder)
        with open(path, "rb") as f:
            text = decode(f.read())
        lines = text.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
    if check.kind == "exact":
        return exact_difference(check.text, text, name)
    if check.kind == "has":
        problem = find_in_order(check.patterns, lines)
        return [f"{name}: {problem}"] if problem else []
    return [f"{name}: {problem}" for problem in find_forbidden(check.patterns, lines)]


def check_files(check: Check, folder: str) -> list:
    problems = []
    for pattern in check.globs:
        matches = glob.glob(os.path.join(folder, pattern), recursive=True)
        if check.kind == "files" and not matches:
            problems.append(f"no file matches {pattern}")
        elif check.kind == "nofile" and matches:
            problems.append(f"unexpected file(s): {relative(sorted(matches), folder)}")
    return problems


def run_checks(transcript: Transcript, folder: str, session: Session) -> list:
    status = session.process.returncode
    checks = transcript.checks
    if not any(c.kind == "exit" for c in checks):
        checks = [Check("exit", 0, status=0)] + checks
    problems = []
    for check in checks:
        if check.kind == "exit":
            found = check_exit(check, status)
        elif check.kind in ("files", "nofile"):
            found = check_files(check, folder)
        else:
            found = check_content(check, folder, session.stdout)
        where = f"line {check.line}: " if check.line else "(default) "
        problems += [where + p for p in found]
    return problems


# --------------------------------------------------------------------------
# Reporting and the command line

def indent(text: str, prefix: str = "    ") -> str:
    return "".join(prefix + line + "\n" for line in text.rstrip("\n").split("\n"))


def show(text: str) -> str:
    return text.encode(ENCODING, "surrogateescape").decode(ENCODING, "backslashreplace")


def report(transcript: Transcript, problems: list, session: Session, folder: str, verbose: bool):
    name = os.path.basename(transcript.path)
    if not problems:
        print(f"PASS {name}")
        if verbose:
            print_output(session)
        return
    print(f"FAIL {name} ({transcript.path}, mode {transcript.mode}, args {transcript.args})")
    for problem in problems:
        print(show(indent(problem, "  ").rstrip("\n")))
    ending = "killed by the runner" if session.killed_by_runner else exit_text(session.process.returncode)
    print(f"  program: {ending}")
    print(f"  files left: {folder_listing(folder)}")
    print_output(session)


def folder_listing(folder: str) -> list:
    return sorted(relative(glob.glob(os.path.join(folder, "**"), recursive=True), folder))[1:]


def print_output(session: Session):
    for label, out in (("stdout", session.stdout), ("stderr", session.stderr)):
        note = " (no final newline)" if out.tail else ""
        print(f"  ---- {label}{note} ----")
        for number, line in enumerate(out.all_lines(), 1):
            print(show(f"  {number:4} | {line}"))
    sys.stdout.flush()


def run_transcript(transcript: Transcript, program: list, keep: bool, verbose: bool,
                   crlf: bool = False) -> bool:
    folder = tempfile.mkdtemp(prefix="transcript_")
    session = None
    try:
        prepare_folder(transcript, folder)
        try:
            session = Session(transcript, program, folder, crlf)
        except OSError as error:
            print(f"FAIL {os.path.basename(transcript.path)}: cannot start {shlex.join(program)}: {error}")
            return False
        problems = []
        try:
            run_steps(session, transcript)
        except Failure as failure:
            problems.append(str(failure))
        session.kill()
        if not problems:
            problems = run_checks(transcript, folder, session)
        report(transcript, problems, session, folder, verbose)
        return not problems
    finally:
        if session:
            session.kill()
            session.close()
        if keep:
            print(f"  kept folder: {folder}")
        else:
            shutil.rmtree(folder, ignore_errors=True)


def main(argv: list) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True, help="the program to run")
    parser.add_argument("--launcher", default="", help="command words the program is run through")
    parser.add_argument("--crlf", action="store_true", help="stdout lines end in \\r\\n")
    parser.add_argument("--data", help="folder that 'copy' takes files from")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folders")
    parser.add_argument("--verbose", "-v", action="store_true", help="print output on success too")
    parser.add_argument("transcripts", nargs="+")
    options = parser.parse_args(argv)
    program = os.path.abspath(options.program) if os.sep in options.program else options.program
    program = shlex.split(options.launcher) + [program]
    data = os.path.abspath(options.data) if options.data else None
    try:
        transcripts = [Parser(path, data).parse() for path in options.transcripts]
    except (TranscriptError, OSError) as error:
        print(f"MALFORMED TRANSCRIPT {error}", file=sys.stderr)
        return 2
    results = [run_transcript(t, program, options.keep, options.verbose, options.crlf)
               for t in transcripts]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
