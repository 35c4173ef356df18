#!/usr/bin/env bash
# Unpacks Debian's zlib and pugixml sources into DIR (once), for the browser
# build to compile with emcc. apt reads a private list of deb-src lines made
# from the machine's own package sources, so the system's apt setup is left as it is.
#   scripts/web-sources.sh DIR
set -euo pipefail
dir="$1"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
have() { compgen -G "$dir/$1-*/" >/dev/null; }
if have zlib && have pugixml; then exit 0; fi
apt_dir="$dir/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache/archives/partial"
# deb822 sources turn into source sources, one-line "deb" entries likewise;
# the security archive is left out (its mirror here may carry no sources, and
# the release's own sources build the same libraries).
: > "$apt_dir/parts/web.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" } !/security/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$apt_dir/parts/web.sources"
done
: > "$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && grep -E '^deb ' "$f" | grep -v security | sed 's/^deb /deb-src /' >> "$apt_dir/sources.list" || true
done
opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
      -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
apt-get "${opts[@]}" update -qq
cd "$dir"
for pkg in zlib pugixml; do
  have "$pkg" || apt-get "${opts[@]}" source -qq "$pkg" >/dev/null
done
have zlib && have pugixml
