/*
 * Checks the text helpers of sysutils mostly through tables: a row struct holds an input and the
 * expected result, a parameterized suite runs its test body once per row, and the lambda at the
 * end of the table turns the row's name into the test's name. StrToInt has two suites, since a
 * refused text ends in an exception and not in a value. The EConvertError of such a refusal also
 * feeds the isolation tests, which use its byte offset and its copy of the input to find the
 * user's text inside the message.
 */
#include "sysutils/sysutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>

namespace {

// The name becomes part of the test's name, so it must be unique within its table and made of
// ASCII letters and digits, without blanks.
struct Accepted {
    const char *name;
    std::string text;
    std::int32_t value;
};

class StrToIntAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, Value) {
    const Accepted &row = GetParam();
    EXPECT_EQ(StrToInt(row.text), row.value) << '"' << row.text << '"';
}

// A leading zero does not mean octal: "060" is 60, not 48. Hex digits give the 32-bit pattern, so
// $FFFFFFFF is -1 and $80000000 is the minimum, while a decimal text must lie within the signed
// range. Length alone refuses nothing: "$000000003C" has ten digits and is still 60.
INSTANTIATE_TEST_SUITE_P(
    Forms, StrToIntAccepts,
    testing::Values(Accepted{"Plain", "60", 60}, Accepted{"LeadingBlanks", "   60", 60},
                    Accepted{"Plus", "+60", 60}, Accepted{"Minus", "-60", -60},
                    Accepted{"LeadingZeros", "060", 60}, Accepted{"DoubleZero", "00", 0},
                    Accepted{"MinusZero", "-0", 0}, Accepted{"Dollar", "$3C", 60},
                    Accepted{"LowerX", "x3c", 60}, Accepted{"UpperX", "X3C", 60},
                    Accepted{"ZeroLowerX", "0x3c", 60}, Accepted{"ZeroUpperX", "0X3C", 60},
                    Accepted{"BlanksThenHex", "  $3c", 60},
                    Accepted{"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
                    Accepted{"HexSignBit", "$80000000", std::numeric_limits<std::int32_t>::min()},
                    Accepted{"HexLeadingZeros", "$000000003C", 60},
                    Accepted{"Max", "2147483647", std::numeric_limits<std::int32_t>::max()},
                    Accepted{"Min", "-2147483648", std::numeric_limits<std::int32_t>::min()},
                    Accepted{"ManyLeadingZeros", "-000000000000000000002147483648",
                             std::numeric_limits<std::int32_t>::min()}),
    [](const auto &info) { return std::string(info.param.name); });

struct Refused {
    const char *name;
    // A std::string and not a pointer, so that the row with an embedded NUL keeps its three bytes;
    // a C string would end after the 6 and read as a valid number.
    std::string text;
};

class StrToIntRefuses : public testing::TestWithParam<Refused> {};

// FAIL leaves the test body when StrToInt returns, and an exception of another type escapes the
// handler and fails the test too. InputOffset counts bytes into Message: for "6O" the message
// starts with '6O', so taking two bytes from offset 1 gives the input back.
TEST_P(StrToIntRefuses, WithTheTextQuoted) {
    const std::string &text = GetParam().text;
    try {
        StrToInt(text);
        FAIL() << "accepted \"" << text << '"';
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message, "'" + text + "' is not a valid integer value");
        EXPECT_EQ(e.Input, text);
        EXPECT_EQ(e.Message.substr(e.InputOffset, e.Input.size()), text);
    }
}

// A sign and a hex prefix exclude each other, and blanks are taken only in front and only as
// spaces, so a tab or a no-break space is refused. Some literals are split because an escape would
// otherwise take in the digits after it: \xA0 followed by 60 would be one escape.
INSTANTIATE_TEST_SUITE_P(
    Forms, StrToIntRefuses,
    testing::Values(Refused{"Empty", ""}, Refused{"BlanksOnly", "   "},
                    Refused{"TrailingBlank", "60 "}, Refused{"LetterO", "6O"},
                    Refused{"SignBeforeHex", "-$3C"}, Refused{"PlusBeforeHex", "+0x3C"},
                    Refused{"SignOnly", "-"}, Refused{"DoubleSign", "--6"},
                    Refused{"BlankAfterSign", "- 6"}, Refused{"Decimal", "0.0"},
                    Refused{"Exponent", "6e1"}, Refused{"PrefixOnly", "$"},
                    Refused{"ZeroXOnly", "0x"}, Refused{"HexInDecimal", "3C"},
                    Refused{"BadHexDigit", "$3G"}, Refused{"HexTooWide", "$100000000"},
                    Refused{"AboveMax", "2147483648"}, Refused{"BelowMin", "-2147483649"},
                    Refused{"Huge", "99999999999999999999999"}, Refused{"Tab", "\t60"},
                    Refused{"NoBreakSpace", "\xC2\xA0"
                                            "60"},
                    Refused{"FullWidthDigits", "６０"}, Refused{"ArabicIndicDigit", "\xD9\xA6"},
                    Refused{"EmbeddedNul", std::string("6\0"
                                                       "0",
                                                       3)},
                    Refused{"DollarSign", "$-1"}),
    [](const auto &info) { return std::string(info.param.name); });

// The minimum is the edge case: its magnitude, 2147483648, does not fit in an int32, so negating
// the value before writing its digits would overflow.
TEST(IntToStr, DecimalWithMinusOnlyWhenNegative) {
    EXPECT_EQ(IntToStr(21), "21");
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-24), "-24");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

struct Formatted {
    const char *name;
    double value;
    const char *point;
    const char *comma;
};

class FloatToStrFormats : public testing::TestWithParam<Formatted> {};

TEST_P(FloatToStrFormats, WithEitherSeparator) {
    const Formatted &row = GetParam();
    EXPECT_EQ(FloatToStr(row.value), row.point);
    EXPECT_EQ(FloatToStr(row.value, TFormatSettings{","}), row.comma);
}

// Products such as 441 * 3.14 need not be exact in binary. Rounding to fifteen significant digits
// hides the difference, and zeros at the end then go together with a separator that has nothing
// after it: 100 * 3.14 gives 314. Ten whole digits still appear without an exponent.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrFormats,
    testing::Values(Formatted{"TwoDecimals", 441 * 3.14, "1384.74", "1384,74"},
                    Formatted{"WholeHasNoSeparator", 100 * 3.14, "314", "314"},
                    Formatted{"Zero", 0.0, "0", "0"},
                    Formatted{"TrailingZeroDropped", 4 * 3.14, "12.56", "12,56"},
                    Formatted{"OneDecimal", 25 * 3.14, "78.5", "78,5"},
                    Formatted{"LargestArea", 2147395600.0 * 3.14, "6742822184", "6742822184"},
                    Formatted{"FifteenDigits", 1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
                    Formatted{"Negative", -1.5, "-1.5", "-1,5"}),
    [](const auto &info) { return std::string(info.param.name); });

// U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, as the tables write them.
#define FSI "\u2068"
// Macros and not constants, because the tables rely on neighbouring string literals being joined,
// which a variable cannot take part in.
#define PDI "\u2069"

struct Isolated {
    const char *name;
    std::string input; // quoted as InvalidIntegerMessage quotes it
    // The start of the message up to the end of the user's text. It includes the opening quote,
    // which stays outside the isolate; the test adds the rest.
    std::string shown;
};

class IsolateUserTextIn : public testing::TestWithParam<Isolated> {};

TEST_P(IsolateUserTextIn, TheMessageQuotingIt) {
    const Isolated &row = GetParam();
    const EConvertError error = InvalidIntegerError(row.input);
    EXPECT_EQ(error.Message, InvalidIntegerMessage(row.input)) << "the message is unchanged";
    EXPECT_EQ(IsolateUserText(error.Message, error.InputOffset, error.Input.size()),
              row.shown + "' is not a valid integer value");
}

// The user's text must not be able to close the isolate around it or leave one open. Two unclosed
// isolates therefore end in three pops, one of them for the wrapper, and a pop that matches
// nothing in the text is dropped. An isolate ends with its paragraph, so the text is wrapped anew
// after each separator, with the separator itself between the wrappers and CR LF kept together. A
// text that ends in a separator gets an empty pair at its end.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsolateUserTextIn,
    testing::Values(
        // Text without a right-to-left letter or a direction control cannot reorder the
        // message: shown exactly as typed.
        Isolated{"Plain", "abc", "'abc"}, Isolated{"Empty", "", "'"},
        Isolated{"AsciiControls", "a\x1c\tb", "'a\x1c\tb"},
        Isolated{"FullWidthDigits", "\uFF11\uFF10", "'\uFF11\uFF10"},
        Isolated{"Chinese", "滚球半径", "'滚球半径"},
        Isolated{"AccentedLatin", "ça", "'ça"},
        Isolated{"ArabicIndicDigits", "\u0661\u0660", "'\u0661\u0660"},
        Isolated{"HebrewPointAlone", "a\u05B0", "'a\u05B0"},
        Isolated{"ParagraphSeparatorsAlone", "a\u0085b\x1c", "'a\u0085b\x1c"},
        Isolated{"InvalidUtf8", "\xC0\xAF\xFF", "'\xC0\xAF\xFF"},
        // Right-to-left letters of every script, and the direction controls.
        Isolated{"Hebrew", "\u05D0\u05D1", "'" FSI "\u05D0\u05D1" PDI},
        Isolated{"ArabicAmongDigits", "12\u0628", "'" FSI "12\u0628" PDI},
        Isolated{"Syriac", "\u0710", "'" FSI "\u0710" PDI},
        Isolated{"Thaana", "\u0780", "'" FSI "\u0780" PDI},
        Isolated{"HebrewPresentationForm", "\uFB1D", "'" FSI "\uFB1D" PDI},
        Isolated{"ArabicPresentationForm", "\uFEFC", "'" FSI "\uFEFC" PDI},
        Isolated{"AdlamOutsideTheBasicPlane", "\U0001E900", "'" FSI "\U0001E900" PDI},
        Isolated{"RightToLeftMark", "1\u200F", "'" FSI "1\u200F" PDI},
        Isolated{"LeftToRightMark", "\u200E1", "'" FSI "\u200E1" PDI},
        Isolated{"ArabicLetterMark", "\u061C1", "'" FSI "\u061C1" PDI},
        Isolated{"RightToLeftOverride", "\u202E01cba", "'" FSI "\u202E01cba" PDI},
        Isolated{"UnclosedEmbedding", "\u202Bab", "'" FSI "\u202Bab" PDI},
        Isolated{"ClosedIsolateKept", "\u2067ab" PDI "c", "'" FSI "\u2067ab" PDI "c" PDI},
        Isolated{"UnclosedIsolatesClosed", "\u2067a\u2066b", "'" FSI "\u2067a\u2066b" PDI PDI PDI},
        Isolated{"StrayPopLeftOut", "a" PDI "\u202Eb", "'" FSI "a\u202Eb" PDI},
        Isolated{"PopsBeyondItsIsolates", FSI "a" PDI PDI "b", "'" FSI FSI "a" PDI "b" PDI},
        Isolated{"EachLineIsolated", "\u202Ea\r\nb", "'" FSI "\u202Ea" PDI "\r\n" FSI "b" PDI},
        Isolated{"IsolatesEndWithTheParagraph", "\u2067a\u2029" PDI "b",
                 "'" FSI "\u2067a" PDI PDI "\u2029" FSI "b" PDI},
        Isolated{"OtherParagraphSeparators", "\u05D0\u0085b\x1c",
                 "'" FSI "\u05D0" PDI "\u0085" FSI "b" PDI "\x1c" FSI PDI},
        Isolated{"LineSeparatorIsNoParagraph", "\u05D0\u2028b", "'" FSI "\u05D0\u2028b" PDI}),
    [](const auto &info) { return std::string(info.param.name); });

// The message has four bytes, so the range (3, 2) runs past the end and offset 5 lies outside even
// with length 0. With npos and 1, adding offset and length wraps to 0, so a bounds check made on
// the sum would let it through.
TEST(IsolateUserText, OutsideTheMessageLeavesItUnchanged) {
    const std::string message = "x\u05D0y"; // x, two bytes of Hebrew alef, y
    EXPECT_EQ(IsolateUserText(message, 1, 2), "x" FSI "\u05D0" PDI "y");
    EXPECT_EQ(IsolateUserText(message, 3, 2), message);
    EXPECT_EQ(IsolateUserText(message, 5, 0), message);
    EXPECT_EQ(IsolateUserText(message, std::string::npos, 1), message);
}

#undef FSI
#undef PDI

struct Abbreviated {
    const char *name;
    std::string text;
    // Counts characters, and the ellipsis comes on top of it: 41 letters with a limit of 40 give
    // 40 letters and the ellipsis.
    std::size_t limit;
    std::string shown;
};

class AbbreviateTextTo : public testing::TestWithParam<Abbreviated> {};

TEST_P(AbbreviateTextTo, ItsFirstCharacters) {
    const Abbreviated &row = GetParam();
    EXPECT_EQ(AbbreviateText(row.text, row.limit), row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AbbreviateTextTo,
    testing::Values(Abbreviated{"Short", "abc", 40, "abc"}, Abbreviated{"Empty", "", 40, ""},
                    Abbreviated{"ExactlyTheLimit", std::string(40, 'x'), 40, std::string(40, 'x')},
                    Abbreviated{"OneOver", std::string(41, 'x'), 40, std::string(40, 'x') + "…"},
                    Abbreviated{"Huge", std::string(100000, '7'), 3, "777…"},
                    // Characters, not bytes: never half a character.
                    Abbreviated{"Chinese", "滚球半径", 2, "滚球…"},
                    Abbreviated{"FullWidth", "\uFF11\uFF10\uFF10", 2, "\uFF11\uFF10…"},
                    Abbreviated{"OutsideTheBasicPlane", "\U00020000\U00020001", 1, "\U00020000…"},
                    Abbreviated{"InvalidBytesCountOneEach", "\xFF\xFE" "ab", 2, "\xFF\xFE…"}),
    [](const auto &info) { return std::string(info.param.name); });

// Each row: the bytes, then the code point read and how many bytes it took.
TEST(DecodeUtf8, ReadsOneSequenceAndTakesABadByteAlone) {
    // A bad sequence costs one byte, so a caller goes on at the very next byte and loses no good
    // character behind it. \xED\xA0\x80 would decode to the surrogate U+D800 and \xF4\x90\x80\x80
    // to U+110000, so both are refused at their first byte. Empty input takes 0 bytes: a loop that
    // advances by the length must test for the end itself.
    const std::tuple<const char *, std::string_view, char32_t, std::size_t> rows[] = {
        {"ascii", "Ab", U'A', 1},
        {"two bytes", "é", U'é', 2},
        {"three bytes", "避雷", U'避', 3},
        {"four bytes", "😀", U'😀', 4},
        {"stray continuation", "\x80" "a", U'\uFFFD', 1},
        {"overlong", "\xC0\x80", U'\uFFFD', 1},
        {"surrogate", "\xED\xA0\x80", U'\uFFFD', 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U'\uFFFD', 1},
        {"cut short", "\xE9\x81", U'\uFFFD', 1},
        {"empty", "", U'\uFFFD', 0},
    };
    for (const auto &[name, bytes, code, length] : rows) {
        const auto [read, taken] = DecodeUtf8(bytes);
        EXPECT_EQ(read, code) << name;
        EXPECT_EQ(taken, length) << name;
    }
}

// Catching by the base type is the check of the inheritance: without it the exception would escape
// the handler and fail the test.
TEST(Exception, EConvertErrorIsAnExceptionWithItsMessage) {
    try {
        throw EConvertError("boom");
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message, "boom");
        EXPECT_STREQ(e.what(), "boom");
    }
}

} // namespace
