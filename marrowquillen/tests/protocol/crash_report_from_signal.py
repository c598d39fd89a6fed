#!/usr/bin/env python3
"""A SIGSEGV sent from outside to the running engine leaves ERRORLOG.TXT next
to the executable, and the engine still ends by that signal. (The access
lines of real faults are in the crash report's unit test.)

    crash_report_from_signal.py PROGRAM
"""
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile


def main() -> int:
    with tempfile.TemporaryDirectory() as folder:
        program = os.path.join(folder, "marrowquillen")
        shutil.copy(sys.argv[1], program)
        engine = subprocess.Popen(
            [program], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
            # No core file: the test wants the report only.
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))
        engine.stdin.write("isready\n")
        engine.stdin.flush()
        for line in engine.stdout:
            if line.strip() == "readyok":
                break
        engine.send_signal(signal.SIGSEGV)
        engine.stdout.read()
        status = engine.wait(timeout=60)
        failures = []
        if status != -signal.SIGSEGV:
            failures.append(f"exit status {status}, expected the signal {-signal.SIGSEGV}")
        report_path = os.path.join(folder, "ERRORLOG.TXT")
        report = open(report_path, "rb").read().decode("latin-1") if os.path.exists(report_path) else ""
        for part in ("Marrowquillen caused an Access Violation (0x0000000b) \r\nin module ",
                     f"Signal sent by process {os.getpid()}.\r\n", "Bytes at CS:EIP:\r\n", "Context:\r\n",
                     "\r\n===== [end of ERRORLOG.TXT] =====\r\n"):
            if part not in report:
                failures.append(f"report lacks {part!r}")
        # The processor type is a number; a signal sent from outside carries
        # no faulting address, so the report names no access.
        if not re.search(r"\r\n\d+ processor\(s\), type \d+\.\r\n", report):
            failures.append("report lacks the processor count and type as numbers")
        if "caused an access violation." in report:
            failures.append("report names an access that no fault made")
        for failure in failures:
            print("FAIL", failure)
        if failures:
            print(report)
            return 1
        print("PASS crash report from a signal sent from outside")
        return 0


if __name__ == "__main__":
    sys.exit(main())
