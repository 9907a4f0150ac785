#pragma once

// An image's picture in Qt: the layer's display list drawn into an image at the screen's
// own resolution, one switch over the command kinds. The image widget (qt_controls.h)
// keeps the latest list and draws it again when the window moves to a screen of another
// scale.

#include <QImage>
#include <QPainter>
#include <QSize>

#include "platform/display_list.h"

namespace qt_backend {

// The list drawn in order with the painter, its pixels at 96 dpi times ratio: on an image,
// or on a printer's page as vectors, texts as text and rasters as images.
void PaintPicture(QPainter &painter, const display::List &picture, qreal ratio);

// The list drawn in order over white into an image of size, in pixels at 96 dpi, times
// ratio; the image's device-pixel ratio is ratio, so that it is shown at size.
QImage RenderPicture(const display::List &picture, QSize size, qreal ratio);

} // namespace qt_backend
