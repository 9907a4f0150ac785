#pragma once

// An image's picture on Windows: the layer's display list drawn with GDI into a bitmap at
// the window's dpi, one visitor over the command kinds. At 96 dpi its boxes are pixel for
// pixel what GDI draws; at a higher dpi the list is drawn again at that scale rather than
// the bitmap stretched. The image peer (win32_controls.h) keeps the latest list and the
// bitmap, and asks for a new one when the dpi changes.

#include <windows.h>

#include "platform/display_list.h"

namespace win32 {

// Draws the list in order into dc, whose pixels are the picture's at 96 dpi scaled to dpi:
// a bitmap's, or a printer's page, or a metafile's.
void DrawPicture(HDC dc, const display::List &picture, UINT dpi);

// A bitmap of width × height pixels at 96 dpi scaled to dpi, with the list drawn in order
// over white; null where Windows made none. The caller deletes it (DeleteObject).
HBITMAP RenderPicture(const display::List &picture, int width, int height, UINT dpi);

} // namespace win32
