#pragma once

// Reads a calculation book as a reader would and works every formula it works out again
// from the numbers it prints, both as substituted and in symbols from the values printed
// before it, so that a number printed beside a formula it did not come from shows up. The
// books share a notation (calc/two_rod_report.cpp, calc/strike_count_report.cpp); each book
// says which units follow its values and which of its decimals are exact.

#include "sysutils/sysutils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace book_check {

// Every value a printed number may stand for. Numbers printed with decimals are rounded to
// their last digit; whole numbers ("2 × hr") and the book's exact decimals are exact.
struct Interval {
    double lo, hi;
};

inline Interval operator+(Interval a, Interval b) {
    return {a.lo + b.lo, a.hi + b.hi};
}

inline Interval operator-(Interval a, Interval b) {
    return {a.lo - b.hi, a.hi - b.lo};
}

inline Interval operator*(Interval a, Interval b) {
    const double p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
    return {*std::min_element(std::begin(p), std::end(p)),
            *std::max_element(std::begin(p), std::end(p))};
}

inline Interval operator/(Interval a, Interval b) {
    if (b.lo <= 0 && b.hi >= 0)
        throw std::runtime_error("division by an interval holding 0");
    return a * Interval{1 / b.hi, 1 / b.lo};
}

inline Interval square(Interval a) {
    if (a.lo >= 0)
        return {a.lo * a.lo, a.hi * a.hi};
    if (a.hi <= 0)
        return {a.hi * a.hi, a.lo * a.lo};
    return {0, std::max(a.lo * a.lo, a.hi * a.hi)};
}

inline Interval power(Interval a, int exponent) {
    if (exponent == 2)
        return square(a);
    if (a.lo <= 0)
        throw std::runtime_error("power of a number that may be 0 or less");
    const double lo = std::pow(a.lo, exponent), hi = std::pow(a.hi, exponent);
    return {std::min(lo, hi), std::max(lo, hi)};
}

inline Interval root(Interval a) {
    if (a.hi < 0)
        throw std::runtime_error("square root of a negative number");
    return {std::sqrt(std::max(0.0, a.lo)), std::sqrt(a.hi)};
}

using Symbols = std::map<std::string, Interval, std::less<>>;

// What a book writes that the notation alone does not say.
struct Notation {
    // What may follow a value the book gives or works out: "m", "km²".
    std::vector<std::string> units{"m"};
    // Numbers written with decimals that stand for themselves, with '.' whatever the book's
    // separator: a formula's constants ("0.1") and values chosen from a list ("1.5").
    std::vector<std::string> exact;
};

// The books' notation: + − × · / √ ² and other superscript powers ("10⁻⁶"), round and square
// brackets, π, numbers in the book's separator, symbols (hr, D1 …), and a product written
// without its sign ("2hr", "hx(…)", "(2D)").
class Evaluator {
  public:
    Evaluator(std::string_view text, const TFormatSettings &settings, const Symbols &symbols,
              const Notation &notation = {})
        : rest_(text), separator_(settings.DecimalSeparator), symbols_(symbols),
          notation_(notation) {}

    Interval Whole() {
        const Interval value = sum();
        skipBlanks();
        if (!rest_.empty())
            throw std::runtime_error("unread: " + std::string(rest_));
        return value;
    }

  private:
    static constexpr std::array<std::string_view, 10> kSuperscripts{"⁰", "¹", "²", "³", "⁴",
                                                                    "⁵", "⁶", "⁷", "⁸", "⁹"};

    void skipBlanks() {
        while (rest_.starts_with(' '))
            rest_.remove_prefix(1);
    }

    bool take(std::string_view token) {
        skipBlanks();
        if (!rest_.starts_with(token))
            return false;
        rest_.remove_prefix(token.size());
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    bool atOperand() {
        skipBlanks();
        return !rest_.empty() &&
               (isDigit(rest_[0]) || isLetter(rest_[0]) || rest_[0] == '(' || rest_[0] == '[' ||
                rest_.starts_with("√") || rest_.starts_with("π"));
    }

    Interval sum() {
        Interval value = product();
        for (;;) {
            if (take("+"))
                value = value + product();
            else if (take("−"))
                value = value - product();
            else
                return value;
        }
    }

    Interval product() {
        Interval value = raised();
        for (;;) {
            if (take("×") || take("·"))
                value = value * raised();
            else if (take("/"))
                value = value / raised();
            else if (atOperand())
                value = value * raised();
            else
                return value;
        }
    }

    // A power written in superscript digits after its base, with an optional "⁻".
    std::optional<int> exponent() {
        const bool negative = rest_.starts_with("⁻");
        std::string_view digits = rest_.substr(negative ? std::string_view("⁻").size() : 0);
        std::optional<int> value;
        for (bool more = true; more;) {
            more = false;
            for (int digit = 0; digit < 10; ++digit) {
                if (digits.starts_with(kSuperscripts[digit])) {
                    value = value.value_or(0) * 10 + digit;
                    digits.remove_prefix(kSuperscripts[digit].size());
                    more = true;
                }
            }
        }
        if (!value)
            return std::nullopt;
        rest_ = digits;
        return negative ? -*value : *value;
    }

    Interval raised() {
        Interval value = operand();
        while (const std::optional<int> power = exponent())
            value = book_check::power(value, *power);
        return value;
    }

    Interval bracketed(std::string_view close) {
        const Interval value = sum();
        if (!take(close))
            throw std::runtime_error("no closing bracket");
        return value;
    }

    Interval operand() {
        if (take("√"))
            return root(operand());
        if (take("("))
            return bracketed(")");
        if (take("["))
            return bracketed("]");
        if (take("π"))
            return {std::numbers::pi, std::nextafter(std::numbers::pi, 4.0)};
        skipBlanks();
        if (!rest_.empty() && isLetter(rest_[0])) {
            std::size_t length = 1;
            while (length < rest_.size() && (isLetter(rest_[length]) || isDigit(rest_[length])))
                ++length;
            const std::string_view name = rest_.substr(0, length);
            rest_.remove_prefix(length);
            const auto found = symbols_.find(name);
            if (found == symbols_.end())
                throw std::runtime_error("no value printed for " + std::string(name));
            return found->second;
        }
        return number();
    }

    // A negative number is printed with its '-' ("(-48.00)").
    Interval number() {
        std::string plain;
        if (rest_.starts_with('-')) {
            plain += '-';
            rest_.remove_prefix(1);
        }
        auto digits = [&] {
            std::size_t count = 0;
            while (!rest_.empty() && isDigit(rest_[0])) {
                plain += rest_[0];
                rest_.remove_prefix(1);
                ++count;
            }
            return count;
        };
        if (digits() == 0)
            throw std::runtime_error("no number at: " + std::string(rest_));
        double half = 0;
        if (rest_.starts_with(separator_)) {
            rest_.remove_prefix(separator_.size());
            plain += '.';
            half = 0.5 * std::pow(10.0, -static_cast<double>(digits()));
        }
        const double value = std::strtod(plain.c_str(), nullptr);
        if (std::find(notation_.exact.begin(), notation_.exact.end(), plain) !=
            notation_.exact.end())
            half = 0;
        return {value - half, value + half};
    }

    std::string_view rest_;
    std::string_view separator_;
    const Symbols &symbols_;
    const Notation &notation_;
};

inline std::vector<std::string> Split(std::string_view text, std::string_view by) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t at = text.find(by);
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + by.size());
    }
}

struct Check {
    std::vector<std::string> worked;   // each substitution's quantity, in the book's order
    std::vector<std::string> problems; // where a printed value is not what its formula gives
};

// The value that part starts with, where part is a value with a unit of notation's (or
// none) and nothing else, or followed by a comparison ("56.57 m > D").
inline std::optional<std::string> ValueOf(const std::string &part, const std::regex &number,
                                          const Notation &notation) {
    std::smatch found;
    if (!std::regex_search(part, found, number))
        return std::nullopt;
    const std::string rest = found.suffix();
    if (rest.empty())
        return found[1].str();
    for (const std::string &unit : notation.units) {
        const std::string spaced = " " + unit;
        if (rest == spaced || rest.starts_with(spaced + " "))
            return found[1].str();
    }
    return std::nullopt;
}

// Reads the book as a reader would: the values given in 已知条件 ("name = number", with or
// without a unit), then each line of 计算过程 of the form "name = formula = substituted =
// value unit" (or "formula = substituted = value unit"), whose value must be what both the
// substituted numbers and the formula in the values printed so far give; a line "name =
// value unit" there states a value as given.
inline Check CheckBook(const std::string &book, const TFormatSettings &settings,
                       const Notation &notation = {}) {
    const std::string sep = settings.DecimalSeparator == "." ? "\\." : settings.DecimalSeparator;
    const std::regex given("([A-Za-z][A-Za-z0-9]*) = (-?[0-9]+(?:" + sep + "[0-9]+)?)");
    const std::regex value("^(-?[0-9]+" + sep + "[0-9]+)");
    const double slack = 1e-9;

    Check check;
    Symbols symbols;
    auto rounded = [&](const std::string &text) {
        return Evaluator(text, settings, symbols, notation).Whole();
    };
    std::string section;
    for (const std::string &line : Split(book, "\n")) {
        if (line.size() > 6 &&
            (line.starts_with("二、") || line.starts_with("三、") || line.starts_with("四、"))) {
            section = line;
            continue;
        }
        if (section == "二、已知条件") {
            // Later values replace earlier ones: the heights used follow the heights given.
            for (std::sregex_iterator it(line.begin(), line.end(), given), end; it != end; ++it)
                symbols[(*it)[1]] = rounded((*it)[2]);
            continue;
        }
        if (section != "三、计算过程")
            continue;

        const std::vector<std::string> parts = Split(line, " = ");
        // A value the book states without a formula ("A = 26596.88 m²", what a geometry
        // gave) is read as given: the formulas after it may use it.
        static const std::regex symbol("^[A-Za-z][A-Za-z0-9]*$");
        if (parts.size() == 2 && std::regex_match(parts[0], symbol))
            if (const std::optional<std::string> stated = ValueOf(parts[1], value, notation)) {
                symbols[parts[0]] = rounded(*stated);
                continue;
            }
        std::size_t at = 1;
        std::optional<std::string> printed;
        while (at < parts.size() && !(printed = ValueOf(parts[at], value, notation)))
            ++at;
        if (at >= parts.size() || at < 2)
            continue; // no working: a comparison ("hx = 3.55 m ≥ h0 = …") or a heading
        const std::string &substituted = parts[at - 1], &formula = parts[at - 2];
        const std::string name = at >= 3 ? parts[at - 3] : "";
        const std::string what = name.empty() ? formula : name;
        check.worked.push_back(what);
        if (at > 3 || std::any_of(substituted.begin(), substituted.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            })) {
            check.problems.push_back(line + ": not of the form name = formula = numbers = value");
            continue;
        }

        const Interval shown = rounded(*printed);
        const double middle = (shown.lo + shown.hi) / 2, half = (shown.hi - shown.lo) / 2;
        for (const auto &[how, text, known] : {std::tuple{"substituted", substituted, Symbols{}},
                                               std::tuple{"in symbols", formula, symbols}}) {
            try {
                const Interval worked = Evaluator(text, settings, known, notation).Whole();
                if (middle < worked.lo - half - slack || middle > worked.hi + half + slack)
                    check.problems.push_back(
                        what + " " + how + " gives " + std::to_string(worked.lo) + " to " +
                        std::to_string(worked.hi) + ", printed " + *printed + ": " + line);
            } catch (const std::exception &error) {
                check.problems.push_back(what + " " + how + ": " + error.what() + ": " + line);
            }
        }
        if (!name.empty())
            symbols[name] = shown;
    }
    return check;
}

} // namespace book_check
