#!/usr/bin/env python3
"""Makes the program's own font: a subset of Noto Sans CJK SC (Regular and Bold) holding
exactly the characters of the program's texts plus printable ASCII, renamed to a family of
our own, as the SIL Open Font License asks of a modified font.

Usage: make_program_font.py --family NAME --regular TTC --bold TTC --output-dir DIR
                            [--extra TEXT] [--undrawn TEXT] TEXT-FILE...

Every character of the text files that is not ASCII (captions, messages, and whatever a
comment holds, which costs a few glyphs but never misses a text) goes into the subset, with
U+0020..U+007E and the characters of --extra, but for the characters of --undrawn: those
that only texts the program never draws hold (the calculation books' exponents, which go to
the clipboard), which the source font may lack. Any other character the source font lacks
fails the
build, so no text of the program can lack a glyph. The line height is made DejaVu Sans's
(see set_line_metrics). Writes DIR/<Family>-Regular.otf,
DIR/<Family>-Bold.otf (the family without spaces) and DIR/characters.txt. The output does
not depend on the time it is made.
"""

import argparse
import os
import sys

from fontTools import subset
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTCollection, TTFont

SOURCE_FAMILY = "Noto Sans CJK SC"
# Name records that carry the font's name; the modified font gets its own. 16 and 17
# (typographic family and style) and 21/22 (WWS) would repeat the old name if present;
# 7 is the trademark of the old name.
NAME_IDS_REPLACED = (1, 2, 3, 4, 6, 7, 16, 17, 18, 21, 22)


def collect_characters(paths, extra, undrawn=""):
    characters = {chr(c) for c in range(0x20, 0x7F)}
    characters.update(extra)
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        characters.update(c for c in text if ord(c) > 0x7E and c.isprintable())
    return sorted(characters - set(undrawn))


def source_face(path):
    """The Simplified Chinese face of a Noto Sans CJK collection (or a single font)."""
    if path.lower().endswith((".ttc", ".otc")):
        collection = TTCollection(path, lazy=True)
        for number, face in enumerate(collection.fonts):
            if face["name"].getDebugName(1) == SOURCE_FAMILY:
                return TTFont(path, fontNumber=number, recalcTimestamp=False)
        raise SystemExit(f"{path}: no face named {SOURCE_FAMILY}")
    return TTFont(path, recalcTimestamp=False)


def rename(font, family, style):
    stem = family.replace(" ", "")
    postscript = f"{stem}-{style}"
    full = family if style == "Regular" else f"{family} {style}"
    version = font["head"].fontRevision
    names = font["name"]
    names.names = [n for n in names.names if n.nameID not in NAME_IDS_REPLACED]
    description = (f"A subset of {SOURCE_FAMILY} {style}, renamed, holding the characters "
                   "of the Lightning Rod Calculator's texts.")
    names.names = [n for n in names.names if n.nameID != 10]
    for name_id, value in ((1, family), (2, style), (3, f"{version:.3f};LRC;{postscript}"),
                           (4, full), (6, postscript), (10, description)):
        names.setName(value, name_id, 3, 1, 0x409)
    # The outlines keep names of their own inside the CFF table.
    cff = font["CFF "].cff
    old = cff.fontNames[0]
    cff.fontNames[0] = postscript
    top = cff[postscript] if postscript in cff else cff.topDictIndex[0]
    top.FullName = full
    top.FamilyName = family
    if hasattr(top, "FDArray"):
        for fd in top.FDArray:
            if getattr(fd, "FontName", "").startswith(old):
                fd.FontName = postscript + fd.FontName[len(old):]


def set_line_metrics(font):
    """Lines as tall as DejaVu Sans's (ascent 0.928 em, descent 0.236 em), the font the
    window's layout has been drawn with on Linux, instead of Noto Sans CJK's 1.448 em: the
    labels, 20 pixels tall for a 16-pixel font, keep their glyphs inside, and the tabs keep
    their height. Windows' own line metrics still reach every character's extent, as GDI
    clips at them."""
    em = font["head"].unitsPerEm
    ascent, descent = round(0.928 * em), round(0.236 * em)
    glyphs = font.getGlyphSet()
    top, bottom = ascent, -descent
    # Only the glyphs of the characters: the subset also keeps glyphs that layout features
    # reach, such as the pieces of a radical sign stretched for vertical math, which a line of
    # text never draws and which would make every line nearly twice as tall.
    for name in set(font.getBestCmap().values()):
        bounds = BoundsPen(glyphs)
        glyphs[name].draw(bounds)
        if bounds.bounds:
            top, bottom = max(top, bounds.bounds[3]), min(bottom, bounds.bounds[1])
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = round(top), round(-bottom)


def make(source, family, style, characters, output):
    font = source_face(source)
    present = set(font.getBestCmap())
    missing = [c for c in characters if ord(c) not in present]
    if missing:
        listed = " ".join(f"U+{ord(c):04X} {c!r}" for c in missing)
        raise SystemExit(f"{source}: {SOURCE_FAMILY} has no glyph for {listed}")
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    rename(font, family, style)
    set_line_metrics(font)
    font.save(output)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--family", required=True)
    parser.add_argument("--regular", required=True)
    parser.add_argument("--bold", required=True)
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("--extra", default="")
    parser.add_argument("--undrawn", default="")
    parser.add_argument("texts", nargs="+")
    args = parser.parse_args()

    characters = collect_characters(args.texts, args.extra, args.undrawn)
    os.makedirs(args.output_dir, exist_ok=True)
    stem = args.family.replace(" ", "")
    for style, source in (("Regular", args.regular), ("Bold", args.bold)):
        make(source, args.family, style, characters,
             os.path.join(args.output_dir, f"{stem}-{style}.otf"))
    with open(os.path.join(args.output_dir, "characters.txt"), "w", encoding="utf-8") as f:
        f.write("".join(characters) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
