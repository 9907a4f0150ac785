// A document laid out into pages: paragraphs wrapped within the text's width (Chinese
// between any characters, Latin words whole), a long book flowing onto further pages with
// the footer's page numbers, a figure scaled to the text's width and never cut by a page's
// end, a heading kept with what follows it; and printing through the recording backend's
// dialog, cancelled or on another paper.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "platform/printing.h"
#include "platform/recording/recording_backend.h"
#include "platform/text_metrics.h"

namespace {

constexpr double kMillimetre = 96 / 25.4;
// A4 less its side margins of 20 mm.
constexpr double kTextWidth = 170 * kMillimetre;

// The texts of the page's blocks, top to bottom: the footer's are set on their baseline.
std::vector<display::Text> bodyTexts(const display::List &page) {
    std::vector<display::Text> texts;
    for (const display::Command &command : page)
        if (const auto *text = std::get_if<display::Text>(&command))
            if (text->baseline == display::Text::Top)
                texts.push_back(*text);
    return texts;
}

std::vector<std::string> bodyLines(const display::List &page) {
    std::vector<std::string> lines;
    for (const display::Text &text : bodyTexts(page))
        lines.push_back(text.text);
    return lines;
}

std::vector<std::string> footer(const display::List &page) {
    std::vector<std::string> texts;
    for (const display::Command &command : page)
        if (const auto *text = std::get_if<display::Text>(&command))
            if (text->baseline == display::Text::Bottom)
                texts.push_back(text->text);
    return texts;
}

std::string repeated(const std::string &text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

TPrintDocument paragraphs(std::vector<std::string> texts) {
    TPrintDocument document{"计算书", {}, "2027-01-03"};
    for (std::string &text : texts)
        document.blocks.push_back({TPrintBlock::Paragraph, std::move(text), {}});
    return document;
}

// A figure of a frame and a coloured raster filling it, w × h pixels.
TPrintFigure frame(int w, int h) {
    TPrintFigure figure{{}, w, h};
    figure.picture.push_back(
        display::Box{display::Box::Rectangle, 0, 0, w, h, {clBlack, 2, psSolid}, {}});
    figure.picture.push_back(display::Cells{0, 0, w, h, 2, 1, {clLime, clMaroon}, {0, 1}});
    figure.picture.push_back(display::Text{
        display::Text::Center, display::Text::Middle, {w / 2.0, h / 2.0}, "图", TFont{}});
    return figure;
}

struct Extent {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};
// Where a page's boxes and rasters lie: those of its figures.
Extent figureExtent(const display::List &page) {
    Extent extent;
    const auto take = [&](double x1, double y1, double x2, double y2) {
        extent.left = std::min(extent.left, x1);
        extent.top = std::min(extent.top, y1);
        extent.right = std::max(extent.right, x2);
        extent.bottom = std::max(extent.bottom, y2);
    };
    for (const display::Command &command : page) {
        if (const auto *box = std::get_if<display::Box>(&command))
            take(box->x1, box->y1, box->x2, box->y2);
        if (const auto *cells = std::get_if<display::Cells>(&command))
            take(cells->x1, cells->y1, cells->x2, cells->y2);
    }
    return extent;
}

struct WrapRow {
    const char *name;
    std::string text;
    // Each line the paragraph is wrapped into, joined with this between them, gives the
    // text back.
    std::string joint;
};

class Wrapping : public testing::TestWithParam<WrapRow> {};

TEST_P(Wrapping, FillsTheTextWidthAndKeepsEveryCharacter) {
    const WrapRow &row = GetParam();
    const std::vector<display::List> pages = LayOutPages(paragraphs({row.text}));
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<display::Text> texts = bodyTexts(pages[0]);
    ASSERT_GT(texts.size(), 1u) << "a paragraph longer than a line";
    std::string joined;
    for (const display::Text &text : texts) {
        EXPECT_LE(TextBox(text).Right - TextBox(text).Left, kTextWidth) << text.text;
        joined += (joined.empty() ? "" : row.joint) + text.text;
    }
    EXPECT_EQ(joined, row.text);
    // Every line but the last is full: the next line's first word, or character, would
    // not have fitted on it.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const std::string &next = texts[i + 1].text;
        const std::string first =
            row.joint == " " ? next.substr(0, next.find(' ')) : next.substr(0, 3);
        EXPECT_GT(WholePixelTextWidth(texts[i].font, texts[i].text + row.joint + first), kTextWidth)
            << texts[i].text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, Wrapping,
    testing::Values(
        WrapRow{"ChineseBetweenAnyCharacters", repeated("滚球法计算避雷针的保护范围", 12), ""},
        WrapRow{"LatinWordsWhole",
                repeated("the protected radius at height hx follows from the sphere radius ", 8) +
                    "end",
                " "}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Wrapping, NoLineStartsWithAClosingSignNorEndsWithAnOpeningOne) {
    const std::vector<display::List> pages =
        LayOutPages(paragraphs({repeated("保护（半径），高度。", 40)}));
    const std::vector<std::string> lines = bodyLines(pages[0]);
    ASSERT_GT(lines.size(), 3u);
    for (const std::string &line : lines) {
        for (const char *closing : {"，", "。", "）"})
            EXPECT_NE(line.rfind(closing, 0), 0u) << line;
        EXPECT_FALSE(line.ends_with("（")) << line;
    }
}

TEST(Wrapping, KeepsTheParagraphsOwnLinesAndIndentsAndCutsAWordLongerThanALine) {
    const std::string word = repeated("x", 200);
    const std::vector<display::List> pages =
        LayOutPages(paragraphs({"第一行\n  缩进的第二行", word}));
    const std::vector<std::string> lines = bodyLines(pages[0]);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "第一行");
    EXPECT_EQ(lines[1], "  缩进的第二行");
    std::string cut;
    for (std::size_t i = 2; i < lines.size(); ++i)
        cut += lines[i];
    EXPECT_EQ(cut, word);
}

TEST(Pages, ALongBookFlowsOntoFurtherPagesEachWithItsFooter) {
    std::vector<std::string> texts;
    for (int i = 1; i <= 60; ++i)
        texts.push_back("第 " + std::to_string(i) + " 根接闪线：高度 15 m，保护宽度 8.66 m。");
    const std::vector<display::List> pages = LayOutPages(paragraphs(texts));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(footer(pages[0]),
              (std::vector<std::string>{"2027-01-03", "第 1 页 共 2 页", PrintFooterProgram()}));
    EXPECT_EQ(footer(pages[1]),
              (std::vector<std::string>{"2027-01-03", "第 2 页 共 2 页", PrintFooterProgram()}));
    // Every line once, in order, above the footer's margin.
    std::vector<std::string> lines = bodyLines(pages[0]);
    for (const std::string &line : bodyLines(pages[1]))
        lines.push_back(line);
    EXPECT_EQ(lines, texts);
    for (const display::List &page : pages)
        for (const display::Text &text : bodyTexts(page))
            EXPECT_LE(TextBox(text).Bottom, (297 - 22) * kMillimetre) << text.text;
}

TEST(Pages, AnEmptyDocumentIsOnePageWithItsFooter) {
    const std::vector<display::List> pages = LayOutPages({"空", {}, "2027-01-03"});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(footer(pages[0])[1], "第 1 页 共 1 页");
}

TEST(Pages, TheFooterNamesTheProgramWithThePackagesVersion) {
    EXPECT_TRUE(
        std::regex_match(PrintFooterProgram(), std::regex("避雷针计算 [0-9]+\\.[0-9]+\\.[0-9]+")))
        << PrintFooterProgram();
}

struct PaperRow {
    const char *name;
    TPrintPaper paper;
    double width, height; // of the pages it gives, in millimetres
};

class Paper : public testing::TestWithParam<PaperRow> {};

// The footer's date ends at the left margin's edge and the program's name at the right's.
TEST_P(Paper, FramesThePageWithItsMargins) {
    const PaperRow &row = GetParam();
    const std::vector<display::List> pages =
        LayOutPages({"书", {{TPrintBlock::Title, "标题", {}}}, "2027-01-03"}, row.paper);
    ASSERT_EQ(pages.size(), 1u);
    const display::Text title = bodyTexts(pages[0]).at(0);
    EXPECT_NEAR(title.at.X, row.width / 2 * kMillimetre, 1e-6);
    EXPECT_NEAR(TextBox(title).Top, 20 * kMillimetre, 4.0) << "the half of its line's leading";
    for (const display::Command &command : pages[0]) {
        const auto *text = std::get_if<display::Text>(&command);
        if (!text || text->baseline != display::Text::Bottom)
            continue;
        EXPECT_NEAR(text->at.Y, (row.height - 12) * kMillimetre, 1e-6);
        const double edges[] = {20 * kMillimetre, row.width / 2 * kMillimetre,
                                (row.width - 20) * kMillimetre};
        EXPECT_NEAR(text->at.X, edges[text->align], 1e-6) << text->text;
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, Paper,
                         testing::Values(PaperRow{"A4Portrait", {}, 210, 297},
                                         PaperRow{"LetterLandscape", {279.4, 215.9}, 279.4, 215.9},
                                         PaperRow{"TooSmallIsA4", {30, 40}, 210, 297},
                                         PaperRow{"NotFiniteIsA4", {NAN, INFINITY}, 210, 297},
                                         PaperRow{"NegativeIsA4", {-210, -297}, 210, 297}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Figures, AWideFigureIsScaledToTheTextWidth) {
    TPrintDocument document{"书", {{TPrintBlock::Figure, {}, frame(1000, 500)}}, "2027-01-03"};
    const std::vector<display::List> pages = LayOutPages(document);
    const Extent extent = figureExtent(pages[0]);
    EXPECT_NEAR(extent.right - extent.left, kTextWidth, 1.0);
    EXPECT_NEAR(extent.bottom - extent.top, kTextWidth / 2, 1.0);
    EXPECT_NEAR(extent.left, 20 * kMillimetre, 1.0);
    // Its text scaled with it, the em of 11 pixels at 0.64 times.
    std::vector<int> heights;
    for (const display::Command &command : pages[0]) {
        const auto *text = std::get_if<display::Text>(&command);
        if (text && text->text == "图")
            heights.push_back(text->font.Height);
    }
    EXPECT_EQ(heights, std::vector<int>{-7});
}

TEST(Figures, ANarrowFigureKeepsItsSizeAndIsCentred) {
    TPrintDocument document{"书", {{TPrintBlock::Figure, {}, frame(300, 200)}}, "2027-01-03"};
    const Extent extent = figureExtent(LayOutPages(document)[0]);
    EXPECT_EQ(extent.right - extent.left, 300);
    EXPECT_EQ(extent.bottom - extent.top, 200);
    EXPECT_NEAR((extent.left + extent.right) / 2, 105 * kMillimetre, 1.0);
}

TEST(Figures, AFigureThatDoesNotFitGoesWholeToTheNextPage) {
    std::vector<std::string> texts(30, "一行说明文字。");
    TPrintDocument document = paragraphs(texts);
    document.blocks.push_back({TPrintBlock::Figure, {}, frame(600, 400)});
    const std::vector<display::List> pages = LayOutPages(document);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(bodyLines(pages[0]).size(), 30u);
    EXPECT_EQ(figureExtent(pages[0]).right, -1e9) << "nothing of the figure on the first page";
    const Extent extent = figureExtent(pages[1]);
    EXPECT_EQ(extent.bottom - extent.top, 400);
    EXPECT_GE(extent.top, 20 * kMillimetre);
    EXPECT_EQ(footer(pages[1])[1], "第 2 页 共 2 页");
}

TEST(Figures, AFigureTallerThanAPageIsScaledToFitOne) {
    TPrintDocument document{
        "书",
        {{TPrintBlock::Paragraph, "前言", {}}, {TPrintBlock::Figure, {}, frame(400, 3000)}},
        "2027-01-03"};
    const std::vector<display::List> pages = LayOutPages(document);
    ASSERT_EQ(pages.size(), 2u);
    const Extent extent = figureExtent(pages[1]);
    EXPECT_GE(extent.top, 20 * kMillimetre);
    EXPECT_LE(extent.bottom, (297 - 22) * kMillimetre);
}

TEST(Figures, AFigureWithoutSizeIsLeftOut) {
    TPrintDocument document{
        "书",
        {{TPrintBlock::Figure, {}, frame(0, 100)}, {TPrintBlock::Figure, {}, frame(100, -5)}},
        "2027-01-03"};
    const std::vector<display::List> pages = LayOutPages(document);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(figureExtent(pages[0]).right, -1e9);
}

// However much comes before it, the heading never ends a page: where its paragraph's first
// line has no room beneath it, it goes on to the next page too.
TEST(Headings, AHeadingNeverEndsAPage) {
    bool overflowed = false;
    for (int before = 30; before <= 50; ++before) {
        TPrintDocument document = paragraphs(std::vector<std::string>(before, "一行说明文字。"));
        document.blocks.push_back({TPrintBlock::Heading, "二、计算结果", {}});
        document.blocks.push_back({TPrintBlock::Paragraph, "保护半径 12.3 m", {}});
        const std::vector<display::List> pages = LayOutPages(document);
        overflowed = overflowed || pages.size() > 1;
        for (const display::List &page : pages)
            EXPECT_NE(bodyLines(page).back(), "二、计算结果") << before << " paragraphs before it";
    }
    EXPECT_TRUE(overflowed) << "the test needs books that overflow a page";
}

class Printing : public testing::Test {
  protected:
    void SetUp() override { recording::Reset(); }
    void TearDown() override { recording::Reset(); }
    // What the dialog's continuation said; nullopt where it did not run exactly once.
    std::optional<bool> print() {
        std::optional<bool> printed;
        int runs = 0;
        PrintDocument(document, [&](bool answer) {
            printed = answer;
            ++runs;
        });
        EXPECT_EQ(runs, 1) << "the continuation runs once";
        return runs == 1 ? printed : std::nullopt;
    }
    TPrintDocument document = paragraphs({"一段文字"});
};

TEST_F(Printing, PrintsTheDocumentLaidOutOnThePaperChosen) {
    recording::AnswerPrintDialog(backend::PrintPaper{279.4, 215.9});
    EXPECT_EQ(print(), true);
    ASSERT_EQ(recording::Printed().size(), 1u);
    const recording::PrintJob &job = recording::Printed()[0];
    EXPECT_EQ(job.name, "计算书");
    EXPECT_EQ(job.pages, LayOutPages(document, {279.4, 215.9}));
}

TEST_F(Printing, OnA4UnlessTheUserChoosesAnother) {
    EXPECT_EQ(print(), true);
    ASSERT_EQ(recording::Printed().size(), 1u);
    EXPECT_EQ(recording::Printed()[0].paper, backend::PrintPaper{});
    EXPECT_EQ(recording::Printed()[0].pages, LayOutPages(document));
}

TEST_F(Printing, CancellingPrintsNothing) {
    recording::AnswerPrintDialog(std::nullopt);
    EXPECT_EQ(print(), false);
    EXPECT_EQ(recording::PrintDialogs(), std::vector<std::string>{"计算书"});
    EXPECT_TRUE(recording::Printed().empty());
    EXPECT_TRUE(recording::Boxes().empty());
}

TEST_F(Printing, ADocumentWithoutADateIsPrintedWithTodays) {
    document.date.clear();
    ASSERT_EQ(print(), true);
    const std::vector<std::string> texts = footer(recording::Printed().at(0).pages.at(0));
    EXPECT_TRUE(std::regex_match(texts.at(0), std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]")))
        << texts.at(0);
}

} // namespace
