#include "ui/main_form.h"

#include <variant>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/form_loader.h"
#include "platform/overloaded.h"
#include "ui/roof_page.h"
#include "ui/strike_count_page.h"
#include "ui/two_rod_page.h"

TForm1 *Form1 = nullptr;

namespace {

// The pages after the first: the sheet the layout gives each, and its class. The sheets
// are read with the rest of the layout, so a page may reach another page's boxes; each
// backend does its native work for a sheet when it is first shown.
constexpr PageRow kPages[] = {
    {"TabSheet2", MakePage<TwoRodPage>},
    {"TabSheet4", MakePage<StrikeCountPage>},
    {"TabSheet5", MakePage<RoofPage>},
};

} // namespace

TForm1::TForm1(TComponent *Owner) : TForm(Owner) {
    ReadFormResource(*this, "TFORM1");
    PageControl1 = FindComponentAs<TPageControl>(*this, "PageControl1");
    TabSheet1 = FindComponentAs<TTabSheet>(*this, "TabSheet1");
    TabSheet2 = FindComponentAs<TTabSheet>(*this, "TabSheet2");
    Button1 = FindComponentAs<TButton>(*this, "Button1");
    Image1 = FindComponentAs<TImage>(*this, "Image1");
    GroupBox1 = FindComponentAs<TGroupBox>(*this, "GroupBox1");
    Label1 = FindComponentAs<TLabel>(*this, "Label1");
    Label2 = FindComponentAs<TLabel>(*this, "Label2");
    Label3 = FindComponentAs<TLabel>(*this, "Label3");
    Label4 = FindComponentAs<TLabel>(*this, "Label4");
    Edit4 = FindComponentAs<TEdit>(*this, "Edit4");
    Edit3 = FindComponentAs<TEdit>(*this, "Edit3");
    Edit2 = FindComponentAs<TEdit>(*this, "Edit2");
    Edit1 = FindComponentAs<TEdit>(*this, "Edit1");
    GroupBox2 = FindComponentAs<TGroupBox>(*this, "GroupBox2");
    Label5 = FindComponentAs<TLabel>(*this, "Label5");
    Edit5 = FindComponentAs<TEdit>(*this, "Edit5");
    Label6 = FindComponentAs<TLabel>(*this, "Label6");
    Edit6 = FindComponentAs<TEdit>(*this, "Edit6");
    Image1->SetAccessibleName("避雷针及其保护范围的示意图");

    Button1->OnClick = [this](TObject *sender) { Button1Click(sender); };
    for (const PageRow &row : kPages)
        Pages.push_back(row.make(*FindChildAs<TTabSheet>(*PageControl1, row.sheet)));
    // The radius the strikes page finds goes into the first page's box and every page's that
    // has one.
    Page<StrikeCountPage>().OnSphereRadiusFound = [this](int metres) {
        Edit3->SetText(IntToStr(metres));
        for (const auto &page : Pages)
            if (auto *takes = dynamic_cast<TakesSphereRadius *>(page.get()))
                takes->UseSphereRadius(metres);
    };
    OnShortCut = [this](TObject *, char key, bool &handled) {
        if (key != 'P')
            return;
        for (const auto &page : Pages)
            if (&page->Sheet == PageControl1->ActivePage())
                handled = page->PrintBookKey();
    };
}

void TForm1::Button1Click(TObject *) {
    const SingleRodOutcome outcome = calculateSingleRod(
        quantities, Edit1->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text(), FormatSettings);

    std::visit(
        Overloaded{
            [](const single_rod::Rejected &rejected) { ShowMessage(rejected.message); },
            [](const calc::Fault &fault) {
                // A text that is no integer stops the calculation with the conversion's
                // exception, which the event dispatch shows in the error box, quoting the text
                // as the user typed it; the rest is the error box's message alone.
                if (fault.box)
                    throw EConvertError(fault.message, fault.text, fault.textOffset);
                ShowErrorMessage(fault.message);
            },
            [this](const single_rod::Protected &result) {
                Edit5->SetText(result.radiusText);
                Edit6->SetText(result.areaText);
                drawResultSketch();
            },
        },
        outcome);
}

void TForm1::drawResultSketch() {
    TCanvas &canvas = Image1->Canvas();
    // Drawn anew over a clear picture, shown once: the same picture again changes nothing,
    // and costs the same however often the button is pressed.
    canvas.BeginUpdate();
    canvas.Clear();
    canvas.Ellipse(100, 250, 300, 350);
    canvas.Rectangle(200, 100, 210, 300);
    canvas.EndUpdate();
}
