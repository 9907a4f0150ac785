#pragma once

// A page of the window after the first: a class of its own, built from its sheet in the
// layout. It binds the controls of that sheet by name and owns their handlers; it looks
// for nothing outside its sheet, so that a page's names and code change together and no
// page reaches into another's by accident. The window (ui/main_form.h) makes each page from
// one table row: the sheet's name and the page's class.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/controls.h"
#include "platform/form_loader.h"

class FormPage {
  public:
    explicit FormPage(TTabSheet &sheet) : Sheet(sheet) {}
    virtual ~FormPage() = default;
    FormPage(const FormPage &) = delete;
    FormPage &operator=(const FormPage &) = delete;

    TTabSheet &Sheet;

    // A page with a box for the rolling-sphere radius takes the one another page found;
    // metres is whole, as the first page's box takes it. Other pages ignore it.
    virtual void UseSphereRadius(int metres) { (void)metres; }

    // Set by the window: gives a radius to the first page and every page that takes one.
    std::function<void(int metres)> ShareSphereRadius;

  protected:
    // The control of this name on the page's sheet, which must be of class T; the layout's
    // fault (EFormError) otherwise.
    template <typename T> T *Control(std::string_view name) const {
        return FindChildAs<T>(Sheet, name);
    }
};

// One row of the window's table of pages.
struct PageRow {
    std::string_view sheet;
    std::unique_ptr<FormPage> (*make)(TTabSheet &sheet);
};

template <typename Page> std::unique_ptr<FormPage> MakePage(TTabSheet &sheet) {
    return std::make_unique<Page>(sheet);
}
