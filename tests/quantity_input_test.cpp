#include "calc/quantity_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace quantity_input;
using namespace std::literals;
using calc::Fault;

const TFormatSettings kPoint{"."};
const TFormatSettings kComma{","};

// A length that must exist and a height that may be the ground, as the pages have them.
constexpr Rule kLength{"滚球半径 hr", Lower::AboveZero, 1000, "米"};
constexpr Rule kHeight{"保护面高度 hx", Lower::ZeroOrMore, 1000, "米"};
// A quantity without a unit, whose largest value is no whole number.
constexpr Rule kRatio{"比值 n", Lower::ZeroOrMore, 2.5, ""};

const std::string kNotANumber = "”不是有效的数值，请输入数字，可带一个小数点！";
const std::string kFarTooLarge(400, '9');
const std::string kFullWidthFarTooLarge = [] {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "９";
    return text;
}();
// Below the smallest double.
const std::string kVanishing = "0." + std::string(400, '0') + "1";

// The value with its sign, so that a -0 does not pass for 0; or the fault whole.
std::string describe(const std::variant<double, Fault> &read) {
    if (const double *value = std::get_if<double>(&read))
        return "value " + std::string(std::signbit(*value) ? "-" : "+") +
               FloatToStr(std::fabs(*value));
    const Fault &fault = std::get<Fault>(read);
    const std::string offset =
        fault.textOffset == std::string::npos ? "none" : std::to_string(fault.textOffset);
    const std::string box = fault.box ? std::to_string(*fault.box) : "none";
    return "fault of box " + box + " line " + std::to_string(fault.line) + ": " + fault.message +
           " / " + fault.text + " / quoted at " + offset;
}

struct ReadRow {
    const char *name;
    std::string text;
    Rule rule;
    // The value, or the message; where the message quotes the text, the fault must carry
    // the text as typed and the byte where the quote starts.
    std::variant<double, std::string> want;
    TFormatSettings settings = kPoint;
};

class Reading : public testing::TestWithParam<ReadRow> {};

// Which box the rows are read as: any but the first, so that a fault that forgets its box
// (and reads as box 0) shows.
constexpr std::size_t kBox = 2;

TEST_P(Reading, GivesTheValueOrTheMessage) {
    const ReadRow &row = GetParam();
    std::variant<double, Fault> want;
    if (const double *value = std::get_if<double>(&row.want)) {
        want = *value;
    } else {
        const std::string &message = std::get<std::string>(row.want);
        const std::string_view before = "中的“";
        const std::size_t quote = message.find(before);
        if (quote == std::string::npos)
            want = Fault{message, kBox, 0, {}, std::string::npos};
        else
            want = Fault{message, kBox, 0, row.text, quote + before.size()};
    }
    EXPECT_EQ(describe(Read(row.text, row.rule, kBox, row.settings)), describe(want));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Reading,
    testing::Values(
        ReadRow{"Ascii", "12.5", kLength, 12.5},
        ReadRow{"FullWidthDigitsAndPoint", "１２．５", kLength, 12.5},
        ReadRow{"WidthsMixed", "1２.５", kLength, 12.5},
        ReadRow{"EveryFullWidthDigit", "９８７．６５４３２１０", kLength, 987.654321},
        ReadRow{"Plus", "+12.5", kLength, 12.5}, ReadRow{"FullWidthPlus", "＋１２", kLength, 12.0},
        ReadRow{"BlanksAround", " \t12\t ", kLength, 12.0},
        ReadRow{"IdeographicSpacesAround", "\u3000 １２\u3000\u3000", kLength, 12.0},
        ReadRow{"BareSeparators", "．５", kLength, 0.5},
        ReadRow{"TrailingSeparator", "５．", kLength, 5.0},
        ReadRow{"AtTheLargest", "１０００", kLength, 1000.0},
        ReadRow{"MinusZeroIsTheGround", "-0", kHeight, 0.0},
        ReadRow{"FullWidthMinusZero", "－０．０", kHeight, 0.0},
        ReadRow{"VanishingBelowTheGroundIsTheGround", "-" + kVanishing, kHeight, 0.0},
        ReadRow{"CommaOfTheUser", "12,5", kLength, 12.5, kComma},
        ReadRow{"PointUnderACommaUser", "12.5", kLength, 12.5, kComma},
        ReadRow{"FullWidthPointUnderACommaUser", "１２．５", kLength, 12.5, kComma},
        ReadRow{"SeparatorOfSeveralBytes", "１２٫５", kLength, 12.5, TFormatSettings{"٫"}},

        ReadRow{"Empty", "", kLength, "“滚球半径 hr”不能为空！"},
        ReadRow{"BlanksOnly", " \t\u3000 ", kLength, "“滚球半径 hr”不能为空！"},

        ReadRow{"NegativeLength", "-5", kLength, "“滚球半径 hr”必须大于0！"},
        ReadRow{"NegativeHeight", "-5", kHeight, "“保护面高度 hx”不能小于0！"},
        ReadRow{"FullWidthNegativeHeight", "－５", kHeight, "“保护面高度 hx”不能小于0！"},
        // The books print "−" (U+2212); a value copied from one reads as it shows.
        ReadRow{"MinusSignOfTheBooks", "−2.5", kHeight, "“保护面高度 hx”不能小于0！"},
        ReadRow{"MinusZeroLength", "-0", kLength, "“滚球半径 hr”必须大于0！"},
        ReadRow{"VanishingLength", kVanishing, kLength, "“滚球半径 hr”必须大于0！"},
        ReadRow{"NegativeBeyondAnyDouble", "-" + kFarTooLarge, kHeight,
                "“保护面高度 hx”不能小于0！"},

        ReadRow{"OverTheLargest", "1000.01", kLength,
                "“滚球半径 hr”超出范围：应不大于1000（米）！"},
        ReadRow{"FullWidthOverTheLargest", "＋１０００．０１", kLength,
                "“滚球半径 hr”超出范围：应不大于1000（米）！"},
        ReadRow{"BeyondAnyDouble", kFarTooLarge, kLength,
                "“滚球半径 hr”超出范围：应不大于1000（米）！"},
        ReadRow{"FullWidthBeyondAnyDouble", kFullWidthFarTooLarge, kLength,
                "“滚球半径 hr”超出范围：应不大于1000（米）！"},
        ReadRow{"LargestInTheUsersForm", "3", kRatio, "“比值 n”超出范围：应不大于2,5！", kComma},

        ReadRow{"Letters", "abc", kLength, "“滚球半径 hr”中的“abc" + kNotANumber},
        ReadRow{"FullWidthQuotedAsTyped", "\u3000１２ｍ", kHeight,
                "“保护面高度 hx”中的“\u3000１２ｍ" + kNotANumber},
        ReadRow{"BlankInside", "1 2", kLength, "“滚球半径 hr”中的“1 2" + kNotANumber},
        ReadRow{"IdeographicSpaceInside", "１\u3000２", kLength,
                "“滚球半径 hr”中的“１\u3000２" + kNotANumber},
        ReadRow{"BlankAfterTheSign", "- 5", kHeight, "“保护面高度 hx”中的“- 5" + kNotANumber},
        ReadRow{"TwoSigns", "+-5", kHeight, "“保护面高度 hx”中的“+-5" + kNotANumber},
        ReadRow{"SignAlone", "－", kHeight, "“保护面高度 hx”中的“－" + kNotANumber},
        ReadRow{"SignAndSeparatorOnly", "-.", kHeight, "“保护面高度 hx”中的“-." + kNotANumber},
        ReadRow{"SignAfterTheDigits", "5-", kHeight, "“保护面高度 hx”中的“5-" + kNotANumber},
        ReadRow{"SeparatorAlone", "．", kLength, "“滚球半径 hr”中的“．" + kNotANumber},
        ReadRow{"TwoPoints", "1．2.3", kLength, "“滚球半径 hr”中的“1．2.3" + kNotANumber},
        ReadRow{"PointAndCommaTogether", "1.5,0", kLength, "“滚球半径 hr”中的“1.5,0" + kNotANumber,
                kComma},
        ReadRow{"CommaOfAnotherUser", "1,5", kLength, "“滚球半径 hr”中的“1,5" + kNotANumber},
        // Only the full stop has a full-width form taken; "，" is a pause in a sentence.
        ReadRow{"FullWidthCommaIsNoSeparator", "1，5", kLength,
                "“滚球半径 hr”中的“1，5" + kNotANumber, kComma},
        // "。" ends sentences; no convention writes it as a decimal mark.
        ReadRow{"IdeographicFullStopIsNoSeparator", "12。5", kLength,
                "“滚球半径 hr”中的“12。5" + kNotANumber},
        ReadRow{"Exponent", "1e3", kLength, "“滚球半径 hr”中的“1e3" + kNotANumber},
        ReadRow{"Infinity", "inf", kLength, "“滚球半径 hr”中的“inf" + kNotANumber},
        ReadRow{"Hexadecimal", "0x10", kLength, "“滚球半径 hr”中的“0x10" + kNotANumber},
        ReadRow{"NulInside", "5\0"s, kLength, "“滚球半径 hr”中的“5\0"s + kNotANumber},
        // The characters on either side of the full-width digits, and a cut sequence.
        ReadRow{"FullWidthColon", "１：", kLength, "“滚球半径 hr”中的“１：" + kNotANumber},
        ReadRow{"FullWidthSolidus", "１／２", kLength, "“滚球半径 hr”中的“１／２" + kNotANumber},
        ReadRow{"CutFullWidthDigit", "1\xEF\xBC", kLength,
                "“滚球半径 hr”中的“1\xEF\xBC" + kNotANumber},
        ReadRow{"NotUtf8", "\xff\xfe", kLength, "“滚球半径 hr”中的“\xff\xfe" + kNotANumber}),
    [](const auto &info) { return std::string(info.param.name); });

// The number alone, where no rule hides its sign or its size.
struct NumberRow {
    const char *name;
    std::string text;
    std::optional<double> want;
};

class Number : public testing::TestWithParam<NumberRow> {};

TEST_P(Number, Reads) {
    const NumberRow &row = GetParam();
    const std::optional<double> got = ReadNumber(row.text);
    ASSERT_EQ(got.has_value(), row.want.has_value()) << (got ? FloatToStr(*got) : "nothing");
    if (got) {
        EXPECT_EQ(*got, *row.want);
        EXPECT_EQ(std::signbit(*got), std::signbit(*row.want));
    }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Texts, Number,
    testing::Values(NumberRow{"Negative", " －１２．５ ", -12.5},
                    NumberRow{"MinusSign", "−0.25", -0.25},
                    NumberRow{"BeyondAnyDouble", kFullWidthFarTooLarge, kInfinity},
                    NumberRow{"BelowAnyDouble", "-" + kFarTooLarge, -kInfinity},
                    NumberRow{"VanishingIsZero", kVanishing, 0.0},
                    NumberRow{"MinusZeroIsZero", "-0.00", 0.0},
                    NumberRow{"NoDigit", "＋．", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Table, ReportsTheTopmostFaultAndWhichBoxItIs) {
    using Values = std::array<double, 3>;
    const std::array<Rule, 3> rules{kLength, kHeight, kRatio};
    const auto fault = ReadTable(rules, {"１０", "x", ""});
    ASSERT_TRUE(std::holds_alternative<Fault>(fault));
    EXPECT_EQ(std::get<Fault>(fault).box, 1u);
    EXPECT_EQ(std::get<Fault>(fault).line, 0);
    EXPECT_EQ(std::get<Fault>(fault).text, "x");

    const auto values = ReadTable(rules, {"１０", "-0", "2,5"}, kComma);
    ASSERT_TRUE(std::holds_alternative<Values>(values));
    EXPECT_EQ(std::get<Values>(values), (Values{10, 0, 2.5}));
}

} // namespace
