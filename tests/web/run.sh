#!/usr/bin/env bash
# The browser test: the desktop's screenshots of the scenes it compares, then
# the built page in headless Chromium.
#   tests/web/run.sh NATIVE_BUILD WEB_BUILD
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
native="$1"; web="$2"
if [ ! -f "$web/site/index.html" ] || [ ! -f "$web/test-site/index.html" ]; then
  echo "no browser build in $web (./test --web makes it)"
  echo "0 passed, 1 failed"
  exit 1
fi
shots="$web/shots"
rm -rf "$shots"; mkdir -p "$shots/data"
for scene in menu chapter game; do
  args=(); [ "$scene" = game ] && args=(--map 0)
  # A fresh player, as the browser's first visit is.
  SDL_AUDIODRIVER=dummy "$native/app/cloudstep" --screenshot "$shots/$scene.png" --scene "$scene" "${args[@]}" \
    --lang en --seed 1 --size 1024x768 --data-dir "$shots/data" >/dev/null 2>&1
done
exec node --experimental-websocket "$here/browser_test.mjs" "$web/site" "$web/test-site" "$shots"
