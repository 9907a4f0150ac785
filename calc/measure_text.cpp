#include "calc/measure_text.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace measure {

std::string Fixed(double value, int decimals) {
    // Enough for the widest double in fixed notation with the decimals the pages ask for.
    std::array<char, 400> buffer{};
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    (void)error;
    return std::string(buffer.data(), end);
#else
    // The libc++ of emscripten's browser builds has no floating-point to_chars; its C
    // library's locale is always "C", so printf writes '.'.
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    return std::string(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
#endif
}

std::string Localised(std::string_view text, const TFormatSettings &settings) {
    std::string out;
    for (const char c : text)
        out += c == '.' ? settings.DecimalSeparator : std::string(1, c);
    return out;
}

std::string Length(std::optional<double> metres, const TFormatSettings &settings) {
    if (!metres)
        return "—";
    std::string text = Fixed(*metres, 2);
    if (text == "-0.00")
        text.erase(0, 1);
    return Localised(text, settings);
}

std::string Area(double squareMetres, const TFormatSettings &settings) {
    return Length(squareMetres, settings);
}

} // namespace measure
