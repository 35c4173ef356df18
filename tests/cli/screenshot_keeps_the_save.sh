#!/usr/bin/env bash
# A screenshot never writes the player's save: not the real one (no --data-dir),
# not the one it is given; "chapter:open" opens every map for the picture only.
#   tests/cli/screenshot_keeps_the_save.sh CLOUDSTEP
set -euo pipefail
game="$1"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME
status=0
sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum); }

# The real save of a player who has played a little.
export HOME="$tmp/home"; mkdir -p "$HOME"
"$game" --headless --frames 30 >/dev/null
real="$HOME/.local/share/cloudstep"
before="$(sums "$real")"
[ -n "$before" ] || { echo "FAIL the headless run left no save to guard"; exit 1; }
"$game" --screenshot "$tmp/open.png" --scene chapter:open --size 320x240 >/dev/null
[ -s "$tmp/open.png" ] || { echo "FAIL no picture"; status=1; }
if [ "$(sums "$real")" != "$before" ]; then echo "FAIL the screenshot changed the real save"; status=1; fi

# A named data folder is read, not written, too.
mkdir -p "$tmp/data"; cp -r "$real"/. "$tmp/data/"
"$game" --screenshot "$tmp/store.png" --scene store --data-dir "$tmp/data" --size 320x240 >/dev/null
if [ "$(sums "$tmp/data")" != "$before" ]; then echo "FAIL the screenshot changed --data-dir"; status=1; fi
[ $status -eq 0 ] && echo "ok"
exit $status
