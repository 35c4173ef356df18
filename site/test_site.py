#!/usr/bin/python3
"""Makes the browser test's copy of the built site: the same files, with a page
that takes the test parameters (scene, map, seed) from its address.

    site/test_site.py SITE OUT
"""
import shutil
import sys
from pathlib import Path

FLAG = "testBuild: false,"


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, out = Path(sys.argv[1]), Path(sys.argv[2])
    page = (site / "index.html").read_text(encoding="utf-8")
    if FLAG not in page:
        print(f"test_site.py: {site / 'index.html'} has no '{FLAG}'", file=sys.stderr)
        return 1
    if out.exists():
        shutil.rmtree(out)
    shutil.copytree(site, out)
    (out / "index.html").write_text(page.replace(FLAG, "testBuild: true,", 1), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
