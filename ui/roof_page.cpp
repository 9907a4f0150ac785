#include "ui/roof_page.h"

#include <string>
#include <variant>

#include "calc/roof_dxf.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "ui/book_print.h"

namespace {

// The plan's red, darkened to read as text on the page.
constexpr TColor kUnprotectedTextColor = 0x0000C0;

constexpr const char *kArrangementFilter = "屋面布置 (*.lrc.json)|*.lrc.json|所有文件 (*.*)|*.*";

} // namespace

RoofPage::RoofPage(TTabSheet &sheet)
    : CalculationPage(sheet, {"RoofCalculateButton", "RoofCopyBookButton", "RoofPrintBookButton"}),
      SphereRadiusEdit(Control<TEdit>("RoofSphereRadiusEdit")),
      LengthEdit(Control<TEdit>("RoofLengthEdit")), WidthEdit(Control<TEdit>("RoofWidthEdit")),
      SurfaceHeightEdit(Control<TEdit>("RoofSurfaceHeightEdit")),
      ConductorsMemo(Control<TMemo>("RoofConductorsMemo")),
      SurfacesMemo(Control<TMemo>("RoofSurfacesMemo")),
      ExportDxfButton(Control<TButton>("RoofExportDxfButton")),
      SaveButton(Control<TButton>("RoofSaveButton")),
      OpenButton(Control<TButton>("RoofOpenButton")), ShareEdit(Control<TEdit>("RoofShareEdit")),
      UnprotectedEdit(Control<TEdit>("RoofUnprotectedEdit")),
      VerdictEdit(Control<TEdit>("RoofVerdictEdit")), Plan(Control<TImage>("RoofPlan")) {
    Plan->SetAccessibleName(kRoofPlanName);
    ExportDxfButton->OnClick = [this](TObject *sender) { ExportDxfClick(sender); };
    SaveButton->OnClick = [this](TObject *sender) { SaveClick(sender); };
    OpenButton->OnClick = [this](TObject *sender) { OpenClick(sender); };
    Plan->OnMouseDown = [this](TObject *sender, TMouseButton button, int x, int y) {
        PlanMouseDown(sender, button, x, y);
    };
}

void RoofPage::UseSphereRadius(int metres) {
    SphereRadiusEdit->SetText(IntToStr(metres));
}

std::string RoofPage::bookText(const roof::Result &result) const {
    return roof::CalculationBook(result, FormatSettings);
}

TPrintDocument RoofPage::printedBook(const roof::Result &result) const {
    return PrintedBook(roof::BookOf(result, FormatSettings),
                       RoofPrintFigure(result, FormatSettings));
}

// Saves content where the user says; a file the system would not write gets its box.
void RoofPage::saveAs(const char *filter, const char *extension, const std::string &name,
                      std::string content) {
    TSaveDialog save;
    save.Filter = filter;
    save.DefaultExt = extension;
    save.FileName = name;
    save.Content = std::move(content);
    save.Execute([](const std::optional<TChosenFile> &file) {
        if (file && file->Fault != TFileFault::None)
            ShowFault(roof::CannotSave(file->FileName, file->FaultReason));
    });
}

void RoofPage::ExportDxfClick(TObject *) {
    const std::optional<roof::Result> result = calculate();
    if (!result)
        return;
    auto drawing = roof::Dxf(*result);
    if (const auto *fault = std::get_if<calc::Fault>(&drawing)) {
        ShowFault(*fault);
        return;
    }
    saveAs("DXF 图形 (*.dxf)|*.dxf", "dxf", "屋面保护范围.dxf",
           std::get<std::string>(std::move(drawing)));
}

void RoofPage::SaveClick(TObject *) {
    saveAs(kArrangementFilter, "lrc.json", "屋面布置.lrc.json", roof::ArrangementFile(texts()));
}

// The file's texts go into the boxes only once all of it is found good, and then are read
// as typing is.
void RoofPage::OpenClick(TObject *) {
    TOpenDialog open;
    open.Filter = kArrangementFilter;
    open.DefaultExt = "lrc.json";
    open.MaxSize = roof::kLargestArrangementFile;
    // The file arrives once the dialog has closed: in the browser, after this handler.
    open.Execute([this](const std::optional<TChosenFile> &file) {
        if (!file)
            return;
        switch (file->Fault) {
        case TFileFault::None:
            break;
        case TFileFault::TooLarge:
            ShowFault(roof::TooLargeToOpen(file->FileName));
            return;
        default:
            ShowFault(roof::CannotOpen(file->FileName, file->FaultReason));
            return;
        }
        const auto read = roof::ReadArrangement(file->Content, file->FileName);
        if (const auto *fault = std::get_if<roof::FileFault>(&read)) {
            ShowFault(*fault);
            return;
        }
        const roof::BoxTexts &saved = std::get<roof::BoxTexts>(read);
        const std::array<TEdit *, roof::kNumberCount> boxes{SphereRadiusEdit, LengthEdit, WidthEdit,
                                                            SurfaceHeightEdit};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->SetText(saved[i]);
        ConductorsMemo->SetText(saved[static_cast<std::size_t>(roof::Input::Conductors)]);
        SurfacesMemo->SetText(saved[static_cast<std::size_t>(roof::Input::Surfaces)]);
        calculate();
    });
}

void RoofPage::PlanMouseDown(TObject *, TMouseButton button, int x, int y) {
    if (button != mbLeft)
        return;
    // Before the first result there is no plan to point at: the click draws it.
    if (!view_) {
        calculate();
        return;
    }
    const auto inputs = readInputs();
    if (const auto *fault = std::get_if<calc::Fault>(&inputs)) {
        ShowFault(*fault);
        return;
    }
    const TPointF at = view_->ToPlan(x, y);
    std::vector<std::string> lines = ConductorsMemo->Lines();
    lines.push_back(roof::RodLine(at.X, at.Y, roof::NewRodHeight(std::get<roof::Inputs>(inputs))));
    ConductorsMemo->SetLines(lines);
    calculate();
}

roof::BoxTexts RoofPage::texts() const {
    const std::array<TEdit *, roof::kNumberCount> boxes{SphereRadiusEdit, LengthEdit, WidthEdit,
                                                        SurfaceHeightEdit};
    roof::BoxTexts texts;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        texts[i] = boxes[i]->Text();
    texts[static_cast<std::size_t>(roof::Input::Conductors)] = ConductorsMemo->Text();
    texts[static_cast<std::size_t>(roof::Input::Surfaces)] = SurfacesMemo->Text();
    return texts;
}

std::variant<roof::Inputs, calc::Fault> RoofPage::readInputs() const {
    return ParseTexts(texts(), [](const auto &views, const auto &settings) {
        return roof::ParseInputs(views, settings);
    });
}

std::variant<roof::Result, calc::Fault> RoofPage::compute() {
    auto inputs = readInputs();
    if (auto *fault = std::get_if<calc::Fault>(&inputs))
        return std::move(*fault);
    return roof::Calculate(std::get<roof::Inputs>(inputs));
}

void RoofPage::show(const roof::Result &result) {
    const roof::ResultTexts texts = roof::TextsOf(result, FormatSettings);
    ShareEdit->SetText(texts.share);
    UnprotectedEdit->SetText(texts.unprotectedArea);
    VerdictEdit->SetText(texts.verdict);
    TFont verdictFont = VerdictEdit->Font();
    verdictFont.Color = result.AllProtected() ? clGreen : kUnprotectedTextColor;
    VerdictEdit->SetFont(verdictFont);
    view_ = DrawRoofPlan(Plan->Canvas(), Plan->Width(), Plan->Height(), result, FormatSettings);
    Plan->SetAccessibleName(RoofPlanDescription(result, FormatSettings));
}
