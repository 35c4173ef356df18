#!/usr/bin/env bash
# Installs the game away from its build tree and plays it from there.
#   packaging/check-install.sh install BUILD_DIR   cmake --install into a DESTDIR
#   packaging/check-install.sh deb BUILD_DIR       cpack's .deb, unpacked with dpkg-deb -x
# Both check the layout, the menu entry and the AppStream data, run the
# installed game headless and take a screenshot with it, then prove the data it
# found was the installed one. The .deb is also checked by lintian.
set -euo pipefail
mode="$1"
build="$(cd "$2" && pwd)"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
id=$(sed -n 's/^CLOUDSTEP_APP_ID:STRING=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$id" ] && [ -n "$version" ] || { echo "no CLOUDSTEP_APP_ID or version in $build/CMakeCache.txt" >&2; exit 1; }

tmp=$(mktemp -d)
# Every install rewrites build/install_manifest.txt, which a player's own
# install may need for uninstalling: put it back as it was.
manifest="$build/install_manifest.txt"
[ ! -f "$manifest" ] || cp -p "$manifest" "$tmp/manifest.saved"
cleanup() {
  if [ -f "$tmp/manifest.saved" ]; then cp -p "$tmp/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
root="$tmp/root"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

case "$mode" in
  install)
    DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >"$tmp/install.log" ;;
  deb)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" || { cat "$tmp/cpack.log"; exit 1; }
    deb=$(ls "$tmp"/pkg/cloudstep_*.deb)
    echo "built $(basename "$deb") ($(($(stat -c %s "$deb") / 1024)) KiB)"
    dpkg-deb -x "$deb" "$root"
    field() { dpkg-deb -f "$deb" "$1"; }
    [[ "$(field Version)" == "$version"-* ]] || fail "package version $(field Version), project $version"
    [ "$(field Section)" = games ] || fail "section $(field Section)"
    # Computed from the program's shared libraries, plus the font it links to.
    for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libgles2 libc6 fonts-wqy-microhei; do
      field Depends | grep -q "\b$dep\b" || fail "Depends lacks $dep: $(field Depends)"
    done
    # Errors fail; what else lintian says is listed.
    lintian --fail-on error --info "$deb" 2>/dev/null | grep -v '^N:' >"$tmp/lintian.txt" || {
      cat "$tmp/lintian.txt"; fail "lintian reports errors"; }
    if [ -s "$tmp/lintian.txt" ]; then echo "lintian:"; sed 's/^/  /' "$tmp/lintian.txt"; fi ;;
  *)
    echo "usage: $0 install|deb BUILD_DIR" >&2; exit 2 ;;
esac

# Layout.
data="$root/usr/share/games/cloudstep"
for f in usr/games/cloudstep \
         usr/share/games/cloudstep/res/menu.plist usr/share/games/cloudstep/maps/map_0_0_0.qzmap \
         usr/share/games/cloudstep/strings/qzgameinfo_en.plist usr/share/games/cloudstep/sounds/bgm_menu.mp3 \
         "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
         usr/share/man/man6/cloudstep.6.gz usr/share/doc/cloudstep/copyright usr/share/doc/cloudstep/changelog.Debian.gz; do
  [ -f "$root/$f" ] || fail "missing /$f"
done
[ -x "$root/usr/games/cloudstep" ] || fail "/usr/games/cloudstep is not executable"
# The window backend is a module beside the install, loaded only for a window:
# the program itself needs none of SDL's libraries (a headless run maps none).
[ -n "$(find "$root/usr/lib" -path '*/cloudstep/cloudstep-window.so' 2>/dev/null)" ] || fail "no window module under /usr/lib"
if readelf -d "$root/usr/games/cloudstep" | grep -q 'NEEDED.*SDL'; then fail "the program itself links SDL"; fi
stray=$(find "$root" -name '.*' -o -name '*.stamp' | sed "s|^$root||")
[ -z "$stray" ] || fail "build leftovers installed: $stray"
# Icons: a PNG of the size its folder names, for each size.
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  if [ ! -f "$icon" ]; then fail "no ${size}px icon"; continue; fi
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "${size}px icon is $dims"
done
# The font is the system's: a link that resolves once the package is in place.
font="$data/fonts/font_fzcyt.ttf"
if [ -L "$font" ]; then
  target=$(readlink "$font")
  case "$target" in
    /*) resolved="$target" ;;
    *) resolved=$(realpath -m "/usr/share/games/cloudstep/fonts/$target") ;;
  esac
  [ -f "$resolved" ] || fail "the font link points at $resolved, which is missing"
elif [ ! -f "$font" ]; then
  fail "no fonts/font_fzcyt.ttf"
fi
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Game;ArcadeGame;' "$root/usr/share/applications/$id.desktop" || fail "desktop categories"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.txt" 2>&1 || {
  cat "$tmp/appstream.txt"; fail "appstreamcli validate"; }
# The man page is the program's own help.
man_text=$(zcat "$root/usr/share/man/man6/cloudstep.6.gz" | sed 's/\\//g')
for opt in headless autoplay screenshot assets data-dir; do
  grep -q -- "--$opt" <<<"$man_text" || fail "man page lacks --$opt"
done

# Play it from a folder with nothing in it, with saves in a fresh XDG data folder.
game="$root/usr/games/cloudstep"
work="$tmp/elsewhere"; mkdir -p "$work"
run() { (cd "$work" && env -u CLOUDSTEP_ASSETS HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" \
          SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen "$game" "$@"); }
out=$(run --headless --frames 120 2>&1) || { echo "$out"; fail "the installed game failed headless"; }
grep -q '^ran 120 frames' <<<"$out" || fail "headless run said: $out"
[ -n "$(ls -A "$tmp/xdg/cloudstep" 2>/dev/null)" ] || fail "nothing saved in \$XDG_DATA_HOME/cloudstep"
run --screenshot "$tmp/menu.png" --scene menu >/dev/null 2>&1 || fail "the installed game's screenshot failed"
if [ -f "$tmp/menu.png" ]; then
  dims=$(od -An -tu1 -j16 -N8 "$tmp/menu.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = 1024x768 ] || fail "menu screenshot is $dims"
  # A drawn menu (sky, rainbow, buttons) compresses far worse than a blank one.
  [ "$(stat -c %s "$tmp/menu.png")" -gt 100000 ] || fail "menu screenshot looks empty"
fi

# Proof that the data came from the install and not from the build tree: the
# stripped program names neither tree, and without the installed data it fails.
for tree in "$build" "$src"; do
  if grep -aqF "$tree/" "$game"; then fail "the installed program contains the path $tree"; fi
done
mv "$data" "$data.hidden"
if out=$(run --headless --frames 10 2>&1); then
  fail "the game still ran with its installed data hidden: $out"
else
  # It names where it looked: the assets folder where it was started.
  grep -qF "assets in $work/assets/?" <<<"$out" || fail "without its data the game said: $out"
fi
# --assets still names the folder to use.
run --headless --frames 10 --assets "$data.hidden" >/dev/null 2>&1 || fail "--assets did not find the moved data"
mv "$data.hidden" "$data"

# Any other prefix works as well (the font link is then absolute).
if [ "$mode" = install ]; then
  cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
  [ -f "$tmp/prefix/share/games/cloudstep/fonts/font_fzcyt.ttf" ] || fail "no font under --prefix $tmp/prefix"
  game="$tmp/prefix/games/cloudstep"
  out=$(run --headless --frames 30 2>&1) || fail "the game installed under a prefix failed: $out"
  if grep -q "not found" <<<"$out"; then fail "the game installed under a prefix missed a file: $out"; fi
fi

if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
echo "installed layout ($mode) checks out"
