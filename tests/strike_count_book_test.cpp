// The strike-count book: what it says for each class and each height's formula, and every
// formula it works out worked out again from the numbers it prints (tests/book_check.h).

#include "calc/strike_count.h"
#include "tests/book_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace strike_count;

const TFormatSettings kPoint{"."};
const TFormatSettings kComma{","};

// The book's units, and its decimals that are exact: the constant of Ng and the factors k.
const book_check::Notation kNotation{{"m", "m²", "d/a", "km²", "次/a", "次/(km²·a)"},
                                     {"0.1", "1.5", "1.7"}};

const Inputs kExam{42, 18, 54, 76};
constexpr Choices kOrdinary{Correction::Usual, Use::Ordinary};
constexpr Choices kImportant{Correction::Usual, Use::ImportantOrCrowded};

std::string bookOf(const Inputs &in, const Choices &choices,
                   const TFormatSettings &settings = kPoint) {
    return CalculationBook(Calculate(in, choices), settings);
}

// ---- Worked again

struct WorkedRow {
    const char *name;
    Inputs in;
    Choices choices;
    TFormatSettings settings = kPoint;
};

class StrikeBookWorkedAgain : public testing::TestWithParam<WorkedRow> {};

TEST_P(StrikeBookWorkedAgain, EveryPrintedValueFollowsFromThePrintedNumbers) {
    const WorkedRow &row = GetParam();
    const std::string book = bookOf(row.in, row.choices, row.settings);
    const book_check::Check check = book_check::CheckBook(book, row.settings, kNotation);
    EXPECT_EQ(check.worked, (std::vector<std::string>{"Ng", "Ae", "N"})) << book;
    for (const std::string &problem : check.problems)
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrikeBookWorkedAgain,
    testing::Values(WorkedRow{"ExamPaper", kExam, kOrdinary},
                    WorkedRow{"JustBelow100", {42, 18, 99.99, 76}, kOrdinary},
                    WorkedRow{"ReadingAs100", {42, 18, 99.999, 76}, kOrdinary},
                    WorkedRow{"At100", {42, 18, 100, 76}, kOrdinary},
                    WorkedRow{"JustAbove100", {42, 18, 100.01, 76}, kOrdinary},
                    WorkedRow{"DampGround", kExam, {Correction::DampGround, Use::Ordinary}},
                    WorkedRow{"GermanMetalRoof",
                              {42.5, 18.25, 54, 76.5},
                              {Correction::UnearthedMetalRoof, Use::Ordinary},
                              kComma},
                    WorkedRow{"GermanTallOnAHill",
                              {60, 40, 150, 40},
                              {Correction::HilltopOrOpenField, Use::ImportantOrCrowded},
                              kComma},
                    WorkedRow{"ImportantNeither", {5, 4, 3, 10}, kImportant},
                    WorkedRow{"AtTheLargest",
                              {10000, 10000, 1000, 365},
                              {Correction::HilltopOrOpenField, Use::Ordinary}},
                    WorkedRow{"Tiny", {0.01, 0.01, 0.01, 0.01}, kImportant}),
    [](const auto &info) { return std::string(info.param.name); });

// The check above finds a book that says what its formulas do not give.
struct DoctoredRow {
    const char *name;
    const char *line;
    const char *doctored;
};

class StrikeBookDoctored : public testing::TestWithParam<DoctoredRow> {};

TEST_P(StrikeBookDoctored, IsFound) {
    const DoctoredRow &row = GetParam();
    std::string book = bookOf(kExam, kOrdinary);
    ASSERT_TRUE(book_check::CheckBook(book, kPoint, kNotation).problems.empty());
    const std::size_t at = book.find(row.line);
    ASSERT_NE(at, std::string::npos) << row.line << " not in\n" << book;
    book.replace(at, std::string_view(row.line).size(), row.doctored);
    EXPECT_FALSE(book_check::CheckBook(book, kPoint, kNotation).problems.empty()) << book;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StrikeBookDoctored,
    testing::Values(
        // Found only where 0.1 is read as exact, not as anything from 0.05 to 0.15.
        DoctoredRow{"NgOffByATenth", "= 0.1 × 76.00 = 7.60 ", "= 0.1 × 76.00 = 7.70 "},
        DoctoredRow{"AeOperandOfAnotherQuantity", "√(54.00 × (200 − 54.00))",
                    "√(54.00 × (200 − 18.00))"},
        DoctoredRow{"AeFormulaOfTheOtherHeight",
                    "Ae = [L·W + 2(L + W)·√(H(200 − H)) + π·H(200 − H)] × 10⁻⁶",
                    "Ae = [L·W + 2H(L + W) + π·H²] × 10⁻⁶"},
        DoctoredRow{"AeScaledWrongly", "] × 10⁻⁶ = 0.036179", "] × 10⁻⁵ = 0.036179"},
        DoctoredRow{"NOffByAThousandth", "= 0.2750 次/a", "= 0.2760 次/a"},
        // Consistent in itself, but not the k chosen.
        DoctoredRow{"KOfAnotherChoice", "= 1 × 7.60 × 0.036179 = 0.2750",
                    "= 1.5 × 7.60 × 0.036179 = 0.4124"}),
    [](const auto &info) { return std::string(info.param.name); });

// Among neighbours and of parts: D worked out before Ae where Ae uses it, each part's D,
// and the area the parts enclose stated before Ae takes it.
Inputs ofParts(const char *lines, double Td = 76) {
    Inputs in;
    in.Td = Td;
    in.parts = std::get<std::vector<Part>>(ParseParts(lines));
    return in;
}

Inputs withLengths(Inputs in, double lower, double taller) {
    in.lower = lower;
    in.taller = taller;
    return in;
}

struct AroundBookRow {
    const char *name;
    Inputs in;
    Surroundings around;
    std::vector<std::string> worked;
    std::vector<std::string> says; // in this order
    TFormatSettings settings = kPoint;
};

class StrikeBookAround : public testing::TestWithParam<AroundBookRow> {};

TEST_P(StrikeBookAround, WorksOutWhatItAppliesAndSaysWhy) {
    const AroundBookRow &row = GetParam();
    const std::string book =
        CalculationBook(Calculate(row.in, {Correction::Usual, Use::Ordinary, row.around}),
                        row.settings);
    const book_check::Check check = book_check::CheckBook(book, row.settings, kNotation);
    EXPECT_EQ(check.worked, row.worked) << book;
    for (const std::string &problem : check.problems)
        ADD_FAILURE() << problem;
    std::size_t at = 0;
    for (const std::string &part : row.says) {
        const std::size_t found = book.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " after byte " << at << " in\n" << book;
        at = found;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrikeBookAround,
    testing::Values(
        AroundBookRow{"SomeSides",
                      withLengths(kExam, 42, 18),
                      Surroundings::Some,
                      {"Ng", "D", "Ae", "N"},
                      {"计入周边建筑物的影响", "周边建筑物：部分方向有周边建筑物",
                       "较低建筑物平行边长 Ll = 42.00 m", "Lt = 18.00 m",
                       "D = √(H(200 − H)) = √(54.00 × (200 − 54.00)) = 88.79 m",
                       "第 A.0.3 条第 2 款，周边建筑物不在本建筑物 hr = 100 m 的保护范围内",
                       "第 A.0.3 条第 3 款", "Ae = [L·W + 2(L + W)·D + π·D² − (D/2)·Ll − D·Lt]",
                       "= 0.032716 km²", "说明：已计部分方向周边建筑物的影响（第 A.0.3 条第 2、3 款）"}},
        AroundBookRow{"LowerOnEverySide",
                      kExam,
                      Surroundings::AllLowerOrEqual,
                      {"Ng", "D", "Ae", "N"},
                      {"周边 2D 范围内四周都有等高或较低的建筑物（第 A.0.3 条第 2 款，周边建筑物不在"
                       "本建筑物 hr = 100 m 的保护范围内）",
                       "= 0.012276 km²"}},
        AroundBookRow{"TallerOnEverySide",
                      kExam,
                      Surroundings::AllTaller,
                      {"Ng", "D", "Ae", "N"},
                      {"四周都有较高的建筑物（第 A.0.3 条第 3 款）",
                       "Ae = L·W × 10⁻⁶ = 42.00 × 18.00 × 10⁻⁶ = 0.000756 km²"}},
        AroundBookRow{"GermanTallSomeSides",
                      withLengths({60, 40, 150.5, 40}, 100, 0),
                      Surroundings::Some,
                      {"Ng", "Ae", "N"},
                      {"D = 150,50 m\n周边 2H 范围内", "第 A.0.3 条第 5 款，周边建筑物不在本建筑物 hr = 150,5 m"
                       "（取建筑物高 H）的保护范围内",
                       "第 A.0.3 条第 6 款"},
                      kComma},
        AroundBookRow{"PartsOfTwoHeights",
                      ofParts("部分 24 0 0 60 40\n\n部分 120.5 20 10 40 30"),
                      Surroundings::AllTaller,
                      {"Ng", "D1", "Ae", "N"},
                      {"按建筑物各部分计算等效面积（第 A.0.3 条第 7 款）",
                       "部分 1（第 1 行）：H1 = 24.00 m，矩形 (0, 0)–(60, 40)",
                       "部分 2（第 3 行）：H2 = 120.50 m，矩形 (20, 10)–(40, 30)",
                       "周边建筑物：有建筑物各部分时不计",
                       "D1 = √(H1(200 − H1)) = √(24.00 × (200 − 24.00)) = 64.99 m",
                       "H2 = 120.50 m ≥ 100 m，D2 取 H2：120.50 m", "\nA = ",
                       "Ae = A × 10⁻⁶ = ", "说明：按建筑物各部分计算"}},
        AroundBookRow{"OnePolygonInGerman",
                      ofParts("部分 10 0 0 100 0 100 20 20 20 20 100 0 100"),
                      Surroundings::None,
                      {"Ng", "D1", "Ae", "N"},
                      {"多边形 (0, 0) (100, 0) (100, 20) (20, 20) (20, 100) (0, 100)",
                       "A = 26596,8", "= 0,026597 km²"},
                      kComma},
        AroundBookRow{"OneRectangleByTheClosedForm",
                      ofParts("部分 54 0 0 42 18"),
                      Surroundings::None,
                      {"Ng", "Ae", "N"},
                      {"只有一个矩形部分：L = 42.00 m，W = 18.00 m，H = 54.00 m",
                       "Ae = [L·W + 2(L + W)·√(H(200 − H)) + π·H(200 − H)] × 10⁻⁶",
                       "= 0.036179 km²"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- What the book says

TEST(StrikeBook, SectionsInOrder) {
    const std::string book = bookOf(kExam, kOrdinary);
    ASSERT_TRUE(book.starts_with("年预计雷击次数计算书\n")) << book;
    std::size_t at = 0;
    for (const char *part :
         {"一、计算依据\n", "GB 50057-2010 附录 A", "未计周边建筑物的影响", "二、已知条件\n",
          "三、计算过程\n", "四、计算结果\n", "\n说明：按孤立建筑物计算"}) {
        const std::size_t found = book.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " after byte " << at << " in\n" << book;
        at = found;
    }
    EXPECT_TRUE(book.ends_with("\n"));
    EXPECT_EQ(book.find('\r'), std::string::npos);
}

struct LinesRow {
    const char *name;
    Inputs in;
    Choices choices;
    std::vector<std::string> lines; // each a whole line of the book
    TFormatSettings settings = kPoint;
};

class StrikeBookLines : public testing::TestWithParam<LinesRow> {};

TEST_P(StrikeBookLines, AreInTheBook) {
    const LinesRow &row = GetParam();
    const std::string book = bookOf(row.in, row.choices, row.settings);
    for (const std::string &line : row.lines)
        EXPECT_NE(book.find("\n" + line + "\n"), std::string::npos) << line << "\nnot in\n" << book;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrikeBookLines,
    testing::Values(
        LinesRow{"ExamPaper",
                 kExam,
                 kOrdinary,
                 {"建筑物长 L = 42.00 m", "建筑物高 H = 54.00 m", "年平均雷暴日 Td = 76.00 d/a",
                  "校正系数 k = 1：一般情况",
                  "建筑物性质：住宅、办公楼等一般性民用建筑物或一般性工业建筑物",
                  "Ng = 0.1 × Td = 0.1 × 76.00 = 7.60 次/(km²·a)",
                  "H = 54.00 m < 100 m，每边扩大宽度取 √(H(200 − H))：",
                  "Ae = [L·W + 2(L + W)·√(H(200 − H)) + π·H(200 − H)] × 10⁻⁶ = [42.00 × 18.00 + "
                  "2 × (42.00 + 18.00) × √(54.00 × (200 − 54.00)) + π × 54.00 × (200 − 54.00)] "
                  "× 10⁻⁶ = 0.036179 km²",
                  "N = k × Ng × Ae = 1 × 7.60 × 0.036179 = 0.2750 次/a",
                  "年预计雷击次数 N = 0.2750 次/a",
                  "N = 0.2750 > 0.25，建筑物性质为住宅、办公楼等一般性民用建筑物或一般性工业建"
                  "筑物，属第二类防雷建筑物（第 3.0.3 条第 10 款）。",
                  "滚球半径 hr = 45 m（表 5.2.12）"}},
        LinesRow{"GermanAt100",
                 {42, 18, 100, 76},
                 {Correction::DampGround, Use::Ordinary},
                 {"校正系数 k = 1,5：位于河边、湖边、山坡下或山地中土壤电阻率较小处、地下水露头"
                  "处、土山顶部、山谷风口等处的建筑物，以及特别潮湿的建筑物",
                  "Ng = 0,1 × Td = 0,1 × 76,00 = 7,60 次/(km²·a)",
                  "H = 100,00 m ≥ 100 m，每边扩大宽度取 H：",
                  "Ae = [L·W + 2H(L + W) + π·H²] × 10⁻⁶ = [42,00 × 18,00 + 2 × 100,00 × (42,00 "
                  "+ 18,00) + π × 100,00²] × 10⁻⁶ = 0,044172 km²",
                  "N = k × Ng × Ae = 1,5 × 7,60 × 0,044172 = 0,5036 次/a"},
                 kComma},
        // H printed with 2 decimals reads as 100: the comparison shows enough to tell.
        LinesRow{"ReadingAs100",
                 {42, 18, 99.999, 76},
                 kOrdinary,
                 {"建筑物高 H = 100.00 m", "H = 99.999 m < 100 m，每边扩大宽度取 √(H(200 − H))："}},
        LinesRow{"NearTheQuarter",
                 {42, 18, 54, 69.1117},
                 kOrdinary,
                 {"N = k × Ng × Ae = 1 × 6.91 × 0.036179 = 0.250042 次/a",
                  "N = 0.250042 > 0.25，建筑物性质为住宅、办公楼等一般性民用建筑物或一般性工业"
                  "建筑物，属第二类防雷建筑物（第 3.0.3 条第 10 款）。"}},
        LinesRow{"OrdinaryThird",
                 {40, 20, 30, 60},
                 kOrdinary,
                 {"0.05 ≤ N = 0.1524 ≤ 0.25，建筑物性质为住宅、办公楼等一般性民用建筑物或一般"
                  "性工业建筑物，属第三类防雷建筑物（第 3.0.4 条第 3 款）。",
                  "滚球半径 hr = 60 m（表 5.2.12）"}},
        LinesRow{"ImportantSecond",
                 {40, 20, 30, 60},
                 kImportant,
                 {"建筑物性质：部、省级办公建筑物和其他重要或人员密集的公共建筑物以及火灾危险场所",
                  "N = 0.1524 > 0.05，建筑物性质为部、省级办公建筑物和其他重要或人员密集的公共"
                  "建筑物以及火灾危险场所，属第二类防雷建筑物（第 3.0.3 条第 9 款）。"}},
        LinesRow{"GermanImportantThird",
                 {30, 15, 12, 40},
                 kImportant,
                 {"0,01 ≤ N = 0,0472 ≤ 0,05，建筑物性质为部、省级办公建筑物和其他重要或人员密集"
                  "的公共建筑物以及火灾危险场所，属第三类防雷建筑物（第 3.0.4 条第 2 款）。"},
                 kComma},
        LinesRow{"OrdinaryNeither",
                 {30, 15, 12, 40},
                 kOrdinary,
                 {"N = 0.0472 < 0.05，建筑物性质为住宅、办公楼等一般性民用建筑物或一般性工业建"
                  "筑物，按年预计雷击次数不属第二类、第三类防雷建筑物；是否因规范的其他条件而属"
                  "防雷建筑物，另行判定。",
                  "滚球半径 hr：—（按 N 不属第二、三类）"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
