#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "recorded_window.h"
#include "ui/roof_page.h"
#include "ui/strike_count_page.h"
#include "ui/two_rod_page.h"

// "打印计算书" and Ctrl+P on each page with a book, on the recording backend, whose print
// dialog prints on A4 unless told otherwise and keeps the pages it was given: the text the
// clipboard gets, in the same order, its figure drawn in, and a faulty box named in its
// error box instead of a dialog.

namespace {

// Each page ends with its footer: a rule, the date, the page's number and the program's.
constexpr std::size_t kFooterTexts = 3;

struct Printed {
    std::vector<std::string> texts; // every text of every page but the footers', in order
    int fills = 0, cells = 0;
};

Printed printed(const recording::PrintJob &job) {
    Printed out;
    for (const display::List &page : job.pages) {
        std::vector<std::string> texts;
        for (const display::Command &command : page) {
            if (const auto *text = std::get_if<display::Text>(&command))
                texts.push_back(text->text);
            out.fills += std::holds_alternative<display::Fill>(command);
            out.cells += std::holds_alternative<display::Cells>(command);
        }
        EXPECT_GE(texts.size(), kFooterTexts);
        texts.resize(texts.size() - std::min(texts.size(), kFooterTexts));
        out.texts.insert(out.texts.end(), texts.begin(), texts.end());
    }
    return out;
}

// The characters a text prints, without the breaks and spaces that wrapping moves.
std::string inked(const std::string &text) {
    std::string out;
    for (const char c : text)
        if (c != '\n' && c != ' ')
            out += c;
    return out;
}

// Where the texts hold each of wanted in turn, or the first one missing.
std::string missingInOrder(const std::vector<std::string> &texts,
                           const std::vector<std::string> &wanted) {
    auto at = texts.begin();
    for (const std::string &text : wanted) {
        at = std::find(at, texts.end(), text);
        if (at == texts.end())
            return text;
    }
    return {};
}

struct PageRow {
    const char *name;
    const char *sheetName;
    std::function<void(TForm1 &)> typeGood, typeBad;
    std::function<TButton *(TForm1 &)> button, copyButton;
    const char *title;
    const char *badBox; // the error box of the bad input
    bool figure;        // the roof's raster, the sketch's fills
};

void PrintTo(const PageRow &row, std::ostream *os) {
    *os << row.name;
}

class PrintBook : public RecordedWindow, public testing::WithParamInterface<PageRow> {
  protected:
    TTabSheet *sheet() {
        return FindChildAs<TTabSheet>(*form->PageControl1, GetParam().sheetName);
    }
    void SetUp() override {
        RecordedWindow::SetUp();
        showPage(*sheet());
    }
};

TEST_P(PrintBook, PrintsTheClipboardsTextWithTheFigure) {
    const PageRow &row = GetParam();
    row.typeGood(*form);
    EXPECT_TRUE(click(row.copyButton(*form)).empty());
    EXPECT_TRUE(click(row.button(*form)).empty());
    ASSERT_EQ(recording::Printed().size(), 1u);
    const recording::PrintJob &job = recording::Printed()[0];
    EXPECT_EQ(job.name, row.title);
    const Printed got = printed(job);
    ASSERT_FALSE(got.texts.empty());
    EXPECT_EQ(got.texts[0], row.title);
    EXPECT_EQ(missingInOrder(got.texts, {row.title, "一、计算依据", "二、已知条件", "三、计算过程",
                                         "四、计算结果"}),
              "");
    std::string text;
    for (const std::string &each : got.texts)
        text += each;
    // The figure's own labels are among the texts, after the book's.
    EXPECT_TRUE(inked(text).starts_with(inked(recording::ClipboardText())));
    if (row.figure)
        EXPECT_GT(got.cells + got.fills, 0) << "the figure is drawn in";
    else
        EXPECT_EQ(got.cells + got.fills, 0) << "a book without a figure prints as text";
}

TEST_P(PrintBook, ABadInputGetsItsBoxAndNoDialog) {
    const PageRow &row = GetParam();
    row.typeGood(*form);
    row.typeBad(*form);
    const std::vector<recording::Box> boxes = click(row.button(*form));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, row.badBox);
    EXPECT_TRUE(recording::PrintDialogs().empty());
}

TEST_P(PrintBook, CtrlPOnThePagePrintsAsTheButtonDoes) {
    const PageRow &row = GetParam();
    row.typeGood(*form);
    form->PageControl1->SetActivePage(sheet());
    EXPECT_TRUE(recording::ShortCut(form->Peer(), 'P'));
    ASSERT_EQ(recording::Printed().size(), 1u);
    EXPECT_EQ(recording::Printed()[0].name, row.title);

    // Another letter is not the page's.
    EXPECT_FALSE(recording::ShortCut(form->Peer(), 'Q'));
    EXPECT_EQ(recording::PrintDialogs().size(), 1u);

    row.typeBad(*form);
    const std::size_t before = recording::Boxes().size();
    recording::ShortCut(form->Peer(), 'P');
    ASSERT_EQ(recording::Boxes().size(), before + 1);
    EXPECT_EQ(recording::Boxes().back().text, row.badBox);
    EXPECT_EQ(recording::PrintDialogs().size(), 1u);
}

// A cancelled dialog prints nothing and says nothing.
TEST_P(PrintBook, ACancelledDialogDoesNothing) {
    const PageRow &row = GetParam();
    row.typeGood(*form);
    recording::AnswerPrintDialog(std::nullopt);
    EXPECT_TRUE(click(row.button(*form)).empty());
    EXPECT_EQ(recording::PrintDialogs().size(), 1u);
    EXPECT_TRUE(recording::Printed().empty());
}

void typeIn(TEdit *box, const std::string &text) {
    recording::Peer &peer = recording::PeerOf(box->Peer());
    peer.caption = text;
    peer.onTextChanged(text);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PrintBook,
    testing::Values(
        PageRow{"TwoRods", "TabSheet2",
                [](TForm1 &f) {
                    const char *texts[] = {"60", "40", "40", "64.42", "15"};
                    for (int i = 0; i < 5; ++i)
                        typeIn(f.Page<TwoRodPage>().InputEdits()[i], texts[i]);
                },
                [](TForm1 &f) { typeIn(f.Page<TwoRodPage>().Rod1HeightEdit, ""); },
                [](TForm1 &f) { return f.Page<TwoRodPage>().PrintBookButton; },
                [](TForm1 &f) { return f.Page<TwoRodPage>().CopyBookButton; },
                "双支避雷针保护范围计算书", "“针高 h1”不能为空！", true},
        PageRow{"Strikes", "TabSheet4",
                [](TForm1 &f) {
                    const char *texts[] = {"42", "18", "54", "76"};
                    for (int i = 0; i < 4; ++i)
                        typeIn(f.Page<StrikeCountPage>().InputEdits()[i], texts[i]);
                },
                [](TForm1 &f) { typeIn(f.Page<StrikeCountPage>().HeightEdit, ""); },
                [](TForm1 &f) { return f.Page<StrikeCountPage>().PrintBookButton; },
                [](TForm1 &f) { return f.Page<StrikeCountPage>().CopyBookButton; },
                "年预计雷击次数计算书", "“建筑物高 H”不能为空！", false},
        // The roof page starts with an arrangement of its own.
        PageRow{"Roof", "TabSheet5", [](TForm1 &) {},
                [](TForm1 &f) { typeIn(f.Page<RoofPage>().LengthEdit, ""); },
                [](TForm1 &f) { return f.Page<RoofPage>().PrintBookButton; },
                [](TForm1 &f) { return f.Page<RoofPage>().CopyBookButton; },
                "多支避雷针与避雷线保护范围计算书", "“屋面长 L”不能为空！", true}),
    [](const auto &info) { return std::string(info.param.name); });

class PrintKey : public RecordedWindow {};

// The first page and the third have no book: Ctrl+P there does nothing, and leaves the key
// to the control with the focus.
TEST_F(PrintKey, DoesNothingOnTheFirstAndThirdPages) {
    for (const char *name : {"TabSheet1", "TabSheet3"}) {
        form->PageControl1->SetActivePage(FindChildAs<TTabSheet>(*form->PageControl1, name));
        EXPECT_FALSE(recording::ShortCut(form->Peer(), 'P')) << name;
    }
    EXPECT_TRUE(recording::PrintDialogs().empty());
    EXPECT_TRUE(recording::Boxes().empty());
}

} // namespace
