#!/usr/bin/env python3
"""An interrupt is ignored (GUIs send one before some commands); a termination
request ends the program as "quit" does, with status 0.

usage: signals.py <velmora binary>
"""
import os
import signal
import subprocess
import sys
import tempfile


def exchange(engine, command, answer):
    engine.stdin.write(command + "\n")
    engine.stdin.flush()
    line = engine.stdout.readline().strip()
    if line != answer:
        raise AssertionError(f"{command!r}: expected {answer!r}, got {line!r}")


def main():
    with tempfile.TemporaryDirectory() as folder:
        engine = subprocess.Popen([os.path.abspath(sys.argv[1])], cwd=folder, text=True,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            exchange(engine, "ping 1", "pong 1")
            engine.send_signal(signal.SIGINT)
            exchange(engine, "ping 2", "pong 2")
            engine.send_signal(signal.SIGTERM)
            status = engine.wait(timeout=10)
        finally:
            if engine.poll() is None:
                engine.kill()
        if status != 0:
            print(f"exit status {status} after SIGTERM")
            return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
