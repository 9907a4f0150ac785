#pragma once

// The page that finds the building's protection class from its expected lightning strikes
// a year, and the rolling-sphere radius that follows from it.
//
// Data flow: the four boxes' texts -> strike_count::ParseInputs, with k and the building's
// use from the two lists -> either the error box naming the box at fault, or
// strike_count::Calculate -> Ng, Ae, N, the class and hr in the result boxes; "复制计算书"
// does the same, then puts the calculation book on the clipboard; "将 hr 用于各页" writes the
// hr found into every page's box for it. The layout is ui/strike_count_page.json.

#include <array>
#include <optional>

#include "calc/strike_count.h"
#include "platform/combo_box.h"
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
    TButton *CalculateButton;
    TButton *CopyBookButton;
    TButton *UseRadiusButton;
    TEdit *GroundDensityEdit; // Ng
    TEdit *AreaEdit;          // Ae
    TEdit *StrikesEdit;       // N
    TEdit *ClassEdit;
    TEdit *RadiusEdit; // hr
    TLabel *NoteLabel;

    // The input boxes in the order of strike_count::Input.
    std::array<TEdit *, strike_count::kInputCount> InputEdits() const;

    void CalculateClick(TObject *Sender);
    void CopyBookClick(TObject *Sender);
    void UseRadiusClick(TObject *Sender);

  private:
    // The inputs' result, shown; or nothing, with the error box shown.
    std::optional<strike_count::Result> calculate();
    void show(const strike_count::Result &result);

    // The hr of the last result shown, while it has one.
    std::optional<int> radius_;
};
