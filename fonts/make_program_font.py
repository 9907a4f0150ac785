#!/usr/bin/env python3
"""Makes the program's own font: a subset of Noto Sans CJK SC (Regular and Bold) holding
exactly the characters of the program's texts plus printable ASCII, renamed to a family of
our own, as the SIL Open Font License asks of a modified font.

Usage: make_program_font.py --family NAME --regular TTC --bold TTC
                            --fill-regular TTF --fill-bold TTF --output-dir DIR
                            [--extra TEXT] TEXT-FILE...

Every character of the text files that is not ASCII (captions, messages, and whatever a
comment holds, which costs a few glyphs but never misses a text) goes into the subset, with
U+0020..U+007E and the characters of --extra. A character Noto Sans CJK lacks (the
superscript digits and minus of the calculation books' "10⁻⁶") is taken from the fill font
of the same weight, DejaVu Sans, its outline scaled to the em and converted to the CFF's
cubic curves (add_fill_glyphs). DejaVu Sans's licence (Bitstream Vera's, its changes in the
public domain) lets its glyphs be added to another font renamed to a name without
"Bitstream" or "Vera", as this one is, with its copyright and licence notice kept in every
copy: they go into the font's own copyright and licence records. A character neither font
has fails the build, so no text of the program can lack a glyph, printed or copied. The line
height is made DejaVu Sans's (see set_line_metrics). Writes DIR/<Family>-Regular.otf,
DIR/<Family>-Bold.otf (the family without spaces) and DIR/characters.txt. The output does
not depend on the time it is made.
"""

import argparse
import os
import sys

from fontTools import subset
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTCollection, TTFont

SOURCE_FAMILY = "Noto Sans CJK SC"
# Name records that carry the font's name; the modified font gets its own. 16 and 17
# (typographic family and style) and 21/22 (WWS) would repeat the old name if present;
# 7 is the trademark of the old name.
NAME_IDS_REPLACED = (1, 2, 3, 4, 6, 7, 16, 17, 18, 21, 22)


# The fill font's notice, kept in the font as its licence asks of every copy.
FILL_COPYRIGHT = ("Superscript glyphs from DejaVu Sans: Copyright (c) 2003 by Bitstream, "
                  "Inc. All Rights Reserved. Bitstream Vera is a trademark of Bitstream, "
                  "Inc. DejaVu changes are in public domain.")
FILL_LICENSE_FILE = "/usr/share/doc/fonts-dejavu-core/copyright"


def collect_characters(paths, extra):
    characters = {chr(c) for c in range(0x20, 0x7F)}
    characters.update(extra)
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        characters.update(c for c in text if ord(c) > 0x7E and c.isprintable())
    return sorted(characters)


def fill_licence():
    """The Bitstream Vera licence as DejaVu's Debian copyright file gives it, or its name
    where the file is not there."""
    try:
        with open(FILL_LICENSE_FILE, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return "The Bitstream Vera Fonts licence."
    start = text.find("License: bitstream-vera")
    end = text.find("\nFiles:", start)
    if start < 0:
        return "The Bitstream Vera Fonts licence."
    lines = text[start:end].splitlines()[1:]
    return "\n".join("" if line.strip() == "." else line.strip() for line in lines).strip()


def add_fill_glyphs(font, fill_path, characters):
    """Adds the characters' glyphs from the TrueType fill font to the CID-keyed CFF font:
    each outline scaled from the fill's em to the font's, its quadratic curves drawn as
    cubic ones, with its advance; a CID of its own after the font's last, in the first
    font dictionary, which holds the Latin glyphs' hinting values."""
    fill = TTFont(fill_path, recalcTimestamp=False)
    fill_cmap = fill.getBestCmap()
    lacking = [c for c in characters if ord(c) not in fill_cmap]
    if lacking:
        listed = " ".join(f"U+{ord(c):04X} {c!r}" for c in lacking)
        raise SystemExit(f"neither {SOURCE_FAMILY} nor {fill_path} has a glyph for {listed}")
    scale = font["head"].unitsPerEm / fill["head"].unitsPerEm
    fill_glyphs = fill.getGlyphSet()
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    charstrings = top.CharStrings
    private = top.FDArray[0].Private
    order = list(font.getGlyphOrder())
    cid = max(int(name[3:]) for name in order if name.startswith("cid")) + 1
    cmaps = [t for t in font["cmap"].tables if t.isUnicode()]
    vertical = font["vmtx"] if "vmtx" in font else None
    em = font["head"].unitsPerEm
    for character in characters:
        source = fill_cmap[ord(character)]
        advance = round(fill["hmtx"][source][0] * scale)
        width = None if advance == getattr(private, "defaultWidthX", 0) else \
            advance - getattr(private, "nominalWidthX", 0)
        pen = T2CharStringPen(width, None)
        fill_glyphs[source].draw(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
        charstring = pen.getCharString(private=private, globalSubrs=cff.GlobalSubrs)
        name = f"cid{cid:05d}"
        cid += 1
        charstrings.charStringsIndex.append(charstring)
        charstrings.charStrings[name] = len(charstrings.charStringsIndex) - 1
        top.FDSelect.append(0)
        top.charset.append(name)
        order.append(name)
        bounds = BoundsPen(None)
        fill_glyphs[source].draw(TransformPen(bounds, (scale, 0, 0, scale, 0, 0)))
        left = round(bounds.bounds[0]) if bounds.bounds else 0
        font["hmtx"][name] = (advance, left)
        if vertical is not None:
            top_bearing = round(0.88 * em - bounds.bounds[3]) if bounds.bounds else 0
            vertical[name] = (em, top_bearing)
        for table in cmaps:
            table.cmap[ord(character)] = name
    font.setGlyphOrder(order)
    font["maxp"].numGlyphs = len(order)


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


def add_fill_notice(font, filled):
    """The fill font's copyright and licence beside Noto's, where its glyphs were added."""
    if not filled:
        return
    names = font["name"]
    for name_id, addition in ((0, FILL_COPYRIGHT), (13, fill_licence())):
        old = names.getName(name_id, 3, 1, 0x409)
        text = f"{old.toUnicode()}\n\n{addition}" if old else addition
        names.names = [n for n in names.names if n.nameID != name_id]
        names.setName(text, name_id, 3, 1, 0x409)


def make(source, fill, family, style, characters, output):
    font = source_face(source)
    present = set(font.getBestCmap())
    missing = [c for c in characters if ord(c) not in present]
    characters = [c for c in characters if ord(c) in present]
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    if missing:
        add_fill_glyphs(font, fill, missing)
    rename(font, family, style)
    add_fill_notice(font, missing)
    set_line_metrics(font)
    font.save(output)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--family", required=True)
    parser.add_argument("--regular", required=True)
    parser.add_argument("--bold", required=True)
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("--fill-regular", required=True)
    parser.add_argument("--fill-bold", required=True)
    parser.add_argument("--extra", default="")
    parser.add_argument("texts", nargs="+")
    args = parser.parse_args()

    characters = collect_characters(args.texts, args.extra)
    os.makedirs(args.output_dir, exist_ok=True)
    stem = args.family.replace(" ", "")
    for style, source, fill in (("Regular", args.regular, args.fill_regular),
                                ("Bold", args.bold, args.fill_bold)):
        make(source, fill, args.family, style, characters,
             os.path.join(args.output_dir, f"{stem}-{style}.otf"))
    with open(os.path.join(args.output_dir, "characters.txt"), "w", encoding="utf-8") as f:
        f.write("".join(characters) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
