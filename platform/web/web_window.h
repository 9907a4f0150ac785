#pragma once

// The web backend's base peer: each control is one element of the page, which the
// JavaScript side keeps in a table under a small number, its handle, and removes from the
// page when the peer goes. The conversions from the layer's colours and fonts to CSS.
//
// A page that is not shown yet has its elements made only when it is first shown: the
// window opens with the elements it shows, and the others' work (made, placed, given their
// texts) waits in its page's queue, in order. Such an element has its handle from the
// start, so that whatever refers to it (a label, the Tab sequence) can; what the program
// reads back before then (a box's text, a list's choice) is what it last gave.

#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace web_backend {

// A colour of the layout as CSS: a system colour as a classic light Windows has it.
std::string CssColor(TColor color);

// The element's handle of any peer of this backend.
int ElementOf(const backend::ControlPeer &peer);

// Takes a string of length bytes that the page's JavaScript allocated for us, and frees
// it. The length, not a NUL, ends it: a NUL typed into a box stays in the text.
std::string TakeString(char *utf8, int length);

// The work on a page's elements that waits until the page is first shown.
class PageWork {
  public:
    bool Waiting() const { return waiting_; }
    void Add(std::function<void()> work) { work_.push_back(std::move(work)); }
    // Does the work kept so far, in order; from then on nothing waits.
    void Release();

  private:
    bool waiting_ = true;
    std::vector<std::function<void()>> work_;
};

class ElementPeer {
  public:
    virtual ~ElementPeer() = default;
    int Element() const { return element_; }
    // The element that children are placed in.
    virtual int ClientElement() const { return element_; }

    // Whether the element is on the page yet (or outside it with the window, before the
    // window is shown): false while its page waits to be first shown.
    bool Made() const { return !waitsFor_ || !waitsFor_->Waiting(); }
    // Runs work on the element's handles now, or once the element is made. The work keeps
    // handles and values, never the peer, which may be gone by then.
    void WhenMade(std::function<void()> work) const;

    // The page whose first showing this peer's children wait for; none once it is shown.
    virtual PageWork *WorkForChildren() const { return Made() ? nullptr : waitsFor_; }

  protected:
    // A form, made without a parent, is made at once.
    ElementPeer(const char *tag, const char *kind, const backend::ControlPeer *parent);

    // Another element of the peer's, made with it, as the last child of parent (or of none
    // for 0); its CSS class "lrc-<kind>" gives its kind's look.
    int MakeElement(const char *tag, const char *kind, int parent = 0);

    // Gives the element the font, unless it shows its parent's font already: an element
    // that has none of its own inherits its parent's through CSS (style.css), which
    // spares most elements a style of their own.
    void ApplyFont(const TFont &font);

  private:
    const ElementPeer *parent_;
    PageWork *waitsFor_;
    int element_;
    TFont font_;
    bool ownFont_ = false;
};

// The element that the peer's children are made in.
int ClientElementOf(const backend::ControlPeer &peer);

// The element operations behind Peer, by handle.
void DestroyElement(int element);
void PlaceElement(int element, int left, int top, int width, int height);
void SetElementFont(int element, const TFont &font);
void SetElementLabel(int element, const std::string &name);
void SetElementEnabled(int element, bool enabled);

// What every peer does with its element. Interface is the peer class of backend.h that
// the control's kind needs.
template <typename Interface> class Peer : public Interface, public ElementPeer {
  public:
    // Made in parent's element; a form, made without one, joins the page when shown.
    Peer(const char *tag, const char *kind, const backend::ControlPeer *parent)
        : ElementPeer(tag, kind, parent) {}
    ~Peer() override {
        WhenMade([element = Element()] { DestroyElement(element); });
    }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    // Until the form is shown its elements are outside the page: nothing to do before.
    void Show() override {}
    void SetBounds(int left, int top, int width, int height) override {
        WhenMade([=, element = Element()] { PlaceElement(element, left, top, width, height); });
    }
    void SetFont(const TFont &font) override { ApplyFont(font); }
    bool TakesTabFocus() const override { return false; }
    void SetAccessibleName(const std::string &name) override {
        WhenMade([name, element = Element()] { SetElementLabel(element, name); });
    }
    void SetEnabled(bool enabled) override {
        WhenMade([enabled, element = Element()] { SetElementEnabled(element, enabled); });
    }
};

} // namespace web_backend
