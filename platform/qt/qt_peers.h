#pragma once

// The peers of the Qt backend: each wraps one widget that it owns until the widget's
// parent takes it.

#include <memory>
#include <vector>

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

// Shows the image's picture, if it has one, at its top-left corner. The picture is kept at
// the widget's device-pixel ratio: the shapes drawn on it are kept too, and drawn again
// when the window moves to a screen of another scale, so the sketch stays crisp.
class ImageWidget : public QWidget {
  public:
    struct Shape {
        enum Kind { Ellipse, Rectangle } kind;
        int x1, y1, x2, y2;
        TPen pen;
        TBrush brush;
    };

    // Makes the picture, white, on first use.
    void MakePicture();
    void Draw(const Shape &shape);
    // Null until MakePicture; at the current device-pixel ratio.
    const QImage *Picture();

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    void renderAtCurrentRatio();
    void paint(const Shape &shape);

    std::unique_ptr<QImage> picture_;
    std::vector<Shape> shapes_;
};

const QImage *pictureOf(const backend::ControlPeer &imagePeer);

} // namespace qt_backend
