#include "platform/web/web_window.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/web/web_program_font.h"

// The page's side of the elements: Module.lrcElements holds them by handle, 0 standing for
// none. Styles are set through the CSSOM, which the page's Content-Security-Policy allows,
// where style attributes in markup would be refused.

// A handle for an element to be made later; none stands under it until then.
EM_JS(int, lrc_reserve_element, (), {
    var elements = Module.lrcElements || (Module.lrcElements = [null]);
    elements.push(null);
    return elements.length - 1;
});

EM_JS(void, lrc_create_element, (int handle, const char *tag, const char *kind, int parent), {
    var elements = Module.lrcElements;
    var element = document.createElement(UTF8ToString(tag));
    element.className = 'lrc-' + UTF8ToString(kind);
    element.id = 'lrc-' + handle;
    elements[handle] = element;
    if (parent) elements[parent].appendChild(element);
});

EM_JS(void, lrc_destroy_element, (int handle), {
    var element = Module.lrcElements[handle];
    if (element) element.remove();
    Module.lrcElements[handle] = null;
});


EM_JS(void, lrc_place_element, (int handle, int left, int top, int width, int height), {
    var style = Module.lrcElements[handle].style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    // A box laid out for a sentence, not a number: a phone's column gives it a row of its
    // own (style.css, lrc-wide).
    var element = Module.lrcElements[handle];
    element.classList.toggle('lrc-wide', element.tagName === 'INPUT' && width >= 250);
});

EM_JS(void, lrc_set_element_font,
      (int handle, const char *family, int pixels, int bold, int italic, int underline,
       int strikeOut, const char *color),
      {
          var style = Module.lrcElements[handle].style;
          style.fontFamily = UTF8ToString(family);
          style.fontSize = pixels + 'px';
          style.fontWeight = bold ? '700' : '400';
          style.fontStyle = italic ? 'italic' : 'normal';
          var lines = [];
          if (underline) lines.push('underline');
          if (strikeOut) lines.push('line-through');
          style.textDecoration = lines.length ? lines.join(' ') : 'none';
          style.color = UTF8ToString(color);
      });

EM_JS(void, lrc_set_element_label, (int handle, const char *name), {
    var text = UTF8ToString(name);
    var element = Module.lrcElements[handle];
    // A drawing shows its name only while something is drawn (web_picture.cpp).
    if (element.lrcShowName) {
        element.lrcName = text;
        element.lrcShowName();
        return;
    }
    if (text) element.setAttribute('aria-label', text);
    else element.removeAttribute('aria-label');
});

// A control that the page knows as one that can be disabled (a button, a box, a list) is
// disabled: greyed, passed by Tab, deaf to clicks and keys, and unavailable to a screen
// reader. Any other element is marked so for a screen reader and greyed by the style sheet;
// an element that knows better (a page control, for its tabs) does it itself.
EM_JS(void, lrc_set_element_enabled, (int handle, int enabled), {
    var element = Module.lrcElements[handle];
    if (element.lrcSetEnabled) element.lrcSetEnabled(enabled !== 0);
    else if ('disabled' in element) element.disabled = !enabled;
    else if (enabled) element.removeAttribute('aria-disabled');
    else element.setAttribute('aria-disabled', 'true');
    element.classList.toggle('lrc-disabled', !enabled);
});

namespace web_backend {

std::string CssColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    char css[8];
    std::snprintf(css, sizeof css, "#%02x%02x%02x", unsigned(rgb & 0xFF),
                  unsigned((rgb >> 8) & 0xFF), unsigned((rgb >> 16) & 0xFF));
    return css;
}

int ElementOf(const backend::ControlPeer &peer) {
    return dynamic_cast<const ElementPeer &>(peer).Element();
}

void PageWork::Release() {
    waiting_ = false;
    // Taken first: the work may add more, which now runs at once.
    const std::vector<std::function<void()>> work = std::move(work_);
    work_.clear();
    for (const std::function<void()> &each : work)
        each();
}

ElementPeer::ElementPeer(const char *tag, const char *kind, const backend::ControlPeer *parent)
    : parent_(parent ? &dynamic_cast<const ElementPeer &>(*parent) : nullptr),
      waitsFor_(parent_ ? parent_->WorkForChildren() : nullptr),
      element_(MakeElement(tag, kind, parent ? ClientElementOf(*parent) : 0)) {}

void ElementPeer::WhenMade(std::function<void()> work) const {
    if (Made())
        work();
    else
        waitsFor_->Add(std::move(work));
}

int ElementPeer::MakeElement(const char *tag, const char *kind, int parent) {
    const int element = lrc_reserve_element();
    // The tag and the kind are the backend's own literals, there for the program's life.
    WhenMade([=] { lrc_create_element(element, tag, kind, parent); });
    return element;
}

void ElementPeer::ApplyFont(const TFont &font) {
    if (!ownFont_ && parent_ && parent_->font_ == font) {
        font_ = font;
        return;
    }
    font_ = font;
    ownFont_ = true;
    WhenMade([font, element = element_] { SetElementFont(element, font); });
}

int ClientElementOf(const backend::ControlPeer &peer) {
    return dynamic_cast<const ElementPeer &>(peer).ClientElement();
}

std::string TakeString(char *utf8, int length) {
    std::string text = utf8 ? std::string(utf8, static_cast<std::size_t>(length)) : "";
    std::free(utf8);
    return text;
}

void DestroyElement(int element) {
    lrc_destroy_element(element);
}

void PlaceElement(int element, int left, int top, int width, int height) {
    lrc_place_element(element, left, top, width, height);
}

void SetElementFont(int element, const TFont &font) {
    // A negative height is the em height in pixels, which is CSS's font size.
    const int pixels = font.Height < 0 ? -font.Height : font.Height;
    lrc_set_element_font(element, CssFontFamily(font.Name).c_str(), pixels,
                         (font.Style & fsBold) != 0, (font.Style & fsItalic) != 0,
                         (font.Style & fsUnderline) != 0, (font.Style & fsStrikeOut) != 0,
                         CssColor(font.Color).c_str());
}

void SetElementLabel(int element, const std::string &name) {
    lrc_set_element_label(element, name.c_str());
}

void SetElementEnabled(int element, bool enabled) {
    lrc_set_element_enabled(element, enabled);
}

} // namespace web_backend
