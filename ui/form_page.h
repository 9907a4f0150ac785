#pragma once

// A page of the window after the first: a class of its own, built from its sheet in the
// layout. It binds the controls of that sheet by name and owns their handlers; it looks
// for nothing outside its sheet, so that a page's names and code change together and no
// page reaches into another's by accident. The window (ui/main_form.h) makes each page from
// one table row: the sheet's name and the page's class.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/fault.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/form_loader.h"

// A page with a box for the rolling-sphere radius, which takes the one another page found
// (StrikeCountPage::OnSphereRadiusFound); metres is whole, as the first page's box takes it.
class TakesSphereRadius {
  public:
    virtual void UseSphereRadius(int metres) = 0;

  protected:
    ~TakesSphereRadius() = default;
};

class FormPage {
  public:
    explicit FormPage(TTabSheet &sheet) : Sheet(sheet) {}
    virtual ~FormPage() = default;
    FormPage(const FormPage &) = delete;
    FormPage &operator=(const FormPage &) = delete;

    TTabSheet &Sheet;

    // Ctrl+P while the page is shown: what its "打印计算书" does. False on a page without a
    // book, where the key does nothing.
    virtual bool PrintBookKey() { return false; }

  protected:
    // The control of this name on the page's sheet, which must be of class T; the layout's
    // fault (EFormError) otherwise.
    template <typename T> T *Control(std::string_view name) const {
        return FindChildAs<T>(Sheet, name);
    }

    // The texts of boxes, in their order.
    template <std::size_t N>
    static std::array<std::string, N> TextsOf(const std::array<TEdit *, N> &boxes) {
        std::array<std::string, N> texts;
        for (std::size_t i = 0; i < N; ++i)
            texts[i] = boxes[i]->Text();
        return texts;
    }
    // texts read by parse, a calculation's ParseInputs (texts and the user's settings in, its
    // inputs or the fault of the topmost box out).
    template <std::size_t N, typename Parse>
    static auto ParseTexts(const std::array<std::string, N> &texts, Parse parse) {
        std::array<std::string_view, N> views;
        for (std::size_t i = 0; i < N; ++i)
            views[i] = texts[i];
        return parse(views, FormatSettings);
    }

    // The error box for a calculation's fault, the one way every page shows one: its message,
    // the user's text it quotes shortened and isolated, as the error box does for the text an
    // integer conversion refuses.
    static void ShowFault(const calc::Fault &fault);

    // Puts a calculation book on the clipboard, and says so on the button that copied it
    // until the next result (ShowResultIsNew); the error box where the system refuses.
    static void CopyBook(TButton &button, const std::string &book);
    // A new result: the book on the clipboard, if any, is no longer this one's.
    static void ShowResultIsNew(TButton &copyButton);
};

// One row of the window's table of pages.
struct PageRow {
    std::string_view sheet;
    std::unique_ptr<FormPage> (*make)(TTabSheet &sheet);
};

template <typename Page> std::unique_ptr<FormPage> MakePage(TTabSheet &sheet) {
    return std::make_unique<Page>(sheet);
}
