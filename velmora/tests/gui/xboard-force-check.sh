#!/usr/bin/env bash
# Drives velmora from the real xboard GUI, headless under Xvfb, with legality
# testing and the debug log on: xboard loads a game and a position and sends
# them to the engine in force mode. Passes when every move reached the engine
# and the engine answered nothing but pongs.
#   usage: xboard-force-check.sh <velmora binary>
set -euo pipefail
engine=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../../../scripts/gui/headless_xboard.sh"

run_xboard() {  # $1: debug file, rest: what to load
  local debug=$1; shift
  ( cd "$work" && exec timeout 20 "$xboard" -fcp "$engine" -fd "$work" -debug -nameOfDebugFile "$debug" \
      -testLegality true -timeDelay 0 -mode EditGame -popupExitMessage false "$@" >/dev/null 2>&1 ) &
  local pid=$!
  # xboard never leaves by itself: once the last line has gone to the engine
  # and the engine has answered a ping, give it a second to complain, then
  # end xboard the way a window manager would.
  for _ in $(seq 150); do
    grep -q "<first : pong" "$debug" 2>/dev/null && grep -q ">first : $LAST" "$debug" && break
    sleep 0.1
  done
  sleep 1
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

LAST="e4d6" run_xboard "$work/game.debug" -loadGameFile "$here/force_game.pgn"
LAST="setboard" run_xboard "$work/position.debug" -loadPositionFile "$here/force_position.fen"

status=0
check() {  # $1: debug file, $2: pattern that must appear
  if ! grep -q -- "$2" "$1"; then echo "missing in $(basename "$1"): $2"; status=1; fi
}
for debug in "$work/game.debug" "$work/position.debug"; do
  check "$debug" "^protover 2$"
  check "$debug" "<first : feature .*done=1"
  check "$debug" ">first : force"
  # Anything the engine says besides the handshake and pongs is a complaint.
  if grep "<first :" "$debug" | grep -v -e "<first : feature " -e "<first : pong "; then
    echo "unexpected engine output in $(basename "$debug")"; status=1
  fi
done
moves=$(grep -c ">first : [a-h][1-8][a-h][1-8]" "$work/game.debug" || true)
[ "$moves" -eq 40 ] || { echo "expected 40 moves sent, saw $moves"; status=1; }
check "$work/position.debug" ">first : setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
[ $status -eq 0 ] && echo "xboard force-mode check passed"
exit $status
