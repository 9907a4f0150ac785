#pragma once

// The window's second page: two lightning rods by the rolling-sphere method.
//
// Data flow: the five input boxes' texts -> two_rod::ParseInputs -> either the error box
// naming the box at fault, or two_rod::Calculate -> the five result boxes, the note under
// them and the sketch (ui/two_rod_sketch.h); "复制计算书" does the same, then puts the
// calculation book on the clipboard, and "打印计算书" (or Ctrl+P) prints it with the sketch. The layout is ui/two_rod_page.json.

#include <array>
#include <optional>

#include "calc/two_rod.h"
#include "ui/form_page.h"

class TwoRodPage : public FormPage {
  public:
    explicit TwoRodPage(TTabSheet &sheet);

    TEdit *SphereRadiusEdit;  // hr
    TEdit *Rod1HeightEdit;    // h1
    TEdit *Rod2HeightEdit;    // h2
    TEdit *DistanceEdit;      // D
    TEdit *SurfaceHeightEdit; // hx
    TButton *CalculateButton;
    TButton *CopyBookButton;
    TButton *PrintBookButton;
    TEdit *Rod1RadiusEdit;   // rx1
    TEdit *Rod2RadiusEdit;   // rx2
    TEdit *LowestHeightEdit; // h0
    TEdit *GroundWidthEdit;  // b0
    TEdit *SurfaceWidthEdit; // bx
    TLabel *NoteLabel;
    TImage *Sketch;

    // The input boxes in the order of two_rod::Input.
    std::array<TEdit *, two_rod::kInputCount> InputEdits() const;

    void CalculateClick(TObject *Sender);
    void CopyBookClick(TObject *Sender);
    void PrintBookClick(TObject *Sender);

    void UseSphereRadius(int metres) override;
    bool PrintBookKey() override;

  private:
    // The inputs' result, shown; or nothing, with the error box shown.
    std::optional<two_rod::Result> calculate();
    void show(const two_rod::Result &result);
};
