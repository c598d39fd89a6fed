#!/usr/bin/env bash
# Plays velmora against an xboard engine under the real xboard GUI (headless),
# each opening of a file twice with colours reversed, and prints velmora's
# score. Fails on anything but properly finished games, like xboard-match.sh,
# and on a score below the optional minimum.
#   usage: openings-match.sh <velmora binary> <opponent command> <games> <time control, e.g. 0:05>
#          <increment in seconds> <openings.pgn> [minimum score in percent]
set -euo pipefail
engine=$(realpath "$1")
opponent=$2
games=$3
tc=$4
increment=$5
openings=$(realpath "$6")
minimum=${7:-}
openings_count=$(grep -c '^\[Event ' "$openings")

source "$(dirname "$0")/headless_xboard.sh"
mkdir -p "$work/first" "$work/second"

# Each game starts from the end of an opening of the file; -2 plays each one
# twice, velmora taking white first and black second.
( cd "$work" && timeout $((games * 120 + 120)) "$xboard" -fcp "$engine" -fd "$work/first" -scp "$opponent" \
    -sd "$work/second" -matchMode true -matchGames "$games" -matchPause 1000 -tc "$tc" -inc "$increment" \
    -loadGameFile "$openings" -loadGameIndex -2 -rewindIndex "$openings_count" \
    -testLegality true -autoCallFlag true -ponderNextMove false \
    -animateMoving false -flashCount 0 -highlightLastMove false \
    -saveGameFile "$work/games.pgn" -debug -nameOfDebugFile "$work/debug.txt" -popupExitMessage false \
    -popupMoveErrors false >"$work/xboard.out" 2>&1 ) || { echo "xboard failed or timed out"; tail -20 "$work/debug.txt"; exit 1; }

status=0
finished=$(grep -c '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' "$work/games.pgn" || true)
[ "$finished" -eq "$games" ] || { echo "only $finished of $games games finished"; status=1; }
python3 "$(dirname "$0")/game_endings.py" "$work/games.pgn" || { echo "a game did not end by the rules"; status=1; }
if grep -aE '<first *: *(Illegal move|Error)' "$work/debug.txt"; then echo "velmora complained"; status=1; fi
if grep -aiE 'exited unexpectedly|engine .* died|terminated' "$work/debug.txt" "$work/xboard.out"; then
  echo "an engine died"; status=1
fi
python3 "$(dirname "$0")/match_score.py" "$work/games.pgn" ${minimum:+--minimum "$minimum"} || status=1
[ $status -eq 0 ] && echo "openings match passed: $games game(s) at $tc + $increment s"
exit $status
