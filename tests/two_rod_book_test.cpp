// Every formula the calculation book works out is worked out again here from the numbers
// the book prints, both as substituted and in symbols from the values printed before it,
// so that a number printed beside a formula it did not come from shows up.

#include "calc/two_rod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using namespace two_rod;

const TFormatSettings kPoint{"."};
const TFormatSettings kComma{","};

// Every value a printed number may stand for. Numbers printed with decimals are rounded to
// their last digit; whole numbers ("2 × hr") are exact.
struct Interval {
    double lo, hi;
};

Interval operator+(Interval a, Interval b) {
    return {a.lo + b.lo, a.hi + b.hi};
}

Interval operator-(Interval a, Interval b) {
    return {a.lo - b.hi, a.hi - b.lo};
}

Interval operator*(Interval a, Interval b) {
    const double p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
    return {*std::min_element(std::begin(p), std::end(p)),
            *std::max_element(std::begin(p), std::end(p))};
}

Interval operator/(Interval a, Interval b) {
    if (b.lo <= 0 && b.hi >= 0)
        throw std::runtime_error("division by an interval holding 0");
    return a * Interval{1 / b.hi, 1 / b.lo};
}

Interval square(Interval a) {
    if (a.lo >= 0)
        return {a.lo * a.lo, a.hi * a.hi};
    if (a.hi <= 0)
        return {a.hi * a.hi, a.lo * a.lo};
    return {0, std::max(a.lo * a.lo, a.hi * a.hi)};
}

Interval root(Interval a) {
    if (a.hi < 0)
        throw std::runtime_error("square root of a negative number");
    return {std::sqrt(std::max(0.0, a.lo)), std::sqrt(a.hi)};
}

using Symbols = std::map<std::string, Interval, std::less<>>;

// The book's notation: + − × / √ ² and brackets, numbers in the book's separator, symbols
// (hr, D1 …), and a product written without its sign ("2hr", "hx(…)", "(2D)").
class Evaluator {
  public:
    Evaluator(std::string_view text, const TFormatSettings &settings, const Symbols &symbols)
        : rest_(text), separator_(settings.DecimalSeparator), symbols_(symbols) {}

    Interval Whole() {
        const Interval value = sum();
        skipBlanks();
        if (!rest_.empty())
            throw std::runtime_error("unread: " + std::string(rest_));
        return value;
    }

  private:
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
        return !rest_.empty() && (isDigit(rest_[0]) || isLetter(rest_[0]) || rest_[0] == '(' ||
                                  rest_.starts_with("√"));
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
        Interval value = power();
        for (;;) {
            if (take("×"))
                value = value * power();
            else if (take("/"))
                value = value / power();
            else if (atOperand())
                value = value * power();
            else
                return value;
        }
    }

    Interval power() {
        Interval value = operand();
        while (take("²"))
            value = square(value);
        return value;
    }

    Interval operand() {
        if (take("√"))
            return root(operand());
        if (take("(")) {
            const Interval value = sum();
            if (!take(")"))
                throw std::runtime_error("no closing bracket");
            return value;
        }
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
        return {value - half, value + half};
    }

    std::string_view rest_;
    std::string_view separator_;
    const Symbols &symbols_;
};

std::vector<std::string> split(std::string_view text, std::string_view by) {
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

// Reads the book as a reader would: the values given in 已知条件, then each line of 计算过程
// of the form "name = formula = substituted = value m" (or "formula = substituted = value m"),
// whose value must be what both the substituted numbers and the formula in the values
// printed so far give.
Check checkBook(const std::string &book, const TFormatSettings &settings) {
    const std::string sep = settings.DecimalSeparator == "." ? "\\." : settings.DecimalSeparator;
    const std::regex given("([A-Za-z][A-Za-z0-9]*) = (-?[0-9]+" + sep + "[0-9]+) m");
    const std::regex value("^(-?[0-9]+" + sep + "[0-9]+) m");
    const double slack = 1e-9;

    Check check;
    Symbols symbols;
    auto rounded = [&](const std::string &text) {
        return Evaluator(text, settings, symbols).Whole();
    };
    std::string section;
    for (const std::string &line : split(book, "\n")) {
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

        const std::vector<std::string> parts = split(line, " = ");
        std::size_t at = 1;
        std::smatch printed;
        while (at < parts.size() && !std::regex_search(parts[at], printed, value))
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

        const Interval shown = rounded(printed[1]);
        const double middle = (shown.lo + shown.hi) / 2, half = (shown.hi - shown.lo) / 2;
        for (const auto &[how, text, known] : {std::tuple{"substituted", substituted, Symbols{}},
                                               std::tuple{"in symbols", formula, symbols}}) {
            try {
                const Interval worked = Evaluator(text, settings, known).Whole();
                if (middle < worked.lo - half - slack || middle > worked.hi + half + slack)
                    check.problems.push_back(
                        what + " " + how + " gives " + std::to_string(worked.lo) + " to " +
                        std::to_string(worked.hi) + ", printed " + printed[1].str() + ": " + line);
            } catch (const std::exception &error) {
                check.problems.push_back(what + " " + how + ": " + error.what() + ": " + line);
            }
        }
        if (!name.empty())
            symbols[name] = shown;
    }
    return check;
}

struct BookRow {
    const char *name;
    Inputs in;
    std::vector<std::string> worked;
    TFormatSettings settings = kPoint;
};

const std::vector<std::string> kEveryStep{"k",  "r01", "r02", "rx1", "rx2", "r01 + r02",
                                          "D1", "D2",  "b0",  "h0",  "bx"};
const std::vector<std::string> kNoJointStep{"k", "r01", "r02", "rx1", "rx2", "r01 + r02"};
const std::vector<std::string> kOutsideSteps{"k",   "r01",       "r02", "rx1",
                                             "rx2", "r01 + r02", "D1",  "D2"};

class WorkedAgain : public testing::TestWithParam<BookRow> {};

TEST_P(WorkedAgain, EveryPrintedValueFollowsFromThePrintedNumbers) {
    const BookRow &row = GetParam();
    const std::string book = CalculationBook(Calculate(row.in), row.settings);
    const Check check = checkBook(book, row.settings);
    EXPECT_EQ(check.worked, row.worked) << book;
    for (const std::string &problem : check.problems)
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkedAgain,
    testing::Values(BookRow{"EqualRods", {45, 10, 10, 9, 3.55}, kEveryStep},
                    BookRow{"UnequalRods", {60, 30, 20, 40, 5}, kEveryStep},
                    BookRow{"CappedRod", {30, 40, 20, 30, 5}, kEveryStep},
                    BookRow{"BothCappedSurfaceAtH0",
                            {30, 40, 40, 20, 20},
                            {"k", "r01", "r02", "rx1", "rx2", "r01 + r02", "D1", "D2", "b0", "h0"}},
                    BookRow{"JointWithoutBx",
                            {45, 10, 10, 9, 9.8},
                            {"k", "r01", "r02", "rx1", "rx2", "r01 + r02", "D1", "D2", "b0", "h0"}},
                    BookRow{"CirclesBarelyOverlapping", {50, 50, 50, 99.99, 0}, kEveryStep},
                    BookRow{"Separate", {45, 10, 10, 60, 3}, kNoJointStep},
                    BookRow{"OutsideD1BelowZero", {60, 5, 60, 25, 0}, kOutsideSteps},
                    BookRow{"OutsideD1BeyondD", {60, 60, 5, 20, 0}, kOutsideSteps},
                    BookRow{"SurfaceAtTheSphere",
                            {45, 10, 10, 9, 45},
                            {"r01", "r02", "r01 + r02", "D1", "D2", "b0", "h0"}},
                    BookRow{"SurfaceAtTheLowerRod",
                            {60, 30, 20, 40, 20},
                            {"k", "r01", "r02", "rx1", "r01 + r02", "D1", "D2", "b0", "h0"}},
                    BookRow{"SurfaceAboveBothRods",
                            {60, 30, 20, 40, 35},
                            {"k", "r01", "r02", "r01 + r02", "D1", "D2", "b0", "h0"}},
                    BookRow{"AtTheLargest", {1000, 1000, 999.99, 1000, 100}, kEveryStep},
                    BookRow{"GermanCappedRod", {30, 40, 20, 30, 5}, kEveryStep, kComma},
                    BookRow{"GermanOutside", {60, 5, 60, 25, 0}, kOutsideSteps, kComma}),
    [](const auto &info) { return std::string(info.param.name); });

// The check above finds a book that says what its formulas do not give.
struct DoctoredRow {
    const char *name;
    Inputs in;
    const char *line;
    const char *doctored;
};

class Doctored : public testing::TestWithParam<DoctoredRow> {};

TEST_P(Doctored, IsFound) {
    const DoctoredRow &row = GetParam();
    std::string book = CalculationBook(Calculate(row.in));
    ASSERT_TRUE(checkBook(book, kPoint).problems.empty());
    const std::size_t at = book.find(row.line);
    ASSERT_NE(at, std::string::npos) << row.line << " not in\n" << book;
    book.replace(at, std::string_view(row.line).size(), row.doctored);
    EXPECT_FALSE(checkBook(book, kPoint).problems.empty()) << book;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Doctored,
    testing::Values(DoctoredRow{"ValueOffByTwoHundredths",
                                {45, 10, 10, 9, 3.55},
                                "bx = b0 − k = 27.92 − 17.52 = 10.41 m",
                                "bx = b0 − k = 27.92 − 17.52 = 10.43 m"},
                    DoctoredRow{"OperandOffByThreeHundredths",
                                {45, 10, 10, 9, 3.55},
                                "bx = b0 − k = 27.92 − 17.52 = 10.41 m",
                                "bx = b0 − k = 27.95 − 17.52 = 10.41 m"},
                    // Consistent in itself, but rx1 worked from rod 2's radius.
                    DoctoredRow{"OperandOfAnotherQuantity",
                                {60, 30, 20, 40, 5},
                                "rx1 = r01 − k = 51.96 − 23.98 = 27.98 m",
                                "rx1 = r01 − k = 44.72 − 23.98 = 20.74 m"},
                    DoctoredRow{"FormulaNotTheWorking",
                                {60, 30, 20, 40, 5},
                                "rx1 = r01 − k = 51.96 − 23.98 = 27.98 m",
                                "rx1 = r02 − k = 51.96 − 23.98 = 27.98 m"},
                    // The rod's own height in place of hr, which it counts as.
                    DoctoredRow{"HeightGivenForHeightUsed",
                                {30, 40, 20, 30, 5},
                                "√((30.00 − 30.00)² + 16.67²) = 13.33 m",
                                "√((30.00 − 40.00)² + 16.67²) = 13.33 m"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
