#include "sysutils/sysutils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

namespace {

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template <typename Pred> bool allOf(std::string_view s, Pred pred) {
    for (char c : s)
        if (!pred(c))
            return false;
    return true;
}

// from_chars alone would also take a sign or stop early at a foreign character, so the
// digit run is validated first and from_chars only computes the value.
template <typename T> bool parseDigits(std::string_view digits, int base, T &out) {
    const char *end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, out, base);
    return ec == std::errc{} && ptr == end;
}

std::string_view stripHexPrefix(std::string_view s, bool &isHex) {
    isHex = true;
    if (s.starts_with("0x") || s.starts_with("0X"))
        return s.substr(2);
    if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X'))
        return s.substr(1);
    isHex = false;
    return s;
}

} // namespace

bool TryStrToInt(std::string_view text, std::int32_t &value) {
    std::string_view s = text;
    while (s.starts_with(' '))
        s.remove_prefix(1);

    bool isHex = false;
    std::string_view hexDigits = stripHexPrefix(s, isHex);
    if (isHex) {
        std::uint32_t bits = 0;
        if (hexDigits.empty() || !allOf(hexDigits, isHexDigit) || !parseDigits(hexDigits, 16, bits))
            return false;
        value = static_cast<std::int32_t>(bits); // two's complement: $FFFFFFFF is -1
        return true;
    }

    bool negative = false;
    if (s.starts_with('+') || s.starts_with('-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    if (s.empty() || !allOf(s, isDecimalDigit) || !parseDigits(s, 10, magnitude))
        return false;
    const std::uint64_t limit =
        negative ? std::uint64_t{1} << 31 : std::uint64_t{std::numeric_limits<std::int32_t>::max()};
    if (magnitude > limit)
        return false;
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
    return true;
}

std::string InvalidIntegerMessage(std::string_view text) {
    std::string message = "'";
    message += text;
    message += "' is not a valid integer value";
    return message;
}

EConvertError InvalidIntegerError(std::string_view text) {
    // InvalidIntegerMessage quotes the text right after its opening apostrophe.
    return EConvertError(InvalidIntegerMessage(text), std::string(text), 1);
}

std::int32_t StrToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw InvalidIntegerError(text);
    return value;
}

namespace {

constexpr std::string_view kFirstStrongIsolate = "\u2068";
constexpr std::string_view kPopDirectionalIsolate = "\u2069";

// The length of the paragraph separator (bidirectional class B) at the start of s, or 0.
std::size_t paragraphSeparatorAt(std::string_view s) {
    for (std::string_view separator : {"\n", "\r", "\x1c", "\x1d", "\x1e", "\u0085", "\u2029"})
        if (s.starts_with(separator))
            return separator.size();
    return 0;
}

// LEFT-TO-RIGHT, RIGHT-TO-LEFT or FIRST STRONG ISOLATE, all as long as kFirstStrongIsolate.
bool isolateInitiatorAt(std::string_view s) {
    return s.starts_with("\u2066") || s.starts_with("\u2067") || s.starts_with("\u2068");
}


struct CodePointRange {
    char32_t first, last;
};

constexpr CodePointRange kRightToLeftLetters[] =
#include "right_to_left_ranges.inc"
    ;

bool isRightToLeftLetter(char32_t c) {
    const auto *after =
        std::upper_bound(std::begin(kRightToLeftLetters), std::end(kRightToLeftLetters), c,
                         [](char32_t v, const CodePointRange &r) { return v < r.first; });
    return after != std::begin(kRightToLeftLetters) && c <= std::prev(after)->last;
}

// The marks and embeddings that set the direction of the text around them: LRM, RLM, ALM,
// LRE, RLE, PDF, LRO, RLO, LRI, RLI, FSI, PDI.
bool isDirectionControl(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Whether the text could change the order in which the message around it is shown.
bool canReorder(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, length] = DecodeUtf8(text.substr(i));
        if (isRightToLeftLetter(c) || isDirectionControl(c))
            return true;
        i += length;
    }
    return false;
}

} // namespace

std::string AbbreviateText(std::string_view text, std::size_t maxCharacters) {
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size(); ++count) {
        if (count == maxCharacters)
            return std::string(text.substr(0, end)) + "…";
        end += DecodeUtf8(text.substr(end)).second;
    }
    return std::string(text);
}

std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s) {
    if (s.empty())
        return {U'\uFFFD', 0};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || length > s.size())
        return {U'\uFFFD', 1};
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {U'\uFFFD', 1};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {U'\uFFFD', 1};
    return {code, length};
}

std::string IsolateUserText(std::string_view message, std::size_t offset, std::size_t length) {
    if (offset > message.size() || length > message.size() - offset)
        return std::string(message);
    const std::string_view text = message.substr(offset, length);
    // Text without a right-to-left letter or a direction control cannot reorder the
    // message; it is shown exactly as typed, without marks that some renderers (Wine's
    // message box, older Windows) draw as missing glyphs.
    if (!canReorder(text))
        return std::string(message);

    std::string shown(message.substr(0, offset));
    shown += kFirstStrongIsolate;
    std::size_t open = 0; // isolates the text has opened and not yet closed
    auto closeAll = [&] {
        for (; open > 0; --open)
            shown += kPopDirectionalIsolate;
        shown += kPopDirectionalIsolate;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (std::size_t n = paragraphSeparatorAt(rest)) {
            // A new paragraph starts with nothing open: isolate its part of the text anew,
            // after the whole run of separators (so "\r\n" stays one line break).
            closeAll();
            for (; (n = paragraphSeparatorAt(text.substr(i))) != 0; i += n)
                shown += text.substr(i, n);
            shown += kFirstStrongIsolate;
            continue;
        }
        std::size_t n = 1;
        if (isolateInitiatorAt(rest)) {
            ++open;
            n = kFirstStrongIsolate.size();
        } else if (rest.starts_with(kPopDirectionalIsolate)) {
            n = kPopDirectionalIsolate.size();
            if (open == 0) {
                i += n; // it would close ours
                continue;
            }
            --open;
        }
        shown += rest.substr(0, n);
        i += n;
    }
    closeAll();
    shown += message.substr(offset + length);
    return shown;
}

std::string IntToStr(std::int64_t value) {
    std::array<char, 24> buffer{};
    auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec; // 24 characters always hold a 64-bit integer
    return std::string(buffer.data(), ptr);
}

std::string FloatToStr(double value, const TFormatSettings &settings) {
    // The general format with precision 15 is printf's %.15g: plain notation below
    // 1e15, trailing zeros and a bare decimal point removed.
    std::array<char, 64> buffer{};
#if defined(__cpp_lib_to_chars)
    auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::general, 15);
    (void)ec; // 64 characters hold any double at 15 significant digits
    std::string text(buffer.data(), ptr);
#else
    // The libc++ of emscripten's browser builds has no floating-point to_chars. Its C
    // library's locale is always "C", so printf's decimal point is the '.' replaced below.
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.15g", value);
    std::string text(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
#endif
    if (auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, settings.DecimalSeparator);
    return text;
}
