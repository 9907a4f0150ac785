#pragma once

// The window's second page: two lightning rods by the rolling-sphere method.
//
// Data flow: the five input boxes' texts -> two_rod::ParseInputs -> either the error box
// naming the box at fault, or two_rod::Calculate -> the five result boxes, the note under
// them and the sketch (ui/two_rod_sketch.h); "复制计算书" does the same, then puts the
// calculation book on the clipboard. The layout is TabSheet2's part of TFORM1; this class
// binds those controls by name and owns the page's two handlers.

#include <optional>

#include "calc/two_rod.h"
#include "platform/controls.h"

class TwoRodPage {
  public:
    // Binds the page's controls, which form's layout made.
    explicit TwoRodPage(TForm &form);
    TwoRodPage(const TwoRodPage &) = delete;
    TwoRodPage &operator=(const TwoRodPage &) = delete;

    // The input boxes in the order of two_rod::Input.
    TEdit *Inputs[two_rod::kInputCount];
    TButton *CalculateButton;
    TButton *CopyBookButton;
    TEdit *Rod1RadiusEdit;  // rx1
    TEdit *Rod2RadiusEdit;  // rx2
    TEdit *LowestHeightEdit; // h0
    TEdit *GroundWidthEdit; // b0
    TEdit *SurfaceWidthEdit; // bx
    TLabel *NoteLabel;
    TImage *Sketch;

    void CalculateClick(TObject *Sender);
    void CopyBookClick(TObject *Sender);

  private:
    // The inputs' result, shown; or nothing, with the error box shown.
    std::optional<two_rod::Result> calculate();
    void show(const two_rod::Result &result);
};
