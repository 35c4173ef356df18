#!/usr/bin/python3
"""Makes the built site installable and playable offline: writes its web app
manifest (icons from the art tools) and its service worker, which lists every
file of the site under a version made of their contents.

    site/offline.py SITE ICONS
"""
import hashlib
import json
import shutil
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ICON_SIZES = (192, 256, 512)
FAVICON = "32x32.png"


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, icons = Path(sys.argv[1]), Path(sys.argv[2])
    (site / "icons").mkdir(exist_ok=True)
    listed = []
    for size in ICON_SIZES:
        src = icons / f"{size}x{size}.png"
        if not src.is_file():
            continue
        shutil.copyfile(src, site / "icons" / src.name)
        listed.append({"src": f"icons/{src.name}", "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"})
    if not listed:
        print(f"offline.py: no icons in {icons}", file=sys.stderr)
        return 1
    # The page's own small icon: a tab needs no more, and the menu waits for none of it.
    if not (icons / FAVICON).is_file():
        print(f"offline.py: no {FAVICON} in {icons}", file=sys.stderr)
        return 1
    shutil.copyfile(icons / FAVICON, site / "icons" / FAVICON)
    manifest = {
        "name": "Cloudstep", "short_name": "Cloudstep",
        "description": "A side-scrolling platform game in the world of Chinese mythology.",
        "start_url": "./", "scope": "./", "display": "fullscreen", "orientation": "landscape",
        "background_color": "#0b1024", "theme_color": "#0b1024", "icons": listed,
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n", encoding="utf-8")

    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    worker = (HERE / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
