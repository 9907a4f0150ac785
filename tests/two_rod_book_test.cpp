// Every formula the two-rod book works out is worked out again from the numbers it prints
// (tests/book_check.h).

#include "calc/two_rod.h"
#include "tests/book_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace two_rod;
using book_check::Check;
using book_check::CheckBook;

const TFormatSettings kPoint{"."};
const TFormatSettings kComma{","};

struct BookRow {
    const char *name;
    Inputs in;
    // The left-hand names of the formulas the check must have worked again, in the book's order. A
    // quantity without a value has no formula and is missing here.
    std::vector<std::string> worked;
    TFormatSettings settings = kPoint;
};

// The sum r01 + r02 is a step of its own, since comparing it with D decides whether the steps
// after it are worked.
const std::vector<std::string> kEveryStep{"k",  "r01", "r02", "rx1", "rx2", "r01 + r02",
                                          "D1", "D2",  "b0",  "h0",  "bx"};
const std::vector<std::string> kNoJointStep{"k", "r01", "r02", "rx1", "rx2", "r01 + r02"};
// D1 and D2 are still worked here, because their values are what shows that the joint steps b0, h0
// and bx do not apply.
const std::vector<std::string> kOutsideSteps{"k",   "r01",       "r02", "rx1",
                                             "rx2", "r01 + r02", "D1",  "D2"};

class WorkedAgain : public testing::TestWithParam<BookRow> {};

TEST_P(WorkedAgain, EveryPrintedValueFollowsFromThePrintedNumbers) {
    const BookRow &row = GetParam();
    const std::string book = CalculationBook(Calculate(row.in), row.settings);
    const Check check = CheckBook(book, row.settings);
    // Compared besides the problems, because a check that recognised no formula at all would
    // report no problem either.
    EXPECT_EQ(check.worked, row.worked) << book;
    for (const std::string &problem : check.problems)
        ADD_FAILURE() << problem;
}

// The rows differ in which steps drop out. With hx at hr, k goes and rx1, rx2 and bx with it; with
// hx at the lower rod only rx2 and bx go. JointWithoutBx has hx 9.8 just above h0 9.71.
// BothCappedSurfaceAtH0 counts both rods as 30, so h0 = 30 − 10 = 20, which equals hx and leaves
// no bx. The German rows repeat two cases to cover reading and writing with a comma.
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
    // Must occur in the book byte for byte, including its signs and its two decimals.
    const char *line;
    const char *doctored;
};

class Doctored : public testing::TestWithParam<DoctoredRow> {};

TEST_P(Doctored, IsFound) {
    const DoctoredRow &row = GetParam();
    std::string book = CalculationBook(Calculate(row.in));
    // The unchanged book must pass first; otherwise a problem found after the edit would prove
    // nothing about the edit.
    ASSERT_TRUE(CheckBook(book, kPoint).problems.empty());
    const std::size_t at = book.find(row.line);
    // Stops the test here, since replace would throw when given npos as its position.
    ASSERT_NE(at, std::string::npos) << row.line << " not in\n" << book;
    book.replace(at, std::string_view(row.line).size(), row.doctored);
    EXPECT_FALSE(CheckBook(book, kPoint).problems.empty()) << book;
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
