#pragma once

// An image's picture on the page: a canvas that draws the layer's display list at the
// screen's own resolution. The list crosses into the page whole, in one call, as a flat
// array of numbers and one buffer of texts; the page keeps only the latest and draws it
// again by itself when the device pixel ratio changes.

#include "platform/display_list.h"

namespace web_backend {

// Gives the canvas element its role and its drawing; it shows nothing (the page through
// it) until it has a picture.
void MakeCanvas(int canvas);

// Replaces the canvas's picture with the list, drawn in order over white.
void ShowPicture(int canvas, const display::List &picture);

} // namespace web_backend
