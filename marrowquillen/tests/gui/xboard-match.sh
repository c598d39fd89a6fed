#!/usr/bin/env bash
# Plays marrowquillen (UCI, through the polyglot adapter as xboard drives it)
# against an opponent under the real xboard GUI, headless under Xvfb, in match
# mode with legality testing on. Fails on anything but properly finished
# games: an illegal move, a loss on time, a crash or an engine complaint.
#   usage: xboard-match.sh <marrowquillen binary> <opponent command> <games> <time control, e.g. 0:10>
#          [increment in seconds] [ponder: on|off] [opponent's protocol: xboard|uci] [threads]
set -euo pipefail
engine=$(realpath "$1")
opponent=$2
games=$3
tc=$4
increment=${5:-0}
ponder=${6:-off}
opponent_protocol=${7:-xboard}
threads=${8:-1}
flags=(-fUCI)
[ "$opponent_protocol" = uci ] && flags+=(-sUCI)

source "$(dirname "$0")/headless_xboard.sh"
mkdir -p "$work/first" "$work/second"

( cd "$work" && timeout $((games * 300)) "$xboard" -fcp "$engine" -fd "$work/first" -scp "$opponent" -sd "$work/second" \
    -firstOptions "NumThreads=$threads" \
    -matchMode true -matchGames "$games" -tc "$tc" -inc "$increment" -testLegality true -autoCallFlag true \
    -ponderNextMove "$([ "$ponder" = on ] && echo true || echo false)" \
    -animateMoving false -flashCount 0 -highlightLastMove false \
    -saveGameFile "$work/games.pgn" -debug -nameOfDebugFile "$work/debug.txt" -popupExitMessage false \
    -popupMoveErrors false -adapterCommand 'polyglot -noini -ec "%fcp" -ed "%fd"' "${flags[@]}" \
    >"$work/xboard.out" 2>&1 ) || { echo "xboard failed or timed out"; tail -20 "$work/debug.txt"; exit 1; }

status=0
finished=$(grep -c '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' "$work/games.pgn" || true)
[ "$finished" -eq "$games" ] || { echo "only $finished of $games games finished"; status=1; }
if ! python3 "$(dirname "$0")/game_endings.py" "$work/games.pgn"; then
  echo "a game did not end by the rules"; status=1
fi
# The thread count reached the engine.
if ! grep -aq "option NumThreads=$threads" "$work/debug.txt"; then
  echo "NumThreads $threads was not set"; status=1
fi
if grep -aE '<first *: *(Illegal move|Error)' "$work/debug.txt"; then echo "marrowquillen complained"; status=1; fi
if grep -aiE 'exited unexpectedly|engine .* died|terminated' "$work/debug.txt" "$work/xboard.out"; then
  echo "an engine died"; status=1
fi
[ $status -eq 0 ] && echo "xboard match passed: $games game(s) at $tc with $threads thread(s)"
exit $status
