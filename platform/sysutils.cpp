#include "platform/sysutils.h"

#include <array>
#include <charconv>
#include <limits>
#include <system_error>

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

std::int32_t StrToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(InvalidIntegerMessage(text));
    return value;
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
    auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::general, 15);
    (void)ec; // 64 characters hold any double at 15 significant digits
    std::string text(buffer.data(), ptr);
    if (auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, settings.DecimalSeparator);
    return text;
}
