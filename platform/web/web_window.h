#pragma once

// The web backend's base peer: each control is one element of the page, which the
// JavaScript side (js/controls.js) keeps in a table under a small number, its handle, and
// removes from the page when the peer goes. The element is made with the peer, from the
// control's whole state, in its parent's element: the layer makes a page's peers only once
// the page is first shown. The conversions from the layer's colours and fonts to CSS.

#include <string>

#include "platform/backend.h"

namespace web_backend {

// A colour of the layout as CSS: a system colour as a classic light Windows has it.
std::string CssColor(TColor color);

// The element's handle of any peer of this backend.
int ElementOf(const backend::ControlPeer &peer);

// Takes a string of length bytes that the page's JavaScript allocated for us, and frees
// it. The length, not a NUL, ends it: a NUL typed into a box stays in the text.
std::string TakeString(char *utf8, int length);

class ElementPeer {
  public:
    virtual ~ElementPeer() = default;
    int Element() const { return element_; }
    // The element that children are placed in.
    virtual int ClientElement() const { return element_; }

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
    ~Peer() override { DestroyElement(Element()); }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    void SetBounds(int left, int top, int width, int height) override {
        PlaceElement(Element(), left, top, width, height);
    }
    void SetFont(const TFont &font) override { ApplyFont(font); }
    bool TakesTabFocus() const override { return false; }
    void SetAccessibleName(const std::string &name) override { SetElementLabel(Element(), name); }
    void SetEnabled(bool enabled) override { SetElementEnabled(Element(), enabled); }

  protected:
    // Gives the element just made the state every control has.
    void Made(const backend::ControlState &state) {
        SetBounds(state.left, state.top, state.width, state.height);
        SetFont(state.font);
        if (!state.accessibleName.empty())
            SetAccessibleName(state.accessibleName);
        if (!state.enabled)
            SetEnabled(false);
    }
};

} // namespace web_backend
