#!/usr/bin/env bash
# scripts/wine-run must start the 64-bit loader even when the "wine" on the
# PATH is one that cannot run a 64-bit program (Debian's "wine" takes the
# 32-bit loader whenever wine32 is installed): here a stand-in that fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\necho "32-bit loader started" >&2\nexit 1\n' >"$fake/wine"
chmod +x "$fake/wine"
version=$(PATH="$fake:$PATH" "$here/../wine-run" --version)
case $version in
  wine-*) echo "started $version" ;;
  *) echo "wine-run did not start the 64-bit loader: '$version'"; exit 1 ;;
esac
