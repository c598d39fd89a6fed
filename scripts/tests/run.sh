#!/usr/bin/env bash
# Runs the transcript runner on its own examples (or on those named), with
# /bin/sh as the program:
#   pass_*.txt must pass, fail_*.txt must fail (exit 1), bad_*.txt must be
#   rejected as malformed (exit 2). A "# report: REGEX" line in a fail_ or bad_
#   transcript must match the runner's report, so each fails for its own reason.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
runner="$here/../transcript.py"
failures=0
passed=0
transcripts=("$@")
[ $# -gt 0 ] || transcripts=("$here"/pass_*.txt "$here"/fail_*.txt "$here"/bad_*.txt)
for transcript in "${transcripts[@]}"; do
  name="$(basename "$transcript")"
  case "$name" in pass_*) want=0 ;; fail_*) want=1 ;; bad_*) want=2 ;; esac
  report="$(python3 "$runner" --program /bin/sh --data "$here/data" "$transcript" 2>&1)"
  status=$?
  ok=1
  [ "$status" -eq "$want" ] || ok=0
  while IFS= read -r regex; do
    printf '%s\n' "$report" | grep -Eq -- "$regex" || { ok=0; echo "  report lacks: $regex"; }
  done < <(sed -n 's/^# report: //p' "$transcript")
  if [ "$ok" -eq 1 ]; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    echo "WRONG $name: exit $status, wanted $want"
    printf '%s\n' "$report" | sed 's/^/  | /'
  fi
done
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
