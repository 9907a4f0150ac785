#pragma once

// The calculator's one window.
//
// Data flow: the four input boxes' texts -> calculateSingleRod (calc/) -> SingleRodOutcome
// -> this window, which shows it as the two result texts and the sketch, the message box,
// or the error box. The layout (positions, fonts, texts) is the resource TFORM1
// (ui/TFORM1.json); this class binds its controls by name and handles the one button. The
// second page (ui/two_rod_page.h) is a class of its own, which this window creates.

#include <cstdint>
#include <memory>

#include "calc/single_rod.h"
#include "platform/controls.h"
#include "ui/two_rod_page.h"

class TForm1 : public TForm {
  public:
    explicit TForm1(TComponent *Owner);
    std::string ClassName() const override { return "TForm1"; }

    TPageControl *PageControl1;
    TTabSheet *TabSheet1;
    TTabSheet *TabSheet2;
    TButton *Button1;
    TImage *Image1;
    TGroupBox *GroupBox1;
    TLabel *Label1;
    TLabel *Label2;
    TLabel *Label3;
    TLabel *Label4;
    TEdit *Edit4;
    TEdit *Edit3;
    TEdit *Edit2;
    TEdit *Edit1;
    TGroupBox *GroupBox2;
    TLabel *Label5;
    TEdit *Edit5;
    TLabel *Label6;
    TEdit *Edit6;

    void Button1Click(TObject *Sender);

    // The calculation's quantities, kept between clicks.
    single_rod::Quantities quantities;

    // The fixed sketch of a rod on a roof over its protected circle.
    void drawResultSketch();

    // The second page, two rods, with its own controls and handlers.
    std::unique_ptr<TwoRodPage> twoRodPage;
};

extern TForm1 *Form1;
