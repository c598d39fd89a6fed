# Sourced by the GUI checks: finds xboard, makes a scratch folder ($work,
# removed at exit unless KEEP is set) and starts a private Xvfb display for it.
export PATH="$PATH:/usr/games"  # Debian puts xboard, polyglot and the engines there
xboard=$(command -v xboard || true)
[ -n "$xboard" ] && command -v Xvfb >/dev/null || { echo "xboard or Xvfb missing"; exit 1; }

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
# Xvfb picks a free display number and writes it to the descriptor given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
