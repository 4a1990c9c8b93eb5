#!/usr/bin/python3
"""Packs what the web page downloads: the scenes as compact JSON (same
folders and file names, no whitespace) and the font cut down to the glyphs
that the scenes' texts and the front end's own messages use.

Usage: pack.py SCENES_DIR FONT OUT_DIR FIRST_SCENE
Writes OUT_DIR/first/scenes/FIRST_SCENE/..., OUT_DIR/later/scenes/... (the
other scenes, which the page reads once the first picture is up) and
OUT_DIR/fonts/DejaVuSans.ttf (with fontTools, Debian's python3-fonttools)."""
import json
import os
import shutil
import sys

from fontTools import subset


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def main():
    scenes, font, out, first = sys.argv[1:5]
    # Every printable ASCII character (messages drawn by the front end itself),
    # the replacement character, and everything written in the scenes.
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\ufffd", "\u2026"}
    for part in ("first", "later"):
        shutil.rmtree(os.path.join(out, part), ignore_errors=True)
        os.makedirs(os.path.join(out, part, "scenes"))
    for folder, _, files in os.walk(scenes):
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            source = os.path.join(folder, name)
            with open(source, encoding="utf-8") as f:
                doc = json.load(f)
            for s in strings(doc):
                chars.update(s)
            relative = os.path.relpath(source, scenes)
            scene = relative.split(os.sep)[0]
            if scene.endswith(".json"):
                scene = scene[:-len(".json")]
            part = "first" if scene == first else "later"
            target = os.path.join(out, part, "scenes", relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8") as f:
                json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))
    chars.discard("\n")
    chars.discard("\r")
    os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
    text_file = os.path.join(out, "glyphs.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))
    subset.main([font, "--text-file=" + text_file, "--output-file=" + os.path.join(out, "fonts", "DejaVuSans.ttf"),
                 "--no-hinting", "--layout-features=kern", "--notdef-outline"])


if __name__ == "__main__":
    main()
