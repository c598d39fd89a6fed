#!/usr/bin/env bash
# Plays glimmerock (UCI, through the polyglot adapter as xboard runs UCI
# engines) against another engine under the real xboard GUI on a private
# Xvfb display, with legality testing on. Fails on an illegal move, a loss
# on time by glimmerock, a crash or an unfinished game.
#   usage: uci-match.sh <glimmerock> <opponent command> <games> <time control, e.g. 0:20>
#          [increment s] [ponder: on|off] [opponent protocol: xboard|uci]
set -euo pipefail
engine=$(realpath "$1")
opponent=$2
games=$3
tc=$4
increment=${5:-0}
ponder=${6:-off}
opponent_protocol=${7:-xboard}
here=$(dirname "$(realpath "$0")")

export PATH="$PATH:/usr/games"  # Debian's home of xboard, polyglot and the engines
for tool in xboard polyglot Xvfb; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

scratch=$(mktemp -d)
cleanup() {
  [ -n "${display_pid:-}" ] && kill "$display_pid" 2>/dev/null
  [ -n "${KEEP:-}" ] || rm -rf "$scratch"
}
trap cleanup EXIT
# Xvfb picks a free display number and writes it to the descriptor given.
exec 4>"$scratch/display-number"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
display_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display-number" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display-number")"
mkdir -p "$scratch/glimmerock" "$scratch/opponent"

flags=(-fUCI)
[ "$opponent_protocol" = uci ] && flags+=(-sUCI)
if ! (cd "$scratch" && timeout $((games * 400)) xboard \
      -fcp "$engine" -fd "$scratch/glimmerock" -scp "$opponent" -sd "$scratch/opponent" \
      -matchMode true -matchGames "$games" -tc "$tc" -inc "$increment" \
      -testLegality true -autoCallFlag true -ponderNextMove "$([ "$ponder" = on ] && echo true || echo false)" \
      -animateMoving false -flashCount 0 -highlightLastMove false -popupExitMessage false -popupMoveErrors false \
      -saveGameFile "$scratch/games.pgn" -debug -nameOfDebugFile "$scratch/debug.txt" \
      -adapterCommand 'polyglot -noini -ec "%fcp" -ed "%fd"' "${flags[@]}" >"$scratch/xboard.out" 2>&1); then
  echo "xboard failed or ran out of time"
  tail -20 "$scratch/debug.txt" 2>/dev/null
  exit 1
fi

status=0
python3 "$here/match_result.py" "$scratch/games.pgn" "$games" || status=1
if grep -aE '<first *: *(Illegal move|Error)' "$scratch/debug.txt"; then echo "glimmerock was refused a move"; status=1; fi
if grep -aiE 'exited unexpectedly|engine .* died|terminated' "$scratch/debug.txt" "$scratch/xboard.out"; then
  echo "an engine died"
  status=1
fi
[ $status -eq 0 ] && echo "match passed: $games game(s) at $tc against $opponent"
exit $status
