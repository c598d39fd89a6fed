#!/usr/bin/env python3
"""The 32-bit image checker on small programs built for each case: it must
see a program that is not large-address-aware, an instruction beyond SSE2,
a compiler runtime DLL, an image of the wrong machine, and pass a clean one."""
import os
import runpy
import subprocess
import tempfile
import unittest

CHECKER = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-win32"))

SOURCE = r"""
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  unsigned value = (unsigned)strtoul(argc > 1 ? argv[1] : "7", NULL, 10);
  printf("%d\n", __builtin_popcount(value));
  return 0;
}
"""


class CheckWin32Test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.source = os.path.join(cls.folder.name, "program.c")
        with open(cls.source, "w") as file:
            file.write(SOURCE)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def build(self, name, compiler, *flags):
        path = os.path.join(self.folder.name, name)
        subprocess.run([compiler, "-O2", self.source, "-o", path, *flags], check=True)
        return path

    def faults(self, path):
        return "\n".join(CHECKER["image_faults"](path, program=True))

    def test_cases(self):
        i686, x86_64 = "i686-w64-mingw32-gcc-posix", "x86_64-w64-mingw32-gcc-posix"
        large = "-Wl,--large-address-aware"
        cases = [
            ("clean.exe", i686, ["-march=pentium4", large], None),
            ("small_addresses.exe", i686, ["-march=pentium4"], "not large-address-aware"),
            ("popcnt.exe", i686, ["-march=pentium4", "-mpopcnt", large], "instructions beyond SSE2: popcnt"),
            ("sse4.exe", i686, ["-march=nehalem", "-O3", large], "instructions beyond SSE2"),
            ("wide.exe", x86_64, [], "not i386"),
        ]
        for name, compiler, flags, expected in cases:
            with self.subTest(name):
                faults = self.faults(self.build(name, compiler, *flags))
                if expected is None:
                    self.assertEqual(faults, "")
                else:
                    self.assertIn(expected, faults)

    def test_a_compiler_runtime_dll_is_seen(self):
        # winpthread's DLL import, as a program linked without -static gets.
        path = os.path.join(self.folder.name, "threads.c")
        with open(path, "w") as file:
            file.write("#include <pthread.h>\nint main(void) { return (int)pthread_self() == 0; }\n")
        program = os.path.join(self.folder.name, "threads.exe")
        subprocess.run(["i686-w64-mingw32-gcc-posix", path, "-o", program, "-pthread",
                        "-Wl,--large-address-aware"], check=True)
        self.assertIn("libwinpthread-1.dll", self.faults(program))


if __name__ == "__main__":
    unittest.main()
