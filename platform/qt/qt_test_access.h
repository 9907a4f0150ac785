#pragma once

// The Qt objects behind the layer's controls, and the backend's conversions, for the tests
// of the Qt backend; the program itself never needs them.

#include <QImage>
#include <QTabWidget>
#include <QWidget>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_print_dialog.h"
#include "platform/qt/qt_window.h"

using qt_backend::ColorToQColor;
using qt_backend::FontToQFont;
using qt_backend::LayoutPalette;
using qt_backend::PrintToPdfWithoutDialog;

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
    return static_cast<qt_backend::ImageWidget *>(QtWidget(image))->Picture();
}
