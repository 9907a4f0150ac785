#include "ui/two_rod_page.h"

#include <array>
#include <string>
#include <variant>

#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "ui/two_rod_sketch.h"

namespace {

constexpr const char *kCopyBookCaption = "复制计算书";
constexpr const char *kBookCopiedCaption = "计算书已复制";

} // namespace

TwoRodPage::TwoRodPage(TTabSheet &sheet)
    : FormPage(sheet), SphereRadiusEdit(Control<TEdit>("TwoRodSphereRadiusEdit")),
      Rod1HeightEdit(Control<TEdit>("TwoRodRod1HeightEdit")),
      Rod2HeightEdit(Control<TEdit>("TwoRodRod2HeightEdit")),
      DistanceEdit(Control<TEdit>("TwoRodDistanceEdit")),
      SurfaceHeightEdit(Control<TEdit>("TwoRodSurfaceHeightEdit")),
      CalculateButton(Control<TButton>("TwoRodCalculateButton")),
      CopyBookButton(Control<TButton>("TwoRodCopyBookButton")),
      Rod1RadiusEdit(Control<TEdit>("TwoRodRx1Edit")),
      Rod2RadiusEdit(Control<TEdit>("TwoRodRx2Edit")),
      LowestHeightEdit(Control<TEdit>("TwoRodH0Edit")),
      GroundWidthEdit(Control<TEdit>("TwoRodB0Edit")),
      SurfaceWidthEdit(Control<TEdit>("TwoRodBxEdit")),
      NoteLabel(Control<TLabel>("TwoRodNoteLabel")), Sketch(Control<TImage>("TwoRodSketch")) {
    Sketch->SetAccessibleName(kSketchName);
    CalculateButton->OnClick = [this](TObject *sender) { CalculateClick(sender); };
    CopyBookButton->OnClick = [this](TObject *sender) { CopyBookClick(sender); };
}

TEdit *TwoRodPage::InputEdit(two_rod::Input input) const {
    switch (input) {
    case two_rod::Input::SphereRadius:
        return SphereRadiusEdit;
    case two_rod::Input::Rod1Height:
        return Rod1HeightEdit;
    case two_rod::Input::Rod2Height:
        return Rod2HeightEdit;
    case two_rod::Input::Distance:
        return DistanceEdit;
    case two_rod::Input::SurfaceHeight:
        return SurfaceHeightEdit;
    }
    return nullptr;
}

void TwoRodPage::UseSphereRadius(int metres) {
    SphereRadiusEdit->SetText(IntToStr(metres));
}

void TwoRodPage::CalculateClick(TObject *) {
    calculate();
}

void TwoRodPage::CopyBookClick(TObject *) {
    const std::optional<two_rod::Result> result = calculate();
    if (!result)
        return;
    // Before anything is waited for: a browser allows the clipboard only while the click
    // is being handled.
    if (Clipboard()->SetAsText(two_rod::CalculationBook(*result, FormatSettings)))
        CopyBookButton->SetCaption(kBookCopiedCaption);
    else
        ShowErrorMessage("无法写入剪贴板，计算书未复制！");
}

std::optional<two_rod::Result> TwoRodPage::calculate() {
    std::array<std::string, two_rod::kInputCount> texts;
    std::array<std::string_view, two_rod::kInputCount> views;
    for (std::size_t i = 0; i < two_rod::kInputCount; ++i) {
        texts[i] = InputEdit(static_cast<two_rod::Input>(i))->Text();
        views[i] = texts[i];
    }
    const auto parsed = two_rod::ParseInputs(views, FormatSettings);
    if (const auto *error = std::get_if<two_rod::InputError>(&parsed)) {
        ShowErrorMessage(QuoteUserText(error->message, error->textOffset, error->text));
        return std::nullopt;
    }
    const two_rod::Result result = two_rod::Calculate(std::get<two_rod::Inputs>(parsed));
    show(result);
    return result;
}

void TwoRodPage::show(const two_rod::Result &result) {
    Rod1RadiusEdit->SetText(two_rod::FormatLength(result.rx1, FormatSettings));
    Rod2RadiusEdit->SetText(two_rod::FormatLength(result.rx2, FormatSettings));
    LowestHeightEdit->SetText(two_rod::FormatLength(result.h0, FormatSettings));
    GroundWidthEdit->SetText(two_rod::FormatLength(result.b0, FormatSettings));
    SurfaceWidthEdit->SetText(two_rod::FormatLength(result.bx, FormatSettings));
    NoteLabel->SetCaption(two_rod::CaseNote(result));
    // A new result: the book on the clipboard, if any, is no longer this one's.
    CopyBookButton->SetCaption(kCopyBookCaption);
    DrawTwoRodSketch(Sketch->Canvas(), Sketch->Width(), Sketch->Height(), result,
                     FormatSettings);
    Sketch->SetAccessibleName(two_rod::SketchDescription(result, FormatSettings));
}
