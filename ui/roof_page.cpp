#include "ui/roof_page.h"

#include <string>
#include <variant>

#include "platform/application.h"
#include "platform/dialogs.h"

namespace {

// The plan's red, darkened to read as text on the page.
constexpr TColor kUnprotectedTextColor = 0x0000C0;

} // namespace

RoofPage::RoofPage(TTabSheet &sheet)
    : FormPage(sheet), SphereRadiusEdit(Control<TEdit>("RoofSphereRadiusEdit")),
      LengthEdit(Control<TEdit>("RoofLengthEdit")), WidthEdit(Control<TEdit>("RoofWidthEdit")),
      SurfaceHeightEdit(Control<TEdit>("RoofSurfaceHeightEdit")),
      ConductorsMemo(Control<TMemo>("RoofConductorsMemo")),
      SurfacesMemo(Control<TMemo>("RoofSurfacesMemo")),
      CalculateButton(Control<TButton>("RoofCalculateButton")),
      CopyBookButton(Control<TButton>("RoofCopyBookButton")),
      ShareEdit(Control<TEdit>("RoofShareEdit")),
      UnprotectedEdit(Control<TEdit>("RoofUnprotectedEdit")),
      VerdictEdit(Control<TEdit>("RoofVerdictEdit")), Plan(Control<TImage>("RoofPlan")) {
    Plan->SetAccessibleName(kRoofPlanName);
    CalculateButton->OnClick = [this](TObject *sender) { CalculateClick(sender); };
    CopyBookButton->OnClick = [this](TObject *sender) { CopyBookClick(sender); };
    Plan->OnMouseDown = [this](TObject *sender, TMouseButton button, int x, int y) {
        PlanMouseDown(sender, button, x, y);
    };
}

void RoofPage::UseSphereRadius(int metres) {
    SphereRadiusEdit->SetText(IntToStr(metres));
}

void RoofPage::CalculateClick(TObject *) {
    calculate();
}

void RoofPage::CopyBookClick(TObject *) {
    if (const std::optional<roof::Result> result = calculate())
        CopyBook(*CopyBookButton, roof::CalculationBook(*result, FormatSettings));
}

void RoofPage::PlanMouseDown(TObject *, TMouseButton button, int x, int y) {
    if (button != mbLeft)
        return;
    // Before the first result there is no plan to point at: the click draws it.
    if (!view_) {
        calculate();
        return;
    }
    const std::optional<roof::Inputs> inputs = readInputs();
    if (!inputs)
        return;
    const TPointF at = view_->ToPlan(x, y);
    std::vector<std::string> lines = ConductorsMemo->Lines();
    lines.push_back(roof::RodLine(at.X, at.Y, roof::NewRodHeight(*inputs)));
    ConductorsMemo->SetLines(lines);
    calculate();
}

std::optional<roof::Inputs> RoofPage::readInputs() {
    const std::array<TEdit *, roof::kNumberCount> boxes{SphereRadiusEdit, LengthEdit, WidthEdit,
                                                        SurfaceHeightEdit};
    std::array<std::string, roof::kInputCount> texts;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        texts[i] = boxes[i]->Text();
    texts[static_cast<std::size_t>(roof::Input::Conductors)] = ConductorsMemo->Text();
    texts[static_cast<std::size_t>(roof::Input::Surfaces)] = SurfacesMemo->Text();
    return ParseTexts(texts, [](const auto &views, const auto &settings) {
        return roof::ParseInputs(views, settings);
    });
}

std::optional<roof::Result> RoofPage::calculate() {
    const std::optional<roof::Inputs> inputs = readInputs();
    if (!inputs)
        return std::nullopt;
    auto computed = roof::Calculate(*inputs);
    if (const auto *fault = std::get_if<rolling_sphere::Fault>(&computed)) {
        ShowErrorMessage(fault->message);
        return std::nullopt;
    }
    roof::Result result = std::get<roof::Result>(std::move(computed));
    show(result);
    return result;
}

void RoofPage::show(const roof::Result &result) {
    const roof::ResultTexts texts = roof::TextsOf(result, FormatSettings);
    ShareEdit->SetText(texts.share);
    UnprotectedEdit->SetText(texts.unprotectedArea);
    VerdictEdit->SetText(texts.verdict);
    TFont verdictFont = VerdictEdit->Font();
    verdictFont.Color = result.AllProtected() ? clGreen : kUnprotectedTextColor;
    VerdictEdit->SetFont(verdictFont);
    ShowResultIsNew(*CopyBookButton);
    view_ = DrawRoofPlan(Plan->Canvas(), Plan->Width(), Plan->Height(), result, FormatSettings);
    Plan->SetAccessibleName(RoofPlanDescription(result, FormatSettings));
}
