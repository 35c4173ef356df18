#!/usr/bin/env bash
# The soak: builds the sanitizer build (build-asan, clang, as ./test --sanitize)
# and lets the autopilot play all six maps in a loop in one process; loops
# are played whole. The first loop searches each map's run; the later ones
# replay those runs for MINUTES after it, and must match them.
#   scripts/soak.sh [MINUTES] [SEED]     default 30 minutes, seed 1
# Passes when the process ends cleanly: no crash, no AddressSanitizer, UBSan or
# leak report, every map won, every replay the same run, and a flat peak
# resident size after the first replay. The whole
# output is kept in build-asan/soak.log.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"; seed="${2:-1}"
case "$minutes$seed" in *[!0-9]*|'') echo "soak.sh: MINUTES and SEED are whole numbers" >&2; exit 2 ;; esac
dir="$top/build-asan"
"$top/scripts/deps.sh"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# A small quarantine of freed memory: the default 256 MB would fill over many
# loops and show as growth that is the sanitizer's, not the game's.
. "$top/scripts/sanitize.sh"
sanitizer_env quarantine_size_mb=32
if [ ! -f "$dir/CMakeCache.txt" ]; then
  gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S "$top" -B "$dir" "${gen[@]}" "${asan_opts[@]}" >/dev/null
fi
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target cloudstep_soak assets
export CLOUDSTEP_ASSETS="$dir/assets"
log="$dir/soak.log"
echo "soak: $minutes minutes, seed $seed; log in $log"
status=0
"$dir/game/autopilot/cloudstep_soak" --minutes "$minutes" --seed "$seed" >"$log" 2>&1 || status=$?
grep -E '^soak:' "$log" || true
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: ' "$log"; then
  echo "soak: a sanitizer report, see $log" >&2
  grep -E 'ERROR: |runtime error:|SUMMARY: ' "$log" | head -20 >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "soak: clean" || echo "soak: FAILED (exit $status)" >&2
exit "$status"
