#include "calc/quantity_input.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>

namespace quantity_input {

namespace {

constexpr std::array<std::string_view, 3> kBlanks{" ", "\t", "\u3000"};
constexpr std::array<std::string_view, 2> kPlus{"+", "\uFF0B"};
constexpr std::array<std::string_view, 3> kMinus{"-", "\uFF0D", "\u2212"};
constexpr std::array<std::string_view, 2> kPoints{".", "\uFF0E"};
// The full-width digits U+FF10..U+FF19 share their first two bytes in UTF-8.
constexpr std::string_view kFullWidthDigitLead = "\xEF\xBC";

// How many bytes of one of forms text starts with, or 0.
template <std::size_t N>
std::size_t startsWithAny(std::string_view text, const std::array<std::string_view, N> &forms) {
    for (const std::string_view form : forms)
        if (text.starts_with(form))
            return form.size();
    return 0;
}

template <std::size_t N>
std::size_t endsWithAny(std::string_view text, const std::array<std::string_view, N> &forms) {
    for (const std::string_view form : forms)
        if (text.ends_with(form))
            return form.size();
    return 0;
}

std::string_view trimBlanks(std::string_view text) {
    while (const std::size_t width = startsWithAny(text, kBlanks))
        text.remove_prefix(width);
    while (const std::size_t width = endsWithAny(text, kBlanks))
        text.remove_suffix(width);
    return text;
}

// The ASCII digit that text starts with, in either width, and how many bytes it takes.
std::pair<char, std::size_t> leadingDigit(std::string_view text) {
    if (!text.empty() && text[0] >= '0' && text[0] <= '9')
        return {text[0], 1};
    if (text.size() >= 3 && text.starts_with(kFullWidthDigitLead)) {
        const auto last = static_cast<unsigned char>(text[2]);
        if (last >= 0x90 && last <= 0x99)
            return {static_cast<char>('0' + (last - 0x90)), 3};
    }
    return {'\0', 0};
}

// The number of a text without blanks around it.
std::optional<double> readTrimmed(std::string_view text, std::string_view separator) {
    // Rewritten in the one form from_chars reads the same everywhere: ASCII digits, "0.5" for
    // ".5" and "5" for "5.", the separator as '.', and '-' the only sign.
    std::string plain;
    plain.reserve(text.size() + 2);
    if (const std::size_t width = startsWithAny(text, kMinus)) {
        plain += '-';
        text.remove_prefix(width);
    } else if (const std::size_t width = startsWithAny(text, kPlus)) {
        text.remove_prefix(width);
    }
    const std::size_t signWidth = plain.size();

    bool haveSeparator = false, haveDigit = false;
    [[maybe_unused]] bool nonZeroBeforeSeparator = false;
    while (!text.empty()) {
        if (const auto [digit, width] = leadingDigit(text); width != 0) {
            haveDigit = true;
            nonZeroBeforeSeparator |= !haveSeparator && digit != '0';
            plain += digit;
            text.remove_prefix(width);
            continue;
        }
        std::size_t width = startsWithAny(text, kPoints);
        if (width == 0 && !separator.empty() && text.starts_with(separator))
            width = separator.size();
        if (width == 0 || haveSeparator)
            return std::nullopt;
        haveSeparator = true;
        if (plain.size() == signWidth)
            plain += '0';
        plain += '.';
        text.remove_prefix(width);
    }
    if (!haveDigit)
        return std::nullopt;
    if (plain.back() == '.')
        plain.pop_back();

    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Every digit was read: the number only lies beyond what a double holds, past any
        // largest value or so close to 0 that it counts as 0.
        value = nonZeroBeforeSeparator ? std::numeric_limits<double>::infinity() : 0.0;
        if (signWidth != 0)
            value = -value;
    } else if (error != std::errc{} || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
#else
    // The libc++ of emscripten's browser builds has no floating-point from_chars; its C
    // library's locale is always "C", so strtod reads the '.' written above.
    value = std::strtod(plain.c_str(), nullptr);
#endif
    // "-0" is the ground, not a value below it, and must not print as "-0.00".
    return value == 0 ? 0.0 : value;
}

std::string named(const Rule &rule) {
    return "“" + std::string(rule.label) + "”";
}

calc::Fault unquoted(const Rule &rule, std::size_t box, std::string_view what) {
    return calc::BoxFault(box, named(rule) + std::string(what));
}

} // namespace

std::optional<double> ReadNumber(std::string_view text, const TFormatSettings &settings) {
    return readTrimmed(trimBlanks(text), settings.DecimalSeparator);
}

std::variant<double, calc::Fault> Read(std::string_view text, const Rule &rule, std::size_t box,
                                       const TFormatSettings &settings) {
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty())
        return unquoted(rule, box, "不能为空！");

    const std::optional<double> number = readTrimmed(trimmed, settings.DecimalSeparator);
    if (!number) {
        return calc::QuotingFault(box, 0, named(rule) + "中的“", text,
                                  "”不是有效的数值，请输入数字，可带一个小数点！");
    }

    const double value = *number;
    if (rule.lower == Lower::AboveZero && value <= 0)
        return unquoted(rule, box, "必须大于0！");
    if (rule.lower == Lower::ZeroOrMore && value < 0)
        return unquoted(rule, box, "不能小于0！");
    if (value > rule.largest) {
        const std::string unit = rule.unit.empty() ? "" : "（" + std::string(rule.unit) + "）";
        return unquoted(rule, box,
                        "超出范围：应不大于" + FloatToStr(rule.largest, settings) + unit + "！");
    }
    return value;
}

} // namespace quantity_input
