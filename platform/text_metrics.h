#pragma once

// How much room a text takes in the program's own font (platform/program_font.h), worked
// out from the font's own tables, which the build writes from the very files the program
// embeds (fonts/make_font_metrics.py): the layer and the window's code lay out text without
// a toolkit, alike in every build.
//
// Lengths are pixels at 96 dpi. A font of Height -h has characters h pixels tall, its em,
// as every backend draws it; a positive Height is taken the same way, as the Qt and web
// backends take it. The font's name does not matter: the program's own font is the one
// its texts are drawn in. fsBold measures the Bold face; the other styles change no width.
//
// A character the font lacks is measured as its missing glyph, one em wide like its
// ideographs: Win32 draws that glyph, and the fonts Qt and browsers fall back to draw most
// such characters (CJK, full-width forms) as wide and Latin letters narrower, so such a
// text is measured rather too wide than too narrow. A byte that starts no UTF-8 sequence
// counts as one such character.

#include <string_view>

#include "platform/display_list.h"
#include "platform/types.h"

// A box of the picture: Left <= Right, Top <= Bottom, y growing downward.
struct TRectF {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRectF &) const = default;
};

// The sum of the characters' advances, as Qt and browsers set the text. They also kern a
// few Latin pairs ("AV", "Te"), by less than a pixel each at 12 pixels; this does not.
double TextWidth(const TFont &font, std::string_view utf8);

// The width as GDI (Win32) sets the text at 96 dpi: each character on whole pixels, its
// advance rounded up (as Wine rounds it; Windows rounds to the nearest). Never less than
// TextWidth, at most a pixel a character more; at a higher resolution the rounding, and
// what it adds, is finer.
double WholePixelTextWidth(const TFont &font, std::string_view utf8);

// The line the backends set the font's text on: Ascent above the baseline, Descent below.
struct TLineMetrics {
    double Ascent = 0, Descent = 0;
};
TLineMetrics LineMetrics(const TFont &font);

// What a display::Text covers on any backend: WholePixelTextWidth wide, placed by its
// anchor, from the top of its line to the bottom. Its top anchor is the line's top, its
// middle halfway between the line's top and bottom, as Win32 places them; Qt and browsers
// place those within a pixel of it. A baseline anchor places the text alike everywhere.
TRectF TextBox(const display::Text &text);
