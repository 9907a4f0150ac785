#include "ui/two_rod_page.h"

#include <array>
#include <string>
#include <variant>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/printing.h"
#include "ui/book_print.h"
#include "ui/two_rod_sketch.h"

TwoRodPage::TwoRodPage(TTabSheet &sheet)
    : FormPage(sheet), SphereRadiusEdit(Control<TEdit>("TwoRodSphereRadiusEdit")),
      Rod1HeightEdit(Control<TEdit>("TwoRodRod1HeightEdit")),
      Rod2HeightEdit(Control<TEdit>("TwoRodRod2HeightEdit")),
      DistanceEdit(Control<TEdit>("TwoRodDistanceEdit")),
      SurfaceHeightEdit(Control<TEdit>("TwoRodSurfaceHeightEdit")),
      CalculateButton(Control<TButton>("TwoRodCalculateButton")),
      CopyBookButton(Control<TButton>("TwoRodCopyBookButton")),
      PrintBookButton(Control<TButton>("TwoRodPrintBookButton")),
      Rod1RadiusEdit(Control<TEdit>("TwoRodRx1Edit")),
      Rod2RadiusEdit(Control<TEdit>("TwoRodRx2Edit")),
      LowestHeightEdit(Control<TEdit>("TwoRodH0Edit")),
      GroundWidthEdit(Control<TEdit>("TwoRodB0Edit")),
      SurfaceWidthEdit(Control<TEdit>("TwoRodBxEdit")),
      NoteLabel(Control<TLabel>("TwoRodNoteLabel")), Sketch(Control<TImage>("TwoRodSketch")) {
    Sketch->SetAccessibleName(kSketchName);
    CalculateButton->OnClick = [this](TObject *sender) { CalculateClick(sender); };
    CopyBookButton->OnClick = [this](TObject *sender) { CopyBookClick(sender); };
    PrintBookButton->OnClick = [this](TObject *sender) { PrintBookClick(sender); };
}

std::array<TEdit *, two_rod::kInputCount> TwoRodPage::InputEdits() const {
    return {SphereRadiusEdit, Rod1HeightEdit, Rod2HeightEdit, DistanceEdit, SurfaceHeightEdit};
}

void TwoRodPage::UseSphereRadius(int metres) {
    SphereRadiusEdit->SetText(IntToStr(metres));
}

void TwoRodPage::CalculateClick(TObject *) {
    calculate();
}

void TwoRodPage::CopyBookClick(TObject *) {
    if (const std::optional<two_rod::Result> result = calculate())
        CopyBook(*CopyBookButton, two_rod::CalculationBook(*result, FormatSettings));
}

void TwoRodPage::PrintBookClick(TObject *) {
    if (const std::optional<two_rod::Result> result = calculate())
        PrintDocument(PrintedBook(two_rod::BookOf(*result, FormatSettings),
                                  TwoRodPrintFigure(*result, FormatSettings)));
}

bool TwoRodPage::PrintBookKey() {
    PrintBookClick(PrintBookButton);
    return true;
}

std::optional<two_rod::Result> TwoRodPage::calculate() {
    const auto inputs = ReadInputs(InputEdits(), [](const auto &texts, const auto &settings) {
        return two_rod::ParseInputs(texts, settings);
    });
    if (!inputs)
        return std::nullopt;
    const two_rod::Result result = two_rod::Calculate(*inputs);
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
    ShowResultIsNew(*CopyBookButton);
    DrawTwoRodSketch(Sketch->Canvas(), Sketch->Width(), Sketch->Height(), result,
                     FormatSettings);
    Sketch->SetAccessibleName(two_rod::SketchDescription(result, FormatSettings));
}
