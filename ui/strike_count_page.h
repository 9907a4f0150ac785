#pragma once

// The page that finds the building's protection class from its expected lightning strikes
// a year, and the rolling-sphere radius that follows from it.
//
// Data flow: the six boxes' texts and the lines of "建筑物各部分" -> strike_count::ParseInputs,
// with the neighbours' choice -> either the error box naming the box (and the line) at
// fault, or strike_count::Compute with k and the building's use -> Ng, Ae, N, the class and
// hr in the result boxes, the note and the plan of the parts (ui/strike_count_plan.h);
// "复制计算书" does the same, then puts the calculation book on the clipboard, "打印计算书" (or
// Ctrl+P) prints it, as text alone; "将 hr 用于各页"
// writes the hr found into every page's box for it. The neighbours' lengths take input only
// where some neighbours are chosen, the neighbours' list only while no parts are given. The
// layout is ui/strike_count_page.json.

#include <array>
#include <optional>

#include "calc/strike_count.h"
#include "platform/combo_box.h"
#include "platform/memo.h"
#include "ui/form_page.h"

class StrikeCountPage : public FormPage {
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
    TButton *CalculateButton;
    TButton *CopyBookButton;
    TButton *PrintBookButton;
    TButton *UseRadiusButton;
    TEdit *GroundDensityEdit; // Ng
    TEdit *AreaEdit;          // Ae
    TEdit *StrikesEdit;       // N
    TEdit *ClassEdit;
    TEdit *RadiusEdit; // hr
    TLabel *NoteLabel;

    // The boxes of one number in the order of strike_count::Input.
    std::array<TEdit *, strike_count::kNumberCount> InputEdits() const;

    void CalculateClick(TObject *Sender);
    void SurroundingsChange(TObject *Sender);
    void CopyBookClick(TObject *Sender);
    void PrintBookClick(TObject *Sender);
    void UseRadiusClick(TObject *Sender);

    bool PrintBookKey() override;

  private:
    // The inputs' result, shown; or nothing, with the error box shown.
    std::optional<strike_count::Result> calculate();
    void show(const strike_count::Result &result);
    // The neighbours' list and lengths enabled as far as they are used.
    void enableNeighbours(bool parts);

    // The hr of the last result shown, while it has one.
    std::optional<int> radius_;
};
