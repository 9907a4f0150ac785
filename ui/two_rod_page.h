#pragma once

// The window's second page: two lightning rods by the rolling-sphere method.
//
// Data flow: the five input boxes' texts -> two_rod::ParseInputs -> either the error box
// naming the box at fault, or two_rod::Calculate -> the five result boxes, the note under
// them and the sketch (ui/two_rod_sketch.h); the buttons are ui/calculation_page.h's, the
// book two_rod's, printed with the sketch. The layout is ui/two_rod_page.json.

#include <array>

#include "calc/two_rod.h"
#include "ui/calculation_page.h"

class TwoRodPage : public CalculationPage<two_rod::Result>, public TakesSphereRadius {
  public:
    explicit TwoRodPage(TTabSheet &sheet);

    TEdit *SphereRadiusEdit;  // hr
    TEdit *Rod1HeightEdit;    // h1
    TEdit *Rod2HeightEdit;    // h2
    TEdit *DistanceEdit;      // D
    TEdit *SurfaceHeightEdit; // hx
    TEdit *Rod1RadiusEdit;   // rx1
    TEdit *Rod2RadiusEdit;   // rx2
    TEdit *LowestHeightEdit; // h0
    TEdit *GroundWidthEdit;  // b0
    TEdit *SurfaceWidthEdit; // bx
    TLabel *NoteLabel;
    TImage *Sketch;

    // The input boxes in the order of two_rod::Input.
    std::array<TEdit *, two_rod::kInputCount> InputEdits() const;

    void UseSphereRadius(int metres) override;

  private:
    std::variant<two_rod::Result, calc::Fault> compute() override;
    void show(const two_rod::Result &result) override;
    std::string bookText(const two_rod::Result &result) const override;
    TPrintDocument printedBook(const two_rod::Result &result) const override;
};
