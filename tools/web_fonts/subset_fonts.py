#!/usr/bin/env python3
"""Makes the page's fonts: the Korean and Japanese faces of the Noto CJK collections cut down to the
characters the translation table uses, then checks that every translated text is still covered.

    subset_fonts.py TRANSLATIONS.tsv FONT_FOLDER OUT_FOLDER

For each of NotoSansCJK-Regular.ttc and NotoSansCJK-Bold.ttc in FONT_FOLDER it writes a collection of
the same name to OUT_FOLDER holding two faces, "Noto Sans CJK KR" (the Korean texts) and "Noto Sans
CJK JP" (the Japanese and English texts), each with printable ASCII besides, for numbers and names
typed by players. Exits 1, naming the key and the character, when a text has a character that a
face lacks.
"""

import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

COLLECTIONS = ["NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"]
# The face each language column is drawn with, as the game's text style picks it.
FACES = {"Noto Sans CJK KR": ["ko"], "Noto Sans CJK JP": ["ja", "en"]}
ALWAYS = [chr(c) for c in range(0x20, 0x7F)]
ESCAPES = {"n": "\n", "t": "\t", "\\": "\\"}


def unescape(cell, where):
    out, i = [], 0
    while i < len(cell):
        if cell[i] == "\\":
            if i + 1 >= len(cell) or cell[i + 1] not in ESCAPES:
                sys.exit(f"{where}: unknown escape in {cell!r}")
            out.append(ESCAPES[cell[i + 1]])
            i += 2
        else:
            out.append(cell[i])
            i += 1
    return "".join(out)


def read_table(path):
    """{language: {character: first key that uses it}} for every column of the table."""
    columns, header = {}, None
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if header is None:
            header = cells
            columns = {name: {} for name in header[1:]}
            continue
        for name, cell in zip(header[1:], cells[1:]):
            cell = cell[1:-1] if len(cell) >= 2 and cell[0] == cell[-1] == '"' else cell
            for ch in unescape(cell, f"{path}:{number}"):
                if ord(ch) >= 0x20:
                    columns[name].setdefault(ch, cells[0])
    return columns


def family(font):
    name = font["name"]
    return str(name.getDebugName(16) or name.getDebugName(1))


def subset_face(font, characters):
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.layout_features = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in characters))
    subsetter.subset(font)


def main(table_path, font_folder, out_folder):
    columns = read_table(table_path)
    out = Path(out_folder)
    out.mkdir(parents=True, exist_ok=True)
    failed = False
    for collection_name in COLLECTIONS:
        source = TTCollection(str(Path(font_folder) / collection_name))
        faces = {family(f): f for f in source.fonts}
        kept = TTCollection()
        for face_name, languages in FACES.items():
            if face_name not in faces:
                sys.exit(f"{collection_name}: no face named {face_name!r} (faces: {', '.join(faces)})")
            wanted = set(ALWAYS)
            for language in languages:
                wanted.update(columns[language])
            font = faces[face_name]
            subset_face(font, wanted)
            kept.fonts.append(font)
        target = out / collection_name
        kept.save(str(target))
        # The check reads the written file back: what the page gets is what is checked.
        for font in TTCollection(str(target)).fonts:
            cmap = font.getBestCmap()
            for language in FACES[family(font)]:
                for ch, key in sorted(columns[language].items(), key=lambda item: item[1]):
                    if ord(ch) not in cmap:
                        print(f"{target}: {family(font)} lacks U+{ord(ch):04X} {ch!r} of the {language} "
                              f"text {key}", file=sys.stderr)
                        failed = True
        print(f"{target}: {target.stat().st_size} bytes")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
