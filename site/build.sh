#!/usr/bin/env bash
# Builds the browser game into build-web/site in two stages: the native build
# makes and checks the assets (build/), then emscripten builds the game and
# packages them (build-web/). Installs what is missing first.
#   site/build.sh [native targets...]   (asset_check and art_icons always)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/deps.sh"
"$top/scripts/deps.sh" "$top/scripts/web-packages.txt"
jobs=$(nproc 2>/dev/null || echo 2)
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

# Stage one: the native asset tree.
# CLOUDSTEP_WERROR=ON (./test --web): warnings in our code are errors in both stages.
werror=()
[ -n "${CLOUDSTEP_WERROR:-}" ] && werror=(-DCLOUDSTEP_WERROR="$CLOUDSTEP_WERROR")
if [ ! -f "$top/build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
elif [ ${#werror[@]} -gt 0 ]; then
  cmake -S "$top" -B "$top/build" "${werror[@]}" >/dev/null
fi
cmake --build "$top/build" -j "$jobs" --target asset_check art_icons "$@"

# Stage two: Debian's zlib and pugixml sources, then the emscripten build.
"$top/scripts/web-sources.sh" "$top/build-web/src"
# Debian's emscripten finds its Node modules there.
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$top/build-web/CMakeCache.txt" ]; then
  emcmake cmake -S "$top" -B "$top/build-web" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCLOUDSTEP_WEB_SOURCES="$top/build-web/src" -DCLOUDSTEP_WEB_ASSETS="$top/build/assets" "${werror[@]}" >/dev/null
elif [ ${#werror[@]} -gt 0 ]; then
  emcmake cmake -S "$top" -B "$top/build-web" "${werror[@]}" >/dev/null
fi
cmake --build "$top/build-web" -j "$jobs"
