// A page built as the README's "Adding a page" says, so that a recipe that no longer builds
// a working page fails here. Each part stands where the recipe puts the real page's:
//   step 1, the calc module (calc/<page>.h, .cpp, _report.cpp): namespace area below, its
//     boxes described by quantity_input rules, its faults calc::Faults, its book a
//     book::Book;
//   step 2, the page class (ui/<page>_page.h, .cpp): AreaPage, derived from CalculationPage,
//     its controls bound on its own sheet, giving only compute, show and its book;
//   step 3, its figure (ui/<page>_sketch.cpp, and its print in ui/book_print.cpp): drawArea
//     and areaPrintFigure;
//   step 4, the page's part of the layout (ui/<page>_page.json, included from TFORM1.json):
//     tests/layer/area_page.json, included from the test layout "OwnPage";
//   step 5, the row of kPages (ui/main_form.cpp): kOwnPages, read by AreaForm as TForm1
//     reads its table.
// The page is then used as a user does, on the recording backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/book.h"
#include "calc/fault.h"
#include "calc/measure_text.h"
#include "calc/quantity_input.h"
#include "platform/recording/recording_backend.h"
#include "tests/layer/test_layouts.h"
#include "ui/book_print.h"
#include "ui/calculation_page.h"

namespace {

// --- Step 1: the calc module ---
namespace area {

enum class Input { Length, Width };
inline constexpr std::size_t kInputCount = 2;

constexpr std::array<quantity_input::Rule, kInputCount> kRules{{
    {"长度 a", quantity_input::Lower::AboveZero, 1000, "米"},
    {"宽度 b", quantity_input::Lower::AboveZero, 1000, "米"},
}};

struct Inputs {
    double a = 0, b = 0;
};

struct Result {
    Inputs inputs;
    double area = 0;
};

// The module's own rule, beyond what a box takes: the width is the shorter side.
std::variant<Result, calc::Fault> Calculate(const std::array<std::string_view, kInputCount> &texts,
                                            const TFormatSettings &settings) {
    auto read = quantity_input::ReadInputs<Inputs>(kRules, texts, settings);
    if (auto *fault = std::get_if<calc::Fault>(&read))
        return std::move(*fault);
    const Inputs inputs = std::get<Inputs>(read);
    if (inputs.b > inputs.a)
        return calc::BoxFault(Input::Width, "“宽度 b”不能大于“长度 a”！");
    return Result{inputs, inputs.a * inputs.b};
}

book::Book BookOf(const Result &result, const TFormatSettings &settings) {
    book::Book book;
    book.title("矩形面积计算书");
    book.heading("一、计算结果");
    book.line("S = a × b = " + measure::Length(result.inputs.a, settings) + " × " +
              measure::Length(result.inputs.b, settings) + " = " +
              measure::Area(result.area, settings) + " m²");
    book.figure();
    return book;
}

} // namespace area

// --- Step 3: the figure, on the page and in print ---

// The rectangle to scale in a box of width × height pixels, the same on the page and in
// print.
void drawArea(TCanvas &canvas, int width, int height, const area::Result &result) {
    const double scale = std::min((width - 2) / result.inputs.a, (height - 2) / result.inputs.b);
    canvas.BeginUpdate();
    canvas.Clear();
    canvas.Rectangle(1, 1, 1 + static_cast<int>(result.inputs.a * scale),
                     1 + static_cast<int>(result.inputs.b * scale));
    canvas.EndUpdate();
}

constexpr int kPrintWidth = 480, kPrintHeight = 360;

TPrintFigure areaPrintFigure(const area::Result &result) {
    TCanvas canvas([](const display::List &) {});
    drawArea(canvas, kPrintWidth, kPrintHeight, result);
    return {canvas.Picture(), kPrintWidth, kPrintHeight};
}

// --- Step 2: the page class ---
class AreaPage : public CalculationPage<area::Result> {
  public:
    explicit AreaPage(TTabSheet &sheet)
        : CalculationPage(sheet,
                          {"AreaCalculateButton", "AreaCopyBookButton", "AreaPrintBookButton"}),
          LengthEdit(Control<TEdit>("AreaLengthEdit")), WidthEdit(Control<TEdit>("AreaWidthEdit")),
          ResultEdit(Control<TEdit>("AreaResultEdit")), Figure(Control<TImage>("AreaFigure")) {}

    TEdit *LengthEdit;
    TEdit *WidthEdit;
    TEdit *ResultEdit;
    TImage *Figure;

  private:
    std::variant<area::Result, calc::Fault> compute() override {
        return ParseTexts(TextsOf(std::array{LengthEdit, WidthEdit}), area::Calculate);
    }
    void show(const area::Result &result) override {
        ResultEdit->SetText(measure::Area(result.area, FormatSettings));
        drawArea(Figure->Canvas(), Figure->Width(), Figure->Height(), result);
    }
    std::string bookText(const area::Result &result) const override {
        return book::PlainText(area::BookOf(result, FormatSettings));
    }
    TPrintDocument printedBook(const area::Result &result) const override {
        return PrintedBook(area::BookOf(result, FormatSettings), areaPrintFigure(result));
    }
};

// --- Step 5: the table of pages, and the window that makes them ---
constexpr PageRow kOwnPages[] = {
    {"AreaSheet", MakePage<AreaPage>},
};

class AreaForm : public TForm {
  public:
    AreaForm() : TForm(nullptr) {
        ReadTestLayout(*this, "OwnPage");
        Pages = FindComponentAs<TPageControl>(*this, "Pages");
        for (const PageRow &row : kOwnPages)
            pages.push_back(row.make(*FindChildAs<TTabSheet>(*Pages, row.sheet)));
    }
    TPageControl *Pages;
    std::vector<std::unique_ptr<FormPage>> pages;
};

// --- The page in use ---

class PageRecipe : public testing::Test {
  protected:
    void SetUp() override {
        recording::Reset();
        form.Show();
    }
    AreaPage &page() { return static_cast<AreaPage &>(*form.pages.front()); }
    void showPage() { recording::ChoosePage(form.Pages->Peer(), page().Sheet.PageIndex()); }
    // Types a and b into their boxes and presses the button: the boxes that came up.
    std::vector<recording::Box> typeAndPress(const std::string &a, const std::string &b,
                                             TButton *button) {
        recording::Type(page().LengthEdit->Peer(), a);
        recording::Type(page().WidthEdit->Peer(), b);
        const std::size_t before = recording::Boxes().size();
        recording::Click(button->Peer());
        return {recording::Boxes().begin() + static_cast<std::ptrdiff_t>(before),
                recording::Boxes().end()};
    }

    AreaForm form;
};

TEST_F(PageRecipe, ThePageIsItsOwnSheetsAndComesOnScreenWhenFirstShown) {
    EXPECT_EQ(page().Sheet.Caption(), "矩形面积");
    EXPECT_EQ(page().ResultEdit->Text(), "—");
    EXPECT_FALSE(page().LengthEdit->HasPeer()) << "its page has not been shown";
    showPage();
    for (const TControl *control : std::initializer_list<const TControl *>{
             page().LengthEdit, page().CalculateButton, page().Figure})
        EXPECT_TRUE(recording::PeerOf(control->Peer()).shown) << control->Name;
}

TEST_F(PageRecipe, CalculatesShowsTheResultAndItsFigure) {
    showPage();
    EXPECT_TRUE(typeAndPress("１２", "2.5", page().CalculateButton).empty());
    EXPECT_EQ(page().ResultEdit->Text(), "30.00");
    EXPECT_EQ(recording::PeerOf(page().ResultEdit->Peer()).caption, "30.00");
    const recording::Peer &figure = recording::PeerOf(page().Figure->Peer());
    EXPECT_EQ(figure.pictureSets, 1);
    EXPECT_EQ(figure.picture, page().Figure->Canvas().Picture());
}

struct FaultRow {
    const char *name;
    const char *a, *b;
    const char *message;
};

class PageRecipeFaults : public PageRecipe, public testing::WithParamInterface<FaultRow> {};

// Through the one path: the module's fault, shown by the page's base in the error box, and
// no result.
TEST_P(PageRecipeFaults, AreShownInTheErrorBoxWithNoResult) {
    showPage();
    const std::vector<recording::Box> boxes =
        typeAndPress(GetParam().a, GetParam().b, page().CalculateButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetParam().message);
    EXPECT_EQ(boxes[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(page().ResultEdit->Text(), "—");
    EXPECT_EQ(recording::PeerOf(page().Figure->Peer()).pictureSets, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PageRecipeFaults,
    testing::Values(FaultRow{"Empty", "", "2", "“长度 a”不能为空！"},
                    FaultRow{"NotANumber", "12", "2米",
                             "“宽度 b”中的“2米”不是有效的数值，请输入数字，可带一个小数点！"},
                    FaultRow{"OutOfRange", "1001", "2", "“长度 a”超出范围：应不大于1000（米）！"},
                    FaultRow{"TheModulesOwn", "2", "3", "“宽度 b”不能大于“长度 a”！"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PageRecipe, TheBookIsCopiedAndPrintedWithItsFigure) {
    showPage();
    EXPECT_TRUE(typeAndPress("12", "2.5", page().CopyBookButton).empty());
    const std::string expected =
        "矩形面积计算书\n\n一、计算结果\nS = a × b = 12.00 × 2.50 = 30.00 m²\n";
    EXPECT_EQ(recording::ClipboardText(), expected);
    EXPECT_EQ(page().CopyBookButton->Caption(), "计算书已复制");
    EXPECT_EQ(page().ResultEdit->Text(), "30.00") << "the book's result is shown too";

    EXPECT_TRUE(typeAndPress("12", "2.5", page().PrintBookButton).empty());
    EXPECT_EQ(page().CopyBookButton->Caption(), "复制计算书") << "a new result, not yet copied";
    ASSERT_EQ(recording::Printed().size(), 1u);
    EXPECT_EQ(recording::Printed()[0].name, "矩形面积计算书");
    // The figure is drawn in: the 12 m × 2.5 m rectangle, to scale.
    bool drawnToScale = false;
    for (const display::List &printedPage : recording::Printed()[0].pages)
        for (const display::Command &command : printedPage)
            if (const auto *box = std::get_if<display::Box>(&command); box && box->y2 > box->y1)
                drawnToScale |=
                    std::abs(double(box->x2 - box->x1) / (box->y2 - box->y1) - 4.8) < 0.1;
    EXPECT_TRUE(drawnToScale);

    // A fault prints nothing and copies nothing.
    recording::Reset();
    EXPECT_EQ(typeAndPress("12", "", page().PrintBookButton).size(), 1u);
    EXPECT_EQ(typeAndPress("12", "", page().CopyBookButton).size(), 1u);
    EXPECT_TRUE(recording::Printed().empty());
    EXPECT_EQ(recording::ClipboardText(), "");
}

} // namespace
