#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "calc/book.h"
#include "calc/roof.h"
#include "calc/strike_count.h"
#include "calc/two_rod.h"

// The structured book: its plain text, which the clipboard gets, and the structure each
// report gives it, which the printer lays out. The books' texts themselves are checked in
// the reports' own tests.

namespace {

using book::Block;

TEST(BookPlainText, PutsEachBlockOnALineAndAnEmptyLineBeforeEachSection) {
    book::Book b;
    b.title("标题");
    b.heading("一、甲");
    b.line("a = 1");
    b.subheading("（1）乙");
    b.line("");
    b.figure();
    b.heading("二、丙");
    b.line("b");
    EXPECT_EQ(book::PlainText(b), "标题\n\n一、甲\na = 1\n（1）乙\n\n\n二、丙\nb\n");
    EXPECT_EQ(book::PlainText({}), "");
}

struct ReportRow {
    const char *name;
    std::function<book::Book()> make;
    int figures; // where the page's figure goes
};

void PrintTo(const ReportRow &row, std::ostream *os) {
    *os << row.name;
}

class Reports : public testing::TestWithParam<ReportRow> {};

// A title, the four sections in order, no block holding a line break, the figure's place
// at the end of the results where the page has one.
TEST_P(Reports, AreATitleAndFourSectionsOfSingleLines) {
    const book::Book b = GetParam().make();
    ASSERT_FALSE(b.blocks.empty());
    EXPECT_EQ(b.blocks.front().kind, Block::Title);
    std::vector<std::string> headings;
    int figures = 0;
    for (const Block &block : b.blocks) {
        EXPECT_EQ(block.text.find('\n'), std::string::npos) << block.text;
        if (block.kind == Block::Heading)
            headings.push_back(block.text);
        figures += block.kind == Block::Figure;
        EXPECT_EQ(block.kind == Block::Title, &block == &b.blocks.front()) << block.text;
    }
    EXPECT_EQ(headings,
              (std::vector<std::string>{"一、计算依据", "二、已知条件", "三、计算过程", "四、计算结果"}));
    EXPECT_EQ(figures, GetParam().figures);
    if (figures) {
        EXPECT_EQ(b.blocks.back().kind, Block::Figure);
    }
}

roof::Result aRoof() {
    roof::Inputs in{45, 30, 20, 10, {}, {}};
    in.conductors.push_back({rolling_sphere::Rod{0, 0, 15}, 1});
    in.conductors.push_back({rolling_sphere::Rod{30, 20, 15}, 2});
    return std::get<roof::Result>(roof::Calculate(in));
}

INSTANTIATE_TEST_SUITE_P(
    Books, Reports,
    testing::Values(
        ReportRow{"TwoRodsJoint",
                  [] { return two_rod::BookOf(two_rod::Calculate({60, 40, 40, 64.42, 15})); }, 1},
        ReportRow{"TwoRodsAboveTheSphere",
                  [] { return two_rod::BookOf(two_rod::Calculate({30, 10, 10, 9, 40})); }, 1},
        ReportRow{"Strikes",
                  [] { return strike_count::BookOf(strike_count::Calculate({42, 18, 54, 76})); }, 0},
        ReportRow{"Roof", [] { return roof::BookOf(aRoof()); }, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
