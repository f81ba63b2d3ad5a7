#!/usr/bin/env python3
"""Makes the web build's copy of the game's assets, smaller to download, and
packs it into encore.data (with its loader, encore-data.js) for the page.

- WAV clips become Ogg Vorbis (oggenc, from Debian's vorbis-tools), and every
  scene, prefab and list that names a clip names the .ogg instead;
- the fonts keep only the glyphs the game can show (pyftsubset, from Debian's
  fonttools): printable ASCII, any other character the asset files use, and
  any the code in CODE_DIR writes (as itself or as a \\u escape, such as the
  caption's note mark).

usage: web-assets.py ASSETS STAGE OUT_DIR [CODE_DIR...]
"""
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# Vorbis quality 3 (about 110 kbit/s stereo): the clips are short voice and music bits.
OGG_QUALITY = "3"
FILE_PACKAGER = "/usr/share/emscripten/tools/file_packager.py"


def newer(source: Path, target: Path) -> bool:
    return not target.exists() or source.stat().st_mtime > target.stat().st_mtime


def copy_tree(assets: Path, stage: Path):
    """Copies what changed; returns the WAV clips found and the files written."""
    wanted = set()
    clips = []
    for source in sorted(assets.rglob("*")):
        if not source.is_file():
            continue
        rel = source.relative_to(assets)
        if source.suffix.lower() == ".wav":
            clips.append(rel)
            rel = rel.with_suffix(".ogg")
            target = stage / rel
            if newer(source, target):
                target.parent.mkdir(parents=True, exist_ok=True)
                subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-o", str(target), str(source)],
                               check=True)
        elif source.suffix.lower() in (".ttf", ".json"):
            continue  # written below
        else:
            target = stage / rel
            if newer(source, target):
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(source, target)
        wanted.add(rel)
    return clips, wanted


def rename_clips(text: str, clips: list) -> str:
    for clip in clips:
        text = text.replace('"' + clip.as_posix() + '"', '"' + clip.with_suffix(".ogg").as_posix() + '"')
    return text


def write_json(assets: Path, stage: Path, clips: list, wanted: set) -> str:
    """Copies the JSON files with the clips renamed; returns every character they hold."""
    characters = set()
    for source in sorted(assets.rglob("*.json")):
        rel = source.relative_to(assets)
        text = source.read_text(encoding="utf-8")
        # The text a label shows is in JSON strings, escapes and all.
        for string in json_strings(json.loads(text)):
            characters.update(string)
        target = stage / rel
        target.parent.mkdir(parents=True, exist_ok=True)
        renamed = rename_clips(text, clips)
        if not target.exists() or target.read_text(encoding="utf-8") != renamed:
            target.write_text(renamed, encoding="utf-8")
        wanted.add(rel)
    return "".join(sorted(characters))


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_strings(item)


def code_characters(folders) -> str:
    """Every non-ASCII character the C++ sources hold, escapes decoded."""
    characters = set()
    escape = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")
    for folder in folders:
        for source in sorted(folder.rglob("*")):
            if source.suffix not in (".cpp", ".h"):
                continue
            text = source.read_text(encoding="utf-8")
            characters.update(c for c in text if ord(c) > 0x7F)
            characters.update(chr(int(a or b, 16)) for a, b in escape.findall(text))
    return "".join(sorted(characters))


def subset_fonts(assets: Path, stage: Path, characters: str, wanted: set):
    codes = {c for c in range(0x20, 0x7F)} | {ord(c) for c in characters if ord(c) >= 0x20}
    codes.add(0xFFFD)  # what a missing glyph is drawn as
    unicodes = ",".join(f"U+{c:04X}" for c in sorted(codes))
    for source in sorted(assets.rglob("*.ttf")):
        rel = source.relative_to(assets)
        target = stage / rel
        target.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["pyftsubset", str(source), f"--unicodes={unicodes}",
                        f"--output-file={target}", "--layout-features=*", "--notdef-outline",
                        "--no-hinting", "--desubroutinize"], check=True)
        wanted.add(rel)


def remove_stale(stage: Path, wanted: set):
    for path in sorted(stage.rglob("*"), reverse=True):
        rel = path.relative_to(stage)
        if path.is_file() and rel not in wanted:
            path.unlink()
        elif path.is_dir() and not any(path.iterdir()):
            path.rmdir()


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    assets, stage, out = (Path(a).resolve() for a in sys.argv[1:4])
    code = [Path(a).resolve() for a in sys.argv[4:]]
    if not (assets / "project.json").is_file():
        sys.exit(f"web-assets: {assets} has no project.json")
    stage.mkdir(parents=True, exist_ok=True)
    clips, wanted = copy_tree(assets, stage)
    characters = write_json(assets, stage, clips, wanted) + code_characters(code)
    subset_fonts(assets, stage, characters, wanted)
    remove_stale(stage, wanted)
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    subprocess.run([sys.executable, FILE_PACKAGER, str(out / "encore.data"),
                    "--preload", f"{stage}@/assets", f"--js-output={out / 'encore-data.js'}",
                    "--no-node"], check=True, env=env, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
