#include "platform/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "sysutils/sysutils.h"

namespace {

struct Advance {
    char32_t codePoint;
    std::uint16_t units;
};

// One face of the program's font, in font units.
struct Face {
    int unitsPerEm;
    int ascent, descent;               // of the line, both positive
    int missingAdvance;                // of the .notdef glyph, for a character the face lacks
    std::span<const Advance> advances; // ascending by code point
};

// Defines kRegular and kBold.
#include "program_font_metrics.inc"

const Face &faceOf(const TFont &font) {
    return (font.Style & fsBold) ? kBold : kRegular;
}

// Pixels per font unit. Through double, so that no Height overflows when negated.
double pixelsPerUnit(const TFont &font, const Face &face) {
    return std::abs(static_cast<double>(font.Height)) / face.unitsPerEm;
}

int advanceOf(const Face &face, char32_t c) {
    const auto found = std::lower_bound(
        face.advances.begin(), face.advances.end(), c,
        [](const Advance &advance, char32_t code) { return advance.codePoint < code; });
    return found != face.advances.end() && found->codePoint == c ? found->units
                                                                 : face.missingAdvance;
}

// The sum over the text's characters of round(advance in pixels).
template <class Round> double measure(const TFont &font, std::string_view utf8, Round round) {
    const Face &face = faceOf(font);
    const double scale = pixelsPerUnit(font, face);
    double width = 0;
    while (!utf8.empty()) {
        const auto [c, length] = DecodeUtf8(utf8);
        width += round(advanceOf(face, c) * scale);
        utf8.remove_prefix(length);
    }
    return width;
}

} // namespace

double TextWidth(const TFont &font, std::string_view utf8) {
    return measure(font, utf8, [](double pixels) { return pixels; });
}

double WholePixelTextWidth(const TFont &font, std::string_view utf8) {
    return measure(font, utf8, [](double pixels) { return std::ceil(pixels); });
}

TLineMetrics LineMetrics(const TFont &font) {
    const Face &face = faceOf(font);
    const double scale = pixelsPerUnit(font, face);
    return {face.ascent * scale, face.descent * scale};
}

TRectF TextBox(const display::Text &text) {
    const double width = WholePixelTextWidth(text.font, text.text);
    const TLineMetrics line = LineMetrics(text.font);
    double left = text.at.X;
    if (text.align == display::Text::Center)
        left -= width / 2;
    else if (text.align == display::Text::Right)
        left -= width;
    double top = text.at.Y;
    if (text.baseline == display::Text::Middle)
        top -= (line.Ascent + line.Descent) / 2;
    else if (text.baseline == display::Text::Bottom)
        top -= line.Ascent;
    return {left, top, left + width, top + line.Ascent + line.Descent};
}
