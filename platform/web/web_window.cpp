#include "platform/web/web_window.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/web/web_program_font.h"

// The page's side of the elements (js/controls.js).
extern "C" {
int lrc_make_element(const char *tag, const char *kind, int parent);
void lrc_destroy_element(int handle);
void lrc_place_element(int handle, int left, int top, int width, int height);
void lrc_set_element_font(int handle, const char *family, int pixels, int bold, int italic,
                          int underline, int strikeOut, const char *color);
void lrc_set_element_label(int handle, const char *name);
void lrc_set_element_enabled(int handle, int enabled);
}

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

ElementPeer::ElementPeer(const char *tag, const char *kind, const backend::ControlPeer *parent)
    : parent_(parent ? &dynamic_cast<const ElementPeer &>(*parent) : nullptr),
      element_(MakeElement(tag, kind, parent ? ClientElementOf(*parent) : 0)) {}

int ElementPeer::MakeElement(const char *tag, const char *kind, int parent) {
    return lrc_make_element(tag, kind, parent);
}

void ElementPeer::ApplyFont(const TFont &font) {
    if (!ownFont_ && parent_ && parent_->font_ == font) {
        font_ = font;
        return;
    }
    font_ = font;
    ownFont_ = true;
    SetElementFont(element_, font);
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
