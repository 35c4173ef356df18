#!/usr/bin/python3
"""Packages the natively built and checked asset tree for the browser.

    site/pack.py ASSETS OUT

OUT/cloudstep.data(.js)  what the first screen needs, preloaded by the page
OUT/packs/map-N.bin      what only map N uses (levels, sheets, bosses), fetched when needed
OUT/packs/shared.bin     what play, the chapter map, the store and help share (their
                         sheets and the effects of play among it), fetched
                         in the background once the menu shows
OUT/assets/sounds/bgm_*  music (64 kbit/s), fetched by Web Audio when it first plays
OUT/cloudstep.woff2      the game font, subset to the texts of every language but zh, ja, ko
OUT/cloudstep-cjk.woff2  the rest of it, which the page asks for only when zh, ja or ko
                         is the language, or after the menu shows
ondemand.txt in the package says which names come later and from where
(a pack's lines also give its size).
Effects are encoded as MP3 (under their own names: the browser decodes by
content). The first download's pictures become palette PNGs where that keeps
them close to the drawn ones (a third of the bytes of the menu's sheets).
"""
import json
import os
import logging
import re
import shutil
import subprocess
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
# The sheets of play, the chapter map, the store and help: none is the menu's.
SHARED_SHEETS = ("chapter", "game", "game_anim", "joy_stick", "map_prop", "hero", "store", "help")
# The languages whose texts need the font's second face (as the page's
# cjkLanguages in site/index.html says).
SECOND_FACE_LANGUAGES = ("zh", "ja", "ko")
# The one effect the menu and its panels play.
MENU_EFFECT = "effect_button."


def font_texts(strings: Path) -> tuple[str, str]:
    """The characters of the two faces: the first holds what every language but
    zh, ja and ko writes (their names in the language list among it), the
    second the rest, which only those three need."""
    first = set(chr(c) for c in range(0x20, 0x7F)) | set("…“”‘’·—")
    every = set()
    for plist in sorted(strings.glob("*.plist")):
        text = set(plist.read_text(encoding="utf-8"))
        every |= text
        if not plist.stem.endswith(tuple("_" + code for code in SECOND_FACE_LANGUAGES)):
            first |= text
    first = {c for c in first if c.isprintable()}
    second = {c for c in every if c.isprintable()} - first
    return "".join(sorted(first)), "".join(sorted(second))


def subset_font(src: Path, text: str, out: Path) -> None:
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # "FFTM NOT subset" and the like
    data = src.read_bytes()
    font = TTCollection(str(src)).fonts[0] if data[:4] == b"ttcf" else TTFont(str(src))
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    font.flavor = "woff2"
    font.save(str(out))


def palette_png(picture: Path) -> None:
    """Re-encodes a picture with at most 256 colours (dithered, alpha kept), in
    place, unless the result would fall below pngquant's quality 75 or grow."""
    out = picture.with_suffix(".tmp.png")
    done = subprocess.run(["pngquant", "--quality=75-100", "--speed", "1", "--strip", "--skip-if-larger", "--force",
                           "--output", str(out), "--", str(picture)])
    # 98: no smaller, 99: too far from the drawn picture; either way the original stays.
    if done.returncode == 0:
        out.replace(picture)
    elif done.returncode not in (98, 99):
        raise RuntimeError(f"pngquant failed on {picture} ({done.returncode})")
    out.unlink(missing_ok=True)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    assets, out = Path(sys.argv[1]), Path(sys.argv[2])
    if not (assets / "strings").is_dir():
        print(f"pack.py: {assets} holds no built assets", file=sys.stderr)
        return 1
    stage = out / "stage"
    if stage.exists():
        shutil.rmtree(stage)
    shutil.copytree(assets, stage)
    (out / "packs").mkdir(parents=True, exist_ok=True)
    (out / "assets" / "sounds").mkdir(parents=True, exist_ok=True)
    on_demand = []

    # Effects: MP3 at a small bit rate keeps them a tenth of the WAV.
    for effect in sorted((stage / "sounds").glob("*.wav")):
        mp3 = effect.with_suffix(".tmp.mp3")
        subprocess.run(["lame", "--quiet", "-V", "6", str(effect), str(mp3)], check=True)
        mp3.replace(effect)

    # What only map N uses (its levels, sheets and bosses): one pack per map,
    # an index line of [name, size] pairs, then the files' bytes.
    packs = {}
    patterns = [("maps", r"map_(\d+)_\d+_\d+\.qzmap$"), ("res", r"map_(?:monster|res)_(\d+)\.(?:png|plist)$"),
                ("animations", r"boss_(\d+)_[^/]*/[^/]+$")]
    for folder, pattern in patterns:
        for f in sorted((stage / folder).rglob("*")):
            rel = f.relative_to(stage / folder).as_posix()
            m = re.match(pattern, rel)
            if not f.is_file() or not m:
                continue
            packs.setdefault(f"packs/map-{m.group(1)}.bin", []).append((f"{folder}/{rel}", f))
    # What every screen past the menu shares (play, the chapter map, the store,
    # help): not needed for the menu, so it comes after it.
    shared = [f"res/{sheet}.{ext}" for sheet in SHARED_SHEETS for ext in ("plist", "png")]
    shared += ["imgs/chapter_bg.png", "imgs/num_gold.png"]
    # Every effect but the button's is heard in play only.
    shared += sorted(f.relative_to(stage).as_posix() for f in (stage / "sounds").glob("effect_*")
                     if not f.name.startswith(MENU_EFFECT))
    shared += sorted(f.relative_to(stage).as_posix() for f in (stage / "animations").rglob("*")
                     if f.is_file() and re.match(r"hero_[1-9]\d*$", f.parent.name))
    shared += sorted(f.relative_to(stage).as_posix() for f in (stage / "particles").rglob("*") if f.is_file())
    missing = [name for name in shared if not (stage / name).is_file()]
    if missing:
        print(f"pack.py: the shared pack misses {', '.join(missing)}", file=sys.stderr)
        return 1
    packs["packs/shared.bin"] = [(name, stage / name) for name in shared]
    for pack, files in sorted(packs.items()):
        index = [[name, f.stat().st_size] for name, f in files]
        with open(out / pack, "wb") as w:
            w.write(json.dumps(index, separators=(",", ":")).encode() + b"\n")
            for name, f in files:
                w.write(f.read_bytes())
        size = (out / pack).stat().st_size  # the page shows a pack's progress against it
        for name, f in files:
            on_demand.append(f"{name} {pack} {size}")
            f.unlink()
    for d in sorted((stage / "animations").glob("*")):
        if d.is_dir() and not any(d.iterdir()):
            d.rmdir()

    # Music streams in, at half the desktop's bit rate (it starts with the menu).
    for music in sorted((stage / "sounds").glob("bgm_*")):
        subprocess.run(["lame", "--quiet", "--mp3input", "-b", "64", str(music), str(out / "assets" / "sounds" / music.name)],
                       check=True)
        on_demand.append(f"sounds/{music.name} stream")
        music.unlink()

    # The font: the page loads it as a web font; the package does not carry the TTC.
    fonts = sorted((stage / "fonts").glob("*"))
    if not fonts:
        print("pack.py: no font in the asset tree", file=sys.stderr)
        return 1
    first, second = font_texts(stage / "strings")
    subset_font(fonts[0], first, out / "cloudstep.woff2")
    subset_font(fonts[0], second, out / "cloudstep-cjk.woff2")
    for f in fonts:
        on_demand.append(f"fonts/{f.name} page")
        f.unlink()

    # What the menu waits for comes over the network first: its pictures in fewer bytes.
    for picture in sorted(stage.rglob("*.png")):
        palette_png(picture)

    (stage / "ondemand.txt").write_text("\n".join(on_demand) + "\n", encoding="utf-8")
    # Its reminder about FORCE_FILESYSTEM is heeded (site/Web.cmake): shown only on failure.
    packed = subprocess.run([sys.executable, PACKAGER, str(out / "cloudstep.data"), "--preload", f"{stage}@/assets",
                             f"--js-output={out / 'cloudstep.data.js'}", "--no-node"], capture_output=True, text=True)
    if packed.returncode != 0:
        print(packed.stdout + packed.stderr, file=sys.stderr)
        return 1
    shutil.rmtree(stage)
    return 0


if __name__ == "__main__":
    sys.exit(main())
