#pragma once

// The Qt objects behind the platform's controls, and the conversions of the platform's
// colours and fonts, for code that knows it runs on the Qt backend (its tests).

#include <QColor>
#include <QFont>
#include <QPalette>

#include "platform/types.h"

#include <QTabWidget>

#include "platform/qt/qt_peers.h"

// The layout's colours; its system colours (clBtnFace …) as a classic light Windows has them.
QColor ColorToQColor(TColor color);
// Every role of every widget from those system colours, so that the window and its boxes
// look the same on a light or a dark desktop.
QPalette LayoutPalette();
QFont FontToQFont(const TFont &font);

// Templates over the control's type, so that the backend needs none of the layer's
// headers: any control of the layer has Peer().
template <typename Control> QWidget *QtWidget(const Control &control) {
    return qt_backend::widgetOf(control.Peer());
}
template <typename PageControl> QTabWidget *QtTabs(const PageControl &pages) {
    return static_cast<QTabWidget *>(QtWidget(pages));
}
// Null until something has been drawn.
template <typename Image> const QImage *QtPicture(const Image &image) {
    return qt_backend::pictureOf(image.Peer());
}
