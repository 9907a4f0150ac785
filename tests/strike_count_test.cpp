#include "calc/strike_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace {

using namespace strike_count;

using Texts = std::array<std::string_view, kInputCount>;

const TFormatSettings kPoint{"."};
const TFormatSettings kComma{","};

// ---- The boxes

struct AcceptRow {
    const char *name;
    Texts texts;
    Inputs want;
    TFormatSettings settings = kPoint;
};

class StrikeInputsAccepted : public testing::TestWithParam<AcceptRow> {};

TEST_P(StrikeInputsAccepted, ReadsEveryBox) {
    const AcceptRow &row = GetParam();
    const auto outcome = ParseInputs(row.texts, row.settings);
    const auto *in = std::get_if<Inputs>(&outcome);
    ASSERT_NE(in, nullptr) << std::get<InputError>(outcome).message;
    EXPECT_EQ(std::tuple(in->L, in->W, in->H, in->Td),
              std::tuple(row.want.L, row.want.W, row.want.H, row.want.Td));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StrikeInputsAccepted,
    testing::Values(
        AcceptRow{"Plain", {"42", "18", "54", "76"}, {42, 18, 54, 76}},
        // As a Chinese input method types them in full-width mode.
        AcceptRow{"FullWidth", {"４２", "１８．５", "＋５４", "\u3000７６ "}, {42, 18.5, 54, 76}},
        AcceptRow{"GermanComma", {"42,5", "18", "54.5", "76,25"}, {42.5, 18, 54.5, 76.25}, kComma},
        AcceptRow{"AtTheLargest", {"10000", "10000", "1000", "365"}, {10000, 10000, 1000, 365}},
        AcceptRow{"Small", {"0.01", ".5", "0.1", "0.5"}, {0.01, 0.5, 0.1, 0.5}}),
    [](const auto &info) { return std::string(info.param.name); });

// Each box with each fault it can have, the other boxes as in the exam paper's case.
struct Box {
    Input input;
    const char *name;
    const char *label;
    const char *beyond;   // just above the largest value the box takes
    const char *tooLarge; // its message, after the label
};

constexpr Box kBoxes[] = {
    {Input::Length, "Length", "建筑物长 L", "10000.01", "超出范围：应不大于10000（米）！"},
    {Input::Width, "Width", "建筑物宽 W", "１００００．５", "超出范围：应不大于10000（米）！"},
    {Input::Height, "Height", "建筑物高 H", "1000.001", "超出范围：应不大于1000（米）！"},
    {Input::ThunderstormDays, "Days", "年平均雷暴日 Td", "366", "超出范围：应不大于365（天）！"},
};

enum class Fault { Empty, Letters, Zero, Negative, Beyond };

struct FaultRow {
    const char *name;
    Fault fault;
};

constexpr FaultRow kFaults[] = {{"Empty", Fault::Empty},
                                {"Letters", Fault::Letters},
                                {"Zero", Fault::Zero},
                                {"Negative", Fault::Negative},
                                {"BeyondTheLargest", Fault::Beyond}};

class StrikeInputsRejected : public testing::TestWithParam<std::tuple<Box, FaultRow>> {};

TEST_P(StrikeInputsRejected, NamesTheBox) {
    const auto &[box, row] = GetParam();
    Texts texts{"42", "18", "54", "76"};
    std::string text, after;
    switch (row.fault) {
    case Fault::Empty:
        text = " ";
        after = "不能为空！";
        break;
    case Fault::Letters:
        text = "4２m";
        after = "中的“4２m”不是有效的数值，请输入数字，可带一个小数点！";
        break;
    case Fault::Zero:
        text = "0.00";
        after = "必须大于0！";
        break;
    case Fault::Negative:
        text = "－３";
        after = "必须大于0！";
        break;
    case Fault::Beyond:
        text = box.beyond;
        after = box.tooLarge;
        break;
    }
    texts[static_cast<std::size_t>(box.input)] = text;

    const auto outcome = ParseInputs(texts);
    const auto *error = std::get_if<InputError>(&outcome);
    ASSERT_NE(error, nullptr);
    const std::string message = "“" + std::string(box.label) + "”" + after;
    const bool quotes = row.fault == Fault::Letters;
    const std::size_t quoted =
        quotes ? message.find("中的“") + std::string_view("中的“").size() : std::string::npos;
    EXPECT_EQ(
        std::tuple(error->box, error->line, error->message, error->text, error->textOffset),
        std::tuple(std::optional(calc::BoxOf(box.input)), 0, message, quotes ? text : "", quoted));
    EXPECT_EQ(InputLabel(box.input), box.label);
}

INSTANTIATE_TEST_SUITE_P(EachBox, StrikeInputsRejected,
                         testing::Combine(testing::ValuesIn(kBoxes), testing::ValuesIn(kFaults)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

TEST(StrikeInputsOrder, TheTopmostFaultIsReported) {
    const auto outcome = ParseInputs({"42", "abc", "0", "400"});
    ASSERT_TRUE(std::holds_alternative<InputError>(outcome));
    EXPECT_EQ(std::get<InputError>(outcome).box, calc::BoxOf(Input::Width));
}

// ---- The calculation

struct CaseRow {
    const char *name;
    Inputs in;
    Choices choices;
    double Ae, N; // worked with python3 (math.sqrt, math.pi) at full precision
    ProtectionClass kind;
    ResultTexts shown;
    TFormatSettings settings = kPoint;
};

class StrikeCount : public testing::TestWithParam<CaseRow> {};

TEST_P(StrikeCount, GiveAeNAndTheClass) {
    const CaseRow &row = GetParam();
    const Result r = Calculate(row.in, row.choices);
    EXPECT_NEAR(r.Ae, row.Ae, 1e-12 * row.Ae);
    EXPECT_NEAR(r.N, row.N, 1e-12 * row.N);
    EXPECT_EQ(r.kind, row.kind);
    const ResultTexts shown = TextsOf(r, row.settings);
    EXPECT_EQ(std::tie(shown.Ng, shown.Ae, shown.N, shown.kind, shown.hr),
              std::tie(row.shown.Ng, row.shown.Ae, row.shown.N, row.shown.kind, row.shown.hr));
}

constexpr Choices kOrdinary{Correction::Usual, Use::Ordinary};
constexpr Choices kImportant{Correction::Usual, Use::ImportantOrCrowded};
const Inputs kExam{42, 18, 54, 76};

INSTANTIATE_TEST_SUITE_P(
    Buildings, StrikeCount,
    testing::Values(
        // From an examination paper: Ng 7.60, Ae 0.036179, N 0.2750, 第二类, hr 45.
        CaseRow{"ExamPaper",
                kExam,
                kOrdinary,
                0.03617934346350502,
                0.2749630103226382,
                ProtectionClass::Second,
                {"7.60", "0.036179", "0.2750", "第二类", "45"}},
        CaseRow{"GermanComma",
                kExam,
                kOrdinary,
                0.03617934346350502,
                0.2749630103226382,
                ProtectionClass::Second,
                {"7,60", "0,036179", "0,2750", "第二类", "45"},
                kComma},
        // Both formulas give the same area at 100 m: no jump on either side.
        CaseRow{"JustBelow100",
                {42, 18, 99.99, 76},
                kOrdinary,
                0.044171926161738664,
                0.33570663882921387,
                ProtectionClass::Second,
                {"7.60", "0.044172", "0.3357", "第二类", "45"}},
        CaseRow{"At100",
                {42, 18, 100, 76},
                kOrdinary,
                0.04417192653589793,
                0.33570664167282427,
                ProtectionClass::Second,
                {"7.60", "0.044172", "0.3357", "第二类", "45"}},
        CaseRow{"JustAbove100",
                {42, 18, 100.01, 76},
                kOrdinary,
                0.04417941003536437,
                0.33576351626876927,
                ProtectionClass::Second,
                {"7.60", "0.044179", "0.3358", "第二类", "45"}},
        // Where the two formulas differ: 2H(L + W) + πH² rather than the narrower band.
        CaseRow{"Tall",
                {60, 40, 150, 40},
                kOrdinary,
                0.10308583470577035,
                0.4123433388230814,
                ProtectionClass::Second,
                {"4.00", "0.103086", "0.4123", "第二类", "45"}},
        CaseRow{"DampGround",
                kExam,
                {Correction::DampGround, Use::Ordinary},
                0.03617934346350502,
                0.4124445154839573,
                ProtectionClass::Second,
                {"7.60", "0.036179", "0.4124", "第二类", "45"}},
        CaseRow{"UnearthedMetalRoof",
                kExam,
                {Correction::UnearthedMetalRoof, Use::Ordinary},
                0.03617934346350502,
                0.4674371175484849,
                ProtectionClass::Second,
                {"7.60", "0.036179", "0.4674", "第二类", "45"}},
        CaseRow{"HilltopOrOpenField",
                kExam,
                {Correction::HilltopOrOpenField, Use::Ordinary},
                0.03617934346350502,
                0.5499260206452764,
                ProtectionClass::Second,
                {"7.60", "0.036179", "0.5499", "第二类", "45"}},
        // The same N in either use.
        CaseRow{"OfficeOrdinaryThird",
                {40, 20, 30, 60},
                kOrdinary,
                0.025391836647559365,
                0.15235101988535618,
                ProtectionClass::Third,
                {"6.00", "0.025392", "0.1524", "第三类", "60"}},
        CaseRow{"OfficeImportantSecond",
                {40, 20, 30, 60},
                kImportant,
                0.025391836647559365,
                0.15235101988535618,
                ProtectionClass::Second,
                {"6.00", "0.025392", "0.1524", "第二类", "45"}},
        CaseRow{"SchoolImportantThird",
                {30, 15, 12, 40},
                kImportant,
                0.011812196177832222,
                0.04724878471132889,
                ProtectionClass::Third,
                {"4.00", "0.011812", "0.0472", "第三类", "60"}},
        CaseRow{"SchoolOrdinaryNeither",
                {30, 15, 12, 40},
                kOrdinary,
                0.011812196177832222,
                0.04724878471132889,
                ProtectionClass::Neither,
                {"4.00", "0.011812", "0.0472", "按 N 不属第二、三类", "—"}},
        CaseRow{"ShedImportantNeither",
                {5, 4, 3, 10},
                kImportant,
                0.0023142701063927234,
                0.0023142701063927234,
                ProtectionClass::Neither,
                {"1.00", "0.002314", "0.0023", "按 N 不属第二、三类", "—"}},
        CaseRow{"AtTheLargest",
                {10000, 10000, 1000, 365},
                {Correction::HilltopOrOpenField, Use::Ordinary},
                143.14159265358978,
                10449.336263712054,
                ProtectionClass::Second,
                {"36.50", "143.141593", "10449.3363", "第二类", "45"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The class, at the thresholds and the doubles either side of each

struct ClassRow {
    const char *name;
    double n;
    Use use;
    ProtectionClass want;
};

class StrikeClass : public testing::TestWithParam<ClassRow> {};

TEST_P(StrikeClass, ComparedAtFullPrecision) {
    EXPECT_EQ(Classify(GetParam().n, GetParam().use), GetParam().want);
}

double below(double value) {
    return std::nextafter(value, 0.0);
}

double above(double value) {
    return std::nextafter(value, 1.0);
}

constexpr auto kA = Use::ImportantOrCrowded;
constexpr auto kB = Use::Ordinary;
constexpr auto kSecond = ProtectionClass::Second;
constexpr auto kThird = ProtectionClass::Third;
constexpr auto kNeither = ProtectionClass::Neither;

INSTANTIATE_TEST_SUITE_P(Thresholds, StrikeClass,
                         testing::Values(ClassRow{"ImportantBelow001", below(0.01), kA, kNeither},
                                         ClassRow{"ImportantAt001", 0.01, kA, kThird},
                                         ClassRow{"ImportantAbove001", above(0.01), kA, kThird},
                                         ClassRow{"ImportantBelow005", below(0.05), kA, kThird},
                                         ClassRow{"ImportantAt005", 0.05, kA, kThird},
                                         ClassRow{"ImportantAbove005", above(0.05), kA, kSecond},
                                         ClassRow{"ImportantAt025", 0.25, kA, kSecond},
                                         ClassRow{"OrdinaryAt001", 0.01, kB, kNeither},
                                         ClassRow{"OrdinaryBelow005", below(0.05), kB, kNeither},
                                         ClassRow{"OrdinaryAt005", 0.05, kB, kThird},
                                         ClassRow{"OrdinaryAbove005", above(0.05), kB, kThird},
                                         ClassRow{"OrdinaryBelow025", below(0.25), kB, kThird},
                                         ClassRow{"OrdinaryAt025", 0.25, kB, kThird},
                                         ClassRow{"OrdinaryAbove025", above(0.25), kB, kSecond},
                                         ClassRow{"Zero", 0, kA, kNeither}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- N as shown

struct FormatRow {
    const char *name;
    double n;
    const char *want;
    TFormatSettings settings = kPoint;
};

class StrikeShownN : public testing::TestWithParam<FormatRow> {};

TEST_P(StrikeShownN, NeverReadsAsAThresholdItIsNot) {
    EXPECT_EQ(FormatN(GetParam().n, GetParam().settings), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StrikeShownN,
    testing::Values(FormatRow{"FourDecimals", 0.2749630103226382, "0.2750"},
                    FormatRow{"GermanComma", 0.2749630103226382, "0,2750", kComma},
                    FormatRow{"NearAThresholdButNotReadingAsIt", 0.25006, "0.2501"},
                    FormatRow{"AtTheQuarter", 0.25, "0.2500"},
                    FormatRow{"AtTheTwentieth", 0.05, "0.0500"},
                    FormatRow{"SixDigitsAboveTheQuarter", 0.25004, "0.250040"},
                    FormatRow{"SixDigitsBelowTheQuarter", 0.24996, "0.249960"},
                    FormatRow{"GermanSixDigits", 0.25004, "0,250040", kComma},
                    FormatRow{"SixDigitsBelowTheTwentieth", 0.0499996, "0.0499996"},
                    FormatRow{"SixDigitsAboveTheHundredth", 0.0100004, "0.0100004"},
                    // Six digits would read as the threshold: as many more as it takes.
                    FormatRow{"SevenDigits", 0.04999996, "0.04999996"},
                    FormatRow{"NeighbourBelowTheQuarter", below(0.25), "0.24999999999999997"},
                    FormatRow{"NeighbourAboveTheQuarter", above(0.25), "0.2500000000000001"},
                    FormatRow{"NeighbourBelowTheTwentieth", below(0.05), "0.049999999999999996"},
                    FormatRow{"NeighbourAboveTheTwentieth", above(0.05), "0.05000000000000001"},
                    FormatRow{"NeighbourBelowTheHundredth", below(0.01), "0.009999999999999998"},
                    FormatRow{"NeighbourAboveTheHundredth", above(0.01), "0.010000000000000002"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The lists

TEST(StrikeChoices, ListedInTheOrderOfThePageBothForms) {
    std::vector<std::string> briefs;
    for (const Correction k : kCorrections)
        briefs.push_back(TextOf(k).brief);
    EXPECT_EQ(briefs,
              (std::vector<std::string>{"1（一般情况）", "1.5（河边、湖边等）",
                                        "1.7（金属屋面砖木结构）", "2（山顶或旷野孤立建筑物）"}));
    EXPECT_EQ(TextOf(Correction::UnearthedMetalRoof).whole,
              "1.7：金属屋面没有接地的砖木结构建筑物");
    EXPECT_EQ(TextOf(Correction::DampGround, kComma).brief, "1,5（河边、湖边等）");

    std::vector<std::string> uses;
    for (const Use use : kUses)
        uses.push_back(TextOf(use).brief + " / " + TextOf(use).whole);
    EXPECT_EQ(uses, (std::vector<std::string>{
                        "重要或人员密集的公共建筑物等 / "
                        "部、省级办公建筑物和其他重要或人员密集的公共建筑物以及火灾危险场所",
                        "住宅、办公楼等一般性建筑物 / "
                        "住宅、办公楼等一般性民用建筑物或一般性工业建筑物"}));

    const Choices start;
    EXPECT_EQ(std::tuple(start.k, start.use), std::tuple(Correction::Usual, Use::Ordinary));
}

} // namespace
