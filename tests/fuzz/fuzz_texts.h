#pragma once

// What the calculations' fuzz targets share: reading texts out of the generated input, and
// stopping loudly on an outcome that is not well formed.

#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "outcome not well formed: %s\n", what);
        std::abort();
    }
}

// The text up to the next '\n', taken off the front of rest; empty once rest is used up.
inline std::string_view nextText(std::string_view &rest) {
    const auto cut = rest.find('\n');
    std::string_view text = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    return text;
}
