#pragma once

// The peers of the Qt backend: each wraps one widget that it owns until the widget's
// parent takes it.

#include <memory>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/backend.h"

namespace qt_backend {

// Gives access to the widget behind any of this backend's peers.
class WidgetPeer {
  public:
    virtual ~WidgetPeer() = default;
    virtual QWidget *widget() const = 0;
    // The widget that children are placed in.
    virtual QWidget *clientWidget() const { return widget(); }
};

QWidget *widgetOf(const backend::ControlPeer &peer);

// Paints the image's picture, if it has one, at its top-left corner.
class ImageWidget : public QWidget {
  public:
    const QImage *picture = nullptr;

  protected:
    void paintEvent(QPaintEvent *) override;
};

const QImage *pictureOf(const backend::ControlPeer &imagePeer);

} // namespace qt_backend
