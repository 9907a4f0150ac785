/*
 * Follows the protection zone of two lightning rods from typed text to the written calculation:
 * reading five boxes, the geometric construction, then the short note, the sketch description and
 * the calculation book. Rows of structs feed parameterized tests, and each output test calls
 * Calculate itself and hands over the Result, so an error in the construction shows up in the
 * output tests too. Quantities that do not exist in a case are empty optionals, and the expected
 * tables state these gaps as strictly as the numbers. Parsing outcomes are turned into text by
 * describe before they are compared.
 */
#include "calc/two_rod.h"

#include "calc/measure_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace two_rod;
using namespace std::literals;

using Texts = std::array<std::string_view, kInputCount>;

const TFormatSettings kPoint{"."};
const TFormatSettings kComma{","};

// Names the kind of outcome and everything in it, so that a failure shows both sides whole.
std::string describe(const std::variant<Inputs, InputError> &outcome) {
    // Inputs count as equal when FloatToStr writes them alike. A typed "-0" must therefore come
    // out the same as the plain 0 in its row.
    if (const auto *in = std::get_if<Inputs>(&outcome))
        return "Inputs " + FloatToStr(in->hr) + " " + FloatToStr(in->h1) + " " +
               FloatToStr(in->h2) + " " + FloatToStr(in->D) + " " + FloatToStr(in->hx);
    const auto &error = std::get<InputError>(outcome);
    // npos means that the message quotes nothing; written as a word it stays readable in a
    // failure, where the raw number would not.
    const std::string offset =
        error.textOffset == std::string::npos ? "none" : std::to_string(error.textOffset);
    const std::string box = error.box ? std::to_string(*error.box) : "none";
    return "InputError of box " + box + " line " + std::to_string(error.line) + ": " +
           error.message + " / " + error.text + " / quoted at " + offset;
}

struct ParseRow {
    const char *name;
    Texts texts;
    // Holds either outcome, so accepted and rejected texts share one table and one test body.
    std::variant<Inputs, InputError> want;
    TFormatSettings settings = kPoint;
};

class Parse : public testing::TestWithParam<ParseRow> {};

TEST_P(Parse, Matches) {
    const ParseRow &row = GetParam();
    EXPECT_EQ(describe(ParseInputs(row.texts, row.settings)), describe(row.want));
}

// The user's text is quoted right after "中的“", which is where a box looks for it.
InputError quoting(Input input, std::string_view text, std::string message) {
    // The message must contain this marker, otherwise the offset below is meaningless. The first
    // occurrence is the right one, as only the label stands before it.
    const std::string_view before = "中的“";
    // Has to be worked out before message is moved from in the return. For “滚球半径 hr” the label
    // with its quotes takes 21 bytes in UTF-8 and the marker 9, so the text starts at byte 30.
    const std::size_t offset = message.find(before) + before.size();
    return InputError{std::move(message), calc::BoxOf(input), 0, std::string(text), offset};
}

// For faults whose message does not repeat the user's text: empty, not above 0, below 0 or too
// large.
InputError plain(Input input, std::string message) {
    return calc::BoxFault(input, std::move(message));
}

// About 1e400, beyond the largest double of about 1.8e308, yet it must be reported as out of range
// and not as an invalid number. It is a named constant because the rows keep only a string_view,
// which would dangle on a temporary string.
const std::string kFarTooLarge(400, '9');
// Below the smallest double: counts as 0.
const std::string kVanishing = "0." + std::string(400, '0') + "1";

// hx is the one box that may be 0; the other four must be above 0, so its message for a negative
// number says "not less than 0" instead. Blanks and tabs around a number are dropped when reading,
// but a rejected text is quoted with them, as in " 1 2\t". With the comma setting "10,5" and
// "10.5" are both read, while "1.5,0", with both separators at once, is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, Parse,
    testing::Values(
        ParseRow{"Plain", {"45", "10", "10", "9", "3.55"}, Inputs{45, 10, 10, 9, 3.55}},
        ParseRow{"BlanksAndBareSeparators",
                 {" 45\t", "\t.5", "5. ", "0009", "0"},
                 Inputs{45, 0.5, 5, 9, 0}},
        ParseRow{"AtTheLargest",
                 {"1000", "1000.0", "1000", "1000", "1000"},
                 Inputs{1000, 1000, 1000, 1000, 1000}},
        ParseRow{"GermanTakesCommaAndPoint",
                 {"45", "10,5", "10.5", "9", "3,55"},
                 Inputs{45, 10.5, 10.5, 9, 3.55},
                 kComma},
        ParseRow{"SeparatorOfSeveralBytes",
                 {"45", "10٫5", "10.5", "9", "٫5"},
                 Inputs{45, 10.5, 10.5, 9, 0.5},
                 TFormatSettings{"٫"}},
        // As an input method types them in full-width mode, and with signs.
        ParseRow{"FullWidthAndSigned",
                 {"＋４５", "１０．５", "+10", "\u3000９ ", "-0"},
                 Inputs{45, 10.5, 10, 9, 0}},
        ParseRow{"Empty",
                 {"", "10", "10", "9", "3"},
                 plain(Input::SphereRadius, "“滚球半径 hr”不能为空！")},
        ParseRow{"BlanksOnly",
                 {"45", "10", " \t ", "9", "3"},
                 plain(Input::Rod2Height, "“针高 h2”不能为空！")},
        ParseRow{"Letters",
                 {"abc", "10", "10", "9", "3"},
                 quoting(Input::SphereRadius, "abc",
                         "“滚球半径 hr”中的“abc”不是有效的数值，请输入数字，可带一个小数点！")},
        ParseRow{"QuotedAsTyped",
                 {"45", "10", "10", " 1 2\t", "3"},
                 quoting(Input::Distance, " 1 2\t",
                         "“两针间距 D”中的“ 1 2\t”不是有效的数值，请输入数字，可带一个小数点！")},
        ParseRow{"PointAndCommaTogether",
                 {"45", "10", "1.5,0", "9", "3"},
                 quoting(Input::Rod2Height, "1.5,0",
                         "“针高 h2”中的“1.5,0”不是有效的数值，请输入数字，可带一个小数点！"),
                 kComma},
        ParseRow{"ZeroRod",
                 {"45", "0", "10", "9", "3"},
                 plain(Input::Rod1Height, "“针高 h1”必须大于0！")},
        ParseRow{"NegativeRod",
                 {"45", "-5", "10", "9", "3"},
                 plain(Input::Rod1Height, "“针高 h1”必须大于0！")},
        ParseRow{"SurfaceBelowTheGround",
                 {"45", "10", "10", "9", "－５"},
                 plain(Input::SurfaceHeight, "“保护面高度 hx”不能小于0！")},
        ParseRow{"ZeroDistance",
                 {"45", "10", "10", "0.00", "3"},
                 plain(Input::Distance, "“两针间距 D”必须大于0！")},
        ParseRow{"VanishingSphere",
                 {kVanishing, "10", "10", "9", "3"},
                 plain(Input::SphereRadius, "“滚球半径 hr”必须大于0！")},
        ParseRow{"OverTheLargest",
                 {"45", "10", "10", "1000.01", "3"},
                 plain(Input::Distance, "“两针间距 D”超出范围：应不大于1000（米）！")},
        ParseRow{"BeyondAnyDouble",
                 {"45", "10", "10", "9", kFarTooLarge},
                 plain(Input::SurfaceHeight, "“保护面高度 hx”超出范围：应不大于1000（米）！")},
        // Each box is checked whole before the next: h1's 0 is reported, not h2's letters
        // or hx's range.
        ParseRow{"TopBoxFirst",
                 {"45", "0", "abc", "", "2000"},
                 plain(Input::Rod1Height, "“针高 h1”必须大于0！")}),
    [](const auto &info) { return std::string(info.param.name); });

// Texts that are no number of the accepted form, each in the hx box.
class NotANumber : public testing::TestWithParam<std::string_view> {};

// Uses the last box with four valid ones before it, so the fault can come only from the text under
// test. No settings are passed, which is why "1,5" is refused here although the comma setting
// would take it.
TEST_P(NotANumber, IsQuoted) {
    const std::string_view text = GetParam();
    const auto outcome = ParseInputs({"45", "10", "10", "9", text});
    const std::string want = "“保护面高度 hx”中的“" + std::string(text) +
                             "”不是有效的数值，请输入数字，可带一个小数点！";
    EXPECT_EQ(describe(outcome), describe(quoting(Input::SurfaceHeight, text, want)));
}

// The sv suffix keeps the zero byte of "5\0" in the view; a plain char pointer would end before it
// and pass a valid 5. "5\n" shows that a line break is not dropped as blanks and tabs are. There
// is no name function, since these texts could not serve as test names, so GoogleTest numbers the
// cases.
INSTANTIATE_TEST_SUITE_P(Forms, NotANumber,
                         testing::Values("1e3"sv, "1,5"sv, "1.2.3"sv, "."sv, "1 000"sv, "0x10"sv,
                                         "inf"sv, "nan"sv, "5\0"sv, "\xff\xfe"sv, "5\n"sv, "- 5"sv,
                                         "１２。５"sv));

// ---- The construction

using Length = std::optional<double>;
// Stands for a quantity that does not exist in the case, which is different from one that is 0.
constexpr Length kNone = std::nullopt;

// The heights used, and whether each is hr in place of a taller rod.
struct Used {
    // A rod taller than the sphere radius hr counts as hr: with hr 30 and h1 40 the height used is
    // 30 and capped1 is true. A rod of exactly hr is not capped.
    double h1, h2;
    bool capped1, capped2;
};

// The quantities in the order of kLengthNames; r01 and r02 are always there.
using Lengths = std::array<Length, 10>;
// This order, the one in lengthsOf and the lengths in each row must match. The array type checks
// only the count, so two swapped entries would still compile and compare the wrong quantities.
constexpr std::array<const char *, 10> kLengthNames{"r01", "r02", "k",  "rx1", "rx2",
                                                    "D1",  "D2",  "b0", "h0",  "bx"};

Lengths lengthsOf(const Result &r) {
    return {r.r01, r.r02, r.k, r.rx1, r.rx2, r.D1, r.D2, r.b0, r.h0, r.bx};
}

// Tracing EqualRods with hr 45, h 10, D 9 and hx 3.55: r0 = √(10 × 80) = 28.2843, k = √(3.55 ×
// 86.45) = 17.5185, rx = r0 − k = 10.7658 and D1 = 4.5. Then b0 = √(800 − 4.5²) = 27.9240, h0 = 45
// − √(35² + 4.5²) = 9.7119 and bx = b0 − k = 10.4055.
struct CalculationRow {
    const char *name;
    Inputs in;
    // Separate when D is at least r01 + r02, so touching circles already count as separate.
    // Otherwise Outside when D1 or D2 is 0 or less, meaning that CE does not pass between the
    // rods, and Joint in the remaining cases.
    Case kind;
    Used used;
    Lengths lengths;
};

class Construction : public testing::TestWithParam<CalculationRow> {};

// The rows pin down when a quantity is missing. k is empty once hx reaches hr, an rx once hx
// reaches the height of its rod, and bx once hx reaches h0. Separate has none of D1, D2, b0, h0
// and bx, while Outside keeps D1 and D2.
TEST_P(Construction, GivesEachQuantityOrNone) {
    const CalculationRow &row = GetParam();
    const Result r = Calculate(row.in);
    EXPECT_EQ(r.kind, row.kind);
    // Exact equality is right here, because the height used is either the one given or hr itself
    // and no arithmetic touches it.
    EXPECT_EQ(r.h1, row.used.h1);
    EXPECT_EQ(r.h2, row.used.h2);
    EXPECT_EQ(r.rod1Capped, row.used.capped1);
    EXPECT_EQ(r.rod2Capped, row.used.capped2);
    const Lengths got = lengthsOf(r);
    for (std::size_t i = 0; i < got.size(); ++i) {
        const char *what = kLengthNames[i];
        const Length want = row.lengths[i];
        // Three ways to go, so that an empty optional is never dereferenced. The failures are not
        // fatal and the loop goes on, so one run lists each wrong quantity of a row by its name.
        if (!want)
            EXPECT_FALSE(got[i]) << what << " should be empty, is " << *got[i];
        else if (!got[i])
            ADD_FAILURE() << what << " is empty, should be " << *want;
        else
            EXPECT_NEAR(*got[i], *want, 1e-4) << what;
    }
}

// Expected values: the formulas worked with python3 (math.sqrt), rounded to 4 decimals.
INSTANTIATE_TEST_SUITE_P(
    Cases, Construction,
    testing::Values(
        // name, {hr, h1, h2, D, hx}, kind, used {h1, h2, capped1, capped2},
        // {r01, r02, k, rx1, rx2, D1, D2, b0, h0, bx}
        // Worked example with published values D1 4.50, b0 27.92, h0 9.71, bx 10.41.
        CalculationRow{
            "EqualRods",
            {45, 10, 10, 9, 3.55},
            Case::Joint,
            {10, 10, false, false},
            {28.2843, 28.2843, 17.5185, 10.7658, 10.7658, 4.5, 4.5, 27.9240, 9.7119, 10.4055}},
        // Worked example with published values rx 16.88, bx 6.82, h0 22.09.
        CalculationRow{
            "EqualRodsFarApart",
            {60, 40, 40, 64.42, 15},
            Case::Joint,
            {40, 40, false, false},
            {56.5685, 56.5685, 39.6863, 16.8823, 16.8823, 32.21, 32.21, 46.5029, 22.0858, 6.8166}},
        CalculationRow{
            "UnequalRods",
            {60, 30, 20, 40, 5},
            Case::Joint,
            {30, 20, false, false},
            {51.9615, 44.7214, 23.9792, 27.9824, 20.7422, 28.75, 11.25, 43.2832, 18.4481, 19.3041}},
        CalculationRow{"OnTheGround",
                       {45, 10, 10, 9, 0},
                       Case::Joint,
                       {10, 10, false, false},
                       {28.2843, 28.2843, 0, 28.2843, 28.2843, 4.5, 4.5, 27.9240, 9.7119, 27.9240}},
        CalculationRow{
            "TooFarApart",
            {45, 10, 10, 60, 3},
            Case::Separate,
            {10, 10, false, false},
            {28.2843, 28.2843, 16.1555, 12.1288, 12.1288, kNone, kNone, kNone, kNone, kNone}},
        // Rods exactly at hr (not capped); the ground circles just touch.
        CalculationRow{"CirclesTouching",
                       {50, 50, 50, 100, 10},
                       Case::Separate,
                       {50, 50, false, false},
                       {50, 50, 30, 20, 20, kNone, kNone, kNone, kNone, kNone}},
        CalculationRow{"CirclesBarelyOverlapping",
                       {50, 50, 50, 99.99, 0},
                       Case::Joint,
                       {50, 50, false, false},
                       {50, 50, 0, 50, 50, 49.995, 49.995, 0.7071, 0.0050, 0.7071}},
        CalculationRow{
            "SurfaceAboveH0",
            {45, 10, 10, 9, 9.8},
            Case::Joint,
            {10, 10, false, false},
            {28.2843, 28.2843, 28.0350, 0.2493, 0.2493, 4.5, 4.5, 27.9240, 9.7119, kNone}},
        // Both rods counted as hr; h0 = 30 − √(0² + 10²) = 20 exactly, and hx is at it.
        CalculationRow{"SurfaceAtH0",
                       {30, 40, 40, 20, 20},
                       Case::Joint,
                       {30, 30, true, true},
                       {30, 30, 28.2843, 1.7157, 1.7157, 10, 10, 28.2843, 20, kNone}},
        CalculationRow{
            "SurfaceAtTheLowerRod",
            {60, 30, 20, 40, 20},
            Case::Joint,
            {30, 20, false, false},
            {51.9615, 44.7214, 44.7214, 7.2402, kNone, 28.75, 11.25, 43.2832, 18.4481, kNone}},
        CalculationRow{"SurfaceAtTheSphere",
                       {45, 10, 10, 9, 45},
                       Case::Joint,
                       {10, 10, false, false},
                       {28.2843, 28.2843, kNone, kNone, kNone, 4.5, 4.5, 27.9240, 9.7119, kNone}},
        CalculationRow{
            "RodAboveTheSphere",
            {30, 40, 20, 30, 5},
            Case::Joint,
            {30, 20, true, false},
            {30, 28.2843, 16.5831, 13.4169, 11.7011, 16.6667, 13.3333, 24.9444, 13.3333, 8.3613}},
        CalculationRow{"BothAboveTheSphereFarApart",
                       {30, 40, 45, 70, 35},
                       Case::Separate,
                       {30, 30, true, true},
                       {30, 30, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
        // The tall rod's ground circle holds the short rod's: CE lies beyond one of them.
        CalculationRow{"CEBeyondRod2",
                       {60, 60, 5, 20, 0},
                       Case::Outside,
                       {60, 5, false, false},
                       {60, 23.9792, 0, 60, 23.9792, 85.625, -65.625, kNone, kNone, kNone}},
        // D1 = (0² − 30² + 30²) / 60 = 0 exactly: CE passes through rod 1.
        CalculationRow{"CEThroughRod1",
                       {50, 20, 50, 30, 0},
                       Case::Outside,
                       {20, 50, false, false},
                       {40, 50, 0, 40, 50, 0, 30, kNone, kNone, kNone}},
        // D1 = (30² − 0² + 30²) / 60 = 30 = D exactly: CE passes through rod 2.
        CalculationRow{"CEThroughRod2",
                       {50, 50, 20, 30, 0},
                       Case::Outside,
                       {50, 20, false, false},
                       {50, 40, 0, 50, 40, 30, 0, kNone, kNone, kNone}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- What the page shows

struct FormatRow {
    const char *name;
    Length metres;
    TFormatSettings settings;
    const char *want;
};

class Format : public testing::TestWithParam<FormatRow> {};

// measure::Length takes the optional itself and turns an empty one into a dash, so callers need no
// test of their own.
TEST_P(Format, Length) {
    const FormatRow &row = GetParam();
    EXPECT_EQ(measure::Length(row.metres, row.settings), row.want);
}

// Two decimals at all times, even for whole metres. -0.004 rounds to zero and must lose its sign,
// giving 0,00, while -1.5 keeps it.
INSTANTIATE_TEST_SUITE_P(Values, Format,
                         testing::Values(FormatRow{"Empty", kNone, kPoint, "—"},
                                         FormatRow{"Rounded", 27.924, kPoint, "27.92"},
                                         FormatRow{"RoundedUp", 10.4055, kComma, "10,41"},
                                         FormatRow{"Whole", 1000, kPoint, "1000.00"},
                                         FormatRow{"Zero", 0, kPoint, "0.00"},
                                         FormatRow{"HairBelowZero", -0.004, kComma, "0,00"},
                                         FormatRow{"Negative", -1.5, kPoint, "-1.50"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Counts the bytes that do not have the form 10xxxxxx, the continuation bytes of UTF-8. A Chinese
// character of three bytes thus counts once. The text has to be valid UTF-8 for the result to mean
// anything.
std::size_t codePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

struct NoteRow {
    const char *name;
    Inputs in;
    const char *want;
};

class Note : public testing::TestWithParam<NoteRow> {};

// The note is compared whole, so the order of its parts is fixed: first the case, then what hx
// leaves without a value, then the rods counted as hr.
TEST_P(Note, SaysTheCaseAndEachNone) {
    const std::string note = CaseNote(Calculate(GetParam().in));
    EXPECT_EQ(note, GetParam().want);
    // The limit is in characters, not bytes; size() would give about three for each Chinese
    // character and refuse notes that fit.
    EXPECT_LE(codePoints(note), 60u) << "two lines of the result group";
}

// Only the strongest statement about hx appears. In JointAtLowerRod hx is 20, above h0 = 18.45 as
// well as level with h2, and the note gives h2 as the reason and lists both rx2 and bx. From hr
// upward a single "no protection" replaces the list of missing quantities.
INSTANTIATE_TEST_SUITE_P(
    Cases, Note,
    testing::Values(
        NoteRow{"Joint", {45, 10, 10, 9, 3.55}, "两针联合保护（D < r01 + r02）。"},
        NoteRow{"JointAboveH0BothCapped",
                {30, 40, 40, 20, 25},
                "两针联合保护（D < r01 + r02）。hx ≥ h0，两针间不连续，无 bx。h1、h2 按 hr 计。"},
        NoteRow{"JointAtLowerRod",
                {60, 30, 20, 40, 20},
                "两针联合保护（D < r01 + r02）。hx ≥ h2，无 rx2、bx。"},
        NoteRow{"JointAboveBothRods",
                {60, 30, 20, 40, 35},
                "两针联合保护（D < r01 + r02）。hx ≥ h1、h2，无 rx1、rx2、bx。"},
        NoteRow{"SeparateAboveRod1Rod2Capped",
                {30, 10, 40, 60, 15},
                "D ≥ r01 + r02，各按单支避雷针计算，无 h0、b0、bx。hx ≥ h1，无 rx1。h2 按 hr 计。"},
        NoteRow{"SeparateAtSphereBothCapped",
                {30, 40, 45, 70, 35},
                "D ≥ r01 + r02，各按单支避雷针计算，无 h0、b0、bx。hx ≥ hr，无保护。h1、h2 按 hr "
                "计。"},
        NoteRow{"OutsideAtSphereRod1Capped",
                {60, 70, 5, 20, 60},
                "CE 线不在两针之间，按较高针计（偏于安全），无 h0、b0、bx。hx ≥ hr，无保护。h1 "
                "按 hr 计。"}),
    [](const auto &info) { return std::string(info.param.name); });

// In the joint case a missing quantity is named as 无, so rx2 and bx still appear in the second
// text. When the rods stand separately, h0 and bx are left out altogether, since they have no
// meaning there.
TEST(Sketch, DescribesCaseAndValues) {
    EXPECT_EQ(SketchDescription(Calculate({60, 40, 40, 64.42, 15})),
              "双支避雷针保护范围示意图：两针联合保护，rx1 16.88 米，rx2 16.88 米，h0 22.09 "
              "米，bx 6.82 米");
    EXPECT_EQ(SketchDescription(Calculate({60, 30, 20, 40, 20}), kComma),
              "双支避雷针保护范围示意图：两针联合保护，rx1 7,24 米，rx2 无，h0 18,45 米，bx 无");
    EXPECT_EQ(SketchDescription(Calculate({45, 10, 10, 60, 3})),
              "双支避雷针保护范围示意图：两针各按单支避雷针计算，rx1 12.13 米，rx2 12.13 米");
}

// ---- The calculation book

TEST(Book, SectionsInOrderWithEachFormulaWorked) {
    const std::string book = CalculationBook(Calculate({45, 10, 10, 9, 3.55}));
    // Each search starts where the last one matched, so the headings must be present and also in
    // this order. It does not step past the match, which is harmless as long as no entry is the
    // beginning of the one before it.
    std::size_t at = 0;
    for (const char *section : {"一、计算依据\n", "GB 50057-2010 附录 D", "D.0.2", "二、已知条件\n",
                                "三、计算过程\n", "四、计算结果\n"}) {
        const std::size_t found = book.find(section, at);
        // Fatal on purpose of the loop: going on with npos as the starting point would make each
        // later search fail too and hide the real gap.
        ASSERT_NE(found, std::string::npos) << section << " after byte " << at << " in\n" << book;
        at = found;
    }
    // Each text begins and ends with a line break, so it matches a whole line and not a part of a
    // longer one. Steps are computed at full precision and rounded only for display: 27.92 − 17.52
    // would be 10.40, but bx is 10.4055 and shows as 10.41.
    for (const char *line :
         {"\nk = √(hx(2hr − hx)) = √(3.55 × (2 × 45.00 − 3.55)) = 17.52 m\n",
          "\nr01 = √(h1(2hr − h1)) = √(10.00 × (2 × 45.00 − 10.00)) = 28.28 m\n",
          "\nD1 = D / 2 = 9.00 / 2 = 4.50 m\n",
          "\nh0 = hr − √((hr − h1)² + D1²) = 45.00 − √((45.00 − 10.00)² + 4.50²) = 9.71 m\n",
          "\nbx = b0 − k = 27.92 − 17.52 = 10.41 m\n", "\n保护面最小保护宽度 bx = 10.41 m\n"})
        EXPECT_NE(book.find(line), std::string::npos) << line << "not in\n" << book;
    // Line ends are a bare \n throughout, and the last line has one too.
    EXPECT_EQ(book.find('\r'), std::string::npos);
    EXPECT_TRUE(book.ends_with("\n"));
}

// A capped rod shows both heights: 40,00 as given, then 30,00 as used in the formulas. D1 follows
// from the capped one: (10² − 0² + 30²) / 60 = 16,67.
TEST(Book, UnequalCappedRodsInTheUsersSeparator) {
    const std::string book = CalculationBook(Calculate({30, 40, 20, 30, 5}), kComma);
    for (const char *line :
         {"\n两支不等高避雷针，按 D.0.3 计算。\n", "\n针高 h1 = 40,00 m\n",
          "\n针1高于滚球半径（h1 > hr），按 D.0.1 第 2 款取 h1 = hr = 30,00 m。\n",
          "\n计算用针高：h1 = 30,00 m，h2 = 20,00 m\n",
          "\nD1 = ((hr − h2)² − (hr − h1)² + D²) / (2D) = ((30,00 − 20,00)² − (30,00 − 30,00)² "
          "+ 30,00²) / (2 × 30,00) = 16,67 m\n"})
        EXPECT_NE(book.find(line), std::string::npos) << line << "not in\n" << book;
}

TEST(Book, SaysWhySkippedStepsAreSkipped) {
    // The sum is rounded from the full values, 2 × 28.2843 = 56.5685, so the line reads 56.57
    // although the two rounded terms would add up to 56.56.
    const std::string separate = CalculationBook(Calculate({45, 10, 10, 60, 3}));
    EXPECT_NE(separate.find("r01 + r02 = 28.28 + 28.28 = 56.57 m ≤ D = 60.00 m，两针各按单支避雷针"
                            "计算，不计算 D1、D2、b0、h0、bx。\n"),
              std::string::npos)
        << separate;
    // D1 = (0 − 55² + 25²) / 50 = −48, by hand.
    const std::string outside = CalculationBook(Calculate({60, 5, 60, 25, 0}));
    // A negative number put into a formula gets brackets, so D2 reads 25.00 − (-48.00) = 73.00.
    // The searched text stops in the middle of a line, which leaves the rest of that sentence
    // unchecked.
    EXPECT_NE(outside.find("\nD2 = D − D1 = 25.00 − (-48.00) = 73.00 m\nD1 ≤ 0，CE 线不在两针之间"),
              std::string::npos)
        << outside;
}

} // namespace
