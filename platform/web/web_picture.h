#pragma once

// An image's picture on the page: a canvas that draws the layer's display list at the
// screen's own resolution. The list crosses into the page whole, in one call, as a flat
// array of numbers and one buffer of texts; the page keeps only the latest and draws it
// again by itself when the device pixel ratio changes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/display_list.h"

namespace web_backend {

// Gives the canvas element its role and its drawing; it shows nothing (the page through
// it) until it has a picture.
void MakeCanvas(int canvas);

// Replaces the canvas's picture with the list, drawn in order over white.
void ShowPicture(int canvas, const display::List &picture);

// Lists as they cross into the page, read there by lrcReadPicture and drawn by
// lrcDrawPicture (js/picture.js; web_picture.cpp says how they are laid out). Several lists
// may go into one: a text's place in texts is counted from the start of all of them.
struct EncodedPicture {
    std::vector<double> numbers;
    std::string texts;

    void add(std::initializer_list<double> values);
    void addColor(TColor color);
    void addPoints(const std::vector<TPointF> &points);
    void addText(const std::string &text);
    void addBytes(const std::vector<std::uint8_t> &bytes);
};
void EncodePicture(EncodedPicture &encoded, const display::List &picture);

// Puts the page's reader and painter of the lists and the printed pages' maker on Module
// (Module.lrcReadPicture, .lrcDrawPicture, .lrcPrintPart), for the print's flow
// (web_print_dialog.cpp), which calls them by name.
void DefinePictureDrawing();

} // namespace web_backend
