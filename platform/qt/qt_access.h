#pragma once

// The Qt objects behind the platform's controls, and the conversions of the platform's
// colours and fonts, for code that knows it runs on the Qt backend (its tests).

#include <QColor>
#include <QFont>

#include "platform/types.h"

#include <QTabWidget>

#include "platform/qt/qt_peers.h"

QColor ColorToQColor(TColor color);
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
