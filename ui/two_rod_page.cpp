#include "ui/two_rod_page.h"

#include <string>
#include <variant>

#include "calc/measure_text.h"
#include "platform/application.h"
#include "ui/book_print.h"
#include "ui/two_rod_sketch.h"

TwoRodPage::TwoRodPage(TTabSheet &sheet)
    : CalculationPage(sheet,
                      {"TwoRodCalculateButton", "TwoRodCopyBookButton", "TwoRodPrintBookButton"}),
      SphereRadiusEdit(Control<TEdit>("TwoRodSphereRadiusEdit")),
      Rod1HeightEdit(Control<TEdit>("TwoRodRod1HeightEdit")),
      Rod2HeightEdit(Control<TEdit>("TwoRodRod2HeightEdit")),
      DistanceEdit(Control<TEdit>("TwoRodDistanceEdit")),
      SurfaceHeightEdit(Control<TEdit>("TwoRodSurfaceHeightEdit")),
      Rod1RadiusEdit(Control<TEdit>("TwoRodRx1Edit")),
      Rod2RadiusEdit(Control<TEdit>("TwoRodRx2Edit")),
      LowestHeightEdit(Control<TEdit>("TwoRodH0Edit")),
      GroundWidthEdit(Control<TEdit>("TwoRodB0Edit")),
      SurfaceWidthEdit(Control<TEdit>("TwoRodBxEdit")),
      NoteLabel(Control<TLabel>("TwoRodNoteLabel")), Sketch(Control<TImage>("TwoRodSketch")) {
    Sketch->SetAccessibleName(kSketchName);
}

std::array<TEdit *, two_rod::kInputCount> TwoRodPage::InputEdits() const {
    return {SphereRadiusEdit, Rod1HeightEdit, Rod2HeightEdit, DistanceEdit, SurfaceHeightEdit};
}

void TwoRodPage::UseSphereRadius(int metres) {
    SphereRadiusEdit->SetText(IntToStr(metres));
}

std::variant<two_rod::Result, calc::Fault> TwoRodPage::compute() {
    auto inputs = ParseTexts(TextsOf(InputEdits()), [](const auto &texts, const auto &settings) {
        return two_rod::ParseInputs(texts, settings);
    });
    if (auto *fault = std::get_if<calc::Fault>(&inputs))
        return std::move(*fault);
    return two_rod::Calculate(std::get<two_rod::Inputs>(inputs));
}

void TwoRodPage::show(const two_rod::Result &result) {
    Rod1RadiusEdit->SetText(measure::Length(result.rx1, FormatSettings));
    Rod2RadiusEdit->SetText(measure::Length(result.rx2, FormatSettings));
    LowestHeightEdit->SetText(measure::Length(result.h0, FormatSettings));
    GroundWidthEdit->SetText(measure::Length(result.b0, FormatSettings));
    SurfaceWidthEdit->SetText(measure::Length(result.bx, FormatSettings));
    NoteLabel->SetCaption(two_rod::CaseNote(result));
    DrawTwoRodSketch(Sketch->Canvas(), Sketch->Width(), Sketch->Height(), result,
                     FormatSettings);
    Sketch->SetAccessibleName(two_rod::SketchDescription(result, FormatSettings));
}

std::string TwoRodPage::bookText(const two_rod::Result &result) const {
    return two_rod::CalculationBook(result, FormatSettings);
}

TPrintDocument TwoRodPage::printedBook(const two_rod::Result &result) const {
    return PrintedBook(two_rod::BookOf(result, FormatSettings),
                       TwoRodPrintFigure(result, FormatSettings));
}
