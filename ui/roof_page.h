#pragma once

// The page for a whole roof: any rods and wires, whether the roof is protected at the height
// of its surface and where it is not.
//
// Data flow: the four boxes' texts and the lines of "接闪器" and "其他保护面" ->
// roof::ParseInputs -> either the error box naming the box (and the line) at fault, or
// roof::Calculate -> the protected share, the unprotected area, the verdict and the plan
// (ui/roof_plan.h); the buttons are ui/calculation_page.h's, the book roof's, printed with
// the plan. A click or tap on the plan adds a rod there, as a new line of "接闪器", and
// computes again. "导出 DXF…" computes too, then saves the drawing (calc/roof_dxf.h) where
// the user says; "保存…" saves the boxes' texts as they stand (calc/roof_file.h), and
// "打开…" puts a saved file's texts back and computes. The layout is ui/roof_page.json.

#include <array>
#include <optional>

#include "calc/roof.h"
#include "calc/roof_file.h"
#include "platform/memo.h"
#include "ui/calculation_page.h"
#include "ui/roof_plan.h"

class RoofPage : public CalculationPage<roof::Result>, public TakesSphereRadius {
  public:
    explicit RoofPage(TTabSheet &sheet);

    TEdit *SphereRadiusEdit;  // hr
    TEdit *LengthEdit;        // L
    TEdit *WidthEdit;         // W
    TEdit *SurfaceHeightEdit; // hx
    TMemo *ConductorsMemo;    // 接闪器
    TMemo *SurfacesMemo;      // 其他保护面
    TButton *ExportDxfButton;
    TButton *SaveButton;
    TButton *OpenButton;
    TEdit *ShareEdit;
    TEdit *UnprotectedEdit;
    TEdit *VerdictEdit; // 结论: read-only, green where all the roof is protected
    TImage *Plan;

    void PlanMouseDown(TObject *Sender, TMouseButton Button, int X, int Y);
    void ExportDxfClick(TObject *Sender);
    void SaveClick(TObject *Sender);
    void OpenClick(TObject *Sender);

    void UseSphereRadius(int metres) override;

  private:
    roof::BoxTexts texts() const;
    void saveAs(const char *filter, const char *extension, const std::string &name,
                std::string content);
    std::variant<roof::Inputs, calc::Fault> readInputs() const;
    std::variant<roof::Result, calc::Fault> compute() override;
    void show(const roof::Result &result) override;
    std::string bookText(const roof::Result &result) const override;
    TPrintDocument printedBook(const roof::Result &result) const override;

    // How the plan shown maps metres to pixels, while it shows one.
    std::optional<PlanView> view_;
};
