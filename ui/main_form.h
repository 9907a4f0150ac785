#pragma once

// The calculator's one window.
//
// Data flow: the four input boxes' texts -> calculateSingleRod (calc/) -> SingleRodOutcome
// -> this window, which shows it as the two result texts and the sketch, the message box,
// or the error box. The layout (positions, fonts, texts) is the resource TFORM1
// (ui/TFORM1.json); this class binds its controls by name and handles the one button. Each
// page after the first is a class of its own (ui/form_page.h), which this window makes from
// its table of pages (main_form.cpp).

#include <memory>
#include <vector>

#include "calc/single_rod.h"
#include "platform/controls.h"
#include "ui/form_page.h"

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

    // The pages after the first, in the order of the table of pages.
    std::vector<std::unique_ptr<FormPage>> Pages;

    // The page of class P; the table makes one of each.
    template <typename P> P &Page() const {
        for (const auto &page : Pages)
            if (auto *typed = dynamic_cast<P *>(page.get()))
                return *typed;
        throw EFormError("Error reading " + Name + ": no page of the class asked for");
    }
};

extern TForm1 *Form1;
