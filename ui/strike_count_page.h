#pragma once

// The page that finds the building's protection class from its expected lightning strikes
// a year, and the rolling-sphere radius that follows from it.
//
// Data flow: the six boxes' texts and the lines of "建筑物各部分" -> strike_count::ParseInputs,
// with the neighbours' choice -> either the error box naming the box (and the line) at
// fault, or strike_count::Compute with k and the building's use -> Ng, Ae, N, the class and
// hr in the result boxes, the note and the plan of the parts (ui/strike_count_plan.h);
// the buttons are ui/calculation_page.h's, the book strike_count's, printed as text alone;
// "将 hr 用于各页" hands the hr found to OnSphereRadiusFound, which the window points at every
// page's box for it. The neighbours' lengths take input only
// where some neighbours are chosen, the neighbours' list only while no parts are given. The
// layout is ui/strike_count_page.json.

#include <array>
#include <functional>
#include <optional>

#include "calc/strike_count.h"
#include "platform/combo_box.h"
#include "platform/memo.h"
#include "ui/calculation_page.h"

class StrikeCountPage : public CalculationPage<strike_count::Result> {
  public:
    explicit StrikeCountPage(TTabSheet &sheet);

    TEdit *LengthEdit;      // L
    TEdit *WidthEdit;       // W
    TEdit *HeightEdit;      // H
    TEdit *ThunderDaysEdit; // Td
    TComboBox *CorrectionCombo; // k
    TComboBox *UseCombo;        // the building's use
    TComboBox *SurroundingsCombo; // 周边建筑物
    TEdit *LowerLengthEdit;       // equal or lower neighbours' parallel length
    TEdit *TallerLengthEdit;      // taller neighbours'
    TMemo *PartsMemo;             // 建筑物各部分
    TImage *Plan;
    TButton *UseRadiusButton;
    TEdit *GroundDensityEdit; // Ng
    TEdit *AreaEdit;          // Ae
    TEdit *StrikesEdit;       // N
    TEdit *ClassEdit;
    TEdit *RadiusEdit; // hr
    TLabel *NoteLabel;

    // The boxes of one number in the order of strike_count::Input.
    std::array<TEdit *, strike_count::kNumberCount> InputEdits() const;

    void SurroundingsChange(TObject *Sender);
    void UseRadiusClick(TObject *Sender);

    // What "将 hr 用于各页" hands the hr of the result shown to, in whole metres; set by the
    // window.
    std::function<void(int metres)> OnSphereRadiusFound;

  private:
    std::variant<strike_count::Result, calc::Fault> compute() override;
    void show(const strike_count::Result &result) override;
    std::string bookText(const strike_count::Result &result) const override;
    TPrintDocument printedBook(const strike_count::Result &result) const override;
    // The neighbours' list and lengths enabled as far as they are used.
    void enableNeighbours(bool parts);

    // The hr of the last result shown, while it has one.
    std::optional<int> radius_;
};
