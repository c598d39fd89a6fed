#!/usr/bin/env bash
# Plays velmora against an opponent under the real xboard GUI, headless under
# Xvfb, in match mode with legality testing on, and fails on anything but a
# properly finished game: an illegal move, a loss on time, a crash, or an
# engine complaint in the debug log.
#   usage: xboard-match.sh <velmora binary> <opponent command | self> <games> <time control, e.g. 0:10>
#          [increment in seconds] [ponder: on|off] [velmora's protocol: xboard|uci]
#          [opponent's protocol: xboard|uci]
# A UCI engine is driven through the polyglot adapter, as xboard does it.
# With pondering on, both engines think at once: on two cores that leaves the
# GUI little room, so short matches are played with pondering off.
set -euo pipefail
engine=$(realpath "$1")
opponent=$2
games=$3
tc=$4
increment=${5:-0}
ponder=${6:-off}
protocol=${7:-xboard}
opponent_protocol=${8:-$protocol}
uci_flags=()
[ "$protocol" = uci ] && uci_flags+=(-fUCI)
[ "$opponent_protocol" = uci ] && uci_flags+=(-sUCI)
[ "$opponent" = self ] && opponent=$engine

source "$(dirname "$0")/headless_xboard.sh"
mkdir -p "$work/first" "$work/second"

# Each engine gets a folder of its own: velmora writes its ini, log and
# learning files there.
( cd "$work" && timeout $((games * 300)) "$xboard" -fcp "$engine" -fd "$work/first" -scp "$opponent" -sd "$work/second" \
    -matchMode true -matchGames "$games" -tc "$tc" -inc "$increment" -testLegality true -autoCallFlag true \
    -ponderNextMove "$([ "$ponder" = on ] && echo true || echo false)" \
    -animateMoving false -flashCount 0 -highlightLastMove false \
    -saveGameFile "$work/games.pgn" -debug -nameOfDebugFile "$work/debug.txt" -popupExitMessage false \
    -popupMoveErrors false -adapterCommand 'polyglot -noini -ec "%fcp" -ed "%fd"' "${uci_flags[@]}" \
    >"$work/xboard.out" 2>&1 ) || { echo "xboard failed or timed out"; tail -20 "$work/debug.txt"; exit 1; }

status=0
finished=$(grep -c '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' "$work/games.pgn" || true)
[ "$finished" -eq "$games" ] || { echo "only $finished of $games games finished"; status=1; }
# The comment before each result says how the game ended.
if ! python3 "$(dirname "$0")/game_endings.py" "$work/games.pgn"; then
  echo "a game did not end by the rules"; status=1
fi
# Complaints of velmora itself (the first engine; in self-play both are velmora).
pattern='<first *: *(Illegal move|Error)'
[ "$opponent" = "$engine" ] && pattern='<(first|second) *: *(Illegal move|Error)'
if grep -aE "$pattern" "$work/debug.txt"; then echo "velmora complained"; status=1; fi
if grep -aiE 'exited unexpectedly|engine .* died|terminated' "$work/debug.txt" "$work/xboard.out"; then
  echo "an engine died"; status=1
fi
[ $status -eq 0 ] && echo "xboard match passed: $games game(s) at $tc"
exit $status
