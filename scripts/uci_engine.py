"""A UCI engine as a child process for the test scripts: lines in, and the
lines out read by a thread of their own so that a wait can have a deadline.
Its standard error passes through (a sanitizer's report shows in the test's
output)."""
import queue
import re
import subprocess
import threading
import time


class UciEngine:
    def __init__(self, command, folder, shell=False):
        self.proc = subprocess.Popen(command, shell=shell, cwd=folder, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.strip())
        self.lines.put(None)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait_for(self, pattern, seconds):
        """The lines read up to the first that matches it, and that line; None
        for it at the deadline or the end of the output."""
        seen, deadline = [], time.monotonic() + seconds
        while True:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                return seen, None
            if line is None:
                return seen, None
            seen.append(line)
            if re.match(pattern, line):
                return seen, line

    def quit(self):
        """Ends the program; returns its exit status (None when it had to be killed)."""
        try:
            self.send("quit")
            return self.proc.wait(timeout=10)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()
            return None
