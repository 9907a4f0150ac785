// A picture with a raster of cells, and the pointer on images, in the browser, for
// picture_test.mjs. The window has two pages. The first holds the sketch, 600 × 200
// picture pixels: a grey box over all of it, a raster of 3 × 2 cells over the box
// (10, 10)–(101, 70), cells not a whole number of pixels wide, its palette a fixed colour, a
// system colour and another fixed colour, and a yellow box with a black outline drawn over
// the raster's bottom right cell; and the box "Where", into which each pointer going down on
// an image writes the count of such events so far, the image, the button and the point, as
// "3 sketch 0 25 47". The second page, not shown at first, holds a small image, "later",
// whose pointer listener waits for the page to be made; its right button brings a message
// box first, and writes only once the box is closed.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"

class PicturePage : public TForm {
  public:
    explicit PicturePage(TComponent *owner) : TForm(owner) {
        SetCaption("Cells");
        SetClientSize(640, 400);
        auto *pages = new TPageControl(this, *this);
        pages->SetBounds(0, 0, 640, 400);
        auto *first = new TTabSheet(this, *pages);
        first->SetCaption("Sketch");
        auto *second = new TTabSheet(this, *pages);
        second->SetCaption("Later");

        where_ = new TEdit(this, *first);
        where_->SetBounds(10, 220, 300, 24);
        where_->SetAccessibleName("Where");
        where_->SetReadOnly(true);

        auto *sketch = new TImage(this, *first);
        sketch->SetBounds(10, 10, 600, 200);
        sketch->SetAccessibleName("Sketch");
        TCanvas &canvas = sketch->Canvas();
        canvas.BeginUpdate();
        canvas.Pen.Color = 0xC0C0C0;
        canvas.Brush.Color = 0xC0C0C0;
        canvas.Rectangle(0, 0, 600, 200);
        canvas.StretchCells(10, 10, 101, 70, 3, 2, {0x0000FF, clHighlight, 0xFF0000},
                            {0, 1, 2, 2, 1, 0});
        canvas.Pen.Color = clBlack;
        canvas.Brush.Color = 0x00FFFF;
        canvas.Rectangle(80, 50, 120, 90);
        canvas.EndUpdate();
        sketch->OnMouseDown = [this](TObject *, TMouseButton button, int x, int y) {
            report("sketch", button, x, y);
        };

        auto *later = new TImage(this, *second);
        later->SetBounds(10, 10, 100, 60);
        later->SetAccessibleName("Later");
        later->Canvas().Rectangle(0, 0, 100, 60);
        later->OnMouseDown = [this](TObject *, TMouseButton button, int x, int y) {
            if (button == mbRight)
                ShowMessage("Later", [this, button, x, y] { report("later", button, x, y); });
            else
                report("later", button, x, y);
        };
    }

  private:
    void report(const char *image, TMouseButton button, int x, int y) {
        ++events_;
        where_->SetText(std::to_string(events_) + " " + image + " " + std::to_string(button) +
                        " " + std::to_string(x) + " " + std::to_string(y));
    }

    TEdit *where_;
    int events_ = 0;
};

int main() {
    try {
        Application->Initialize();
        Application->SetTitle("Cells");
        PicturePage *form = nullptr;
        Application->CreateForm(form);
        Application->Run();
    } catch (const Exception &e) {
        Application->ShowException(e);
    }
    return 0;
}
