#include "platform/graphics.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>

QColor ColorToQColor(TColor color) {
    if (color & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (color) {
        case clWindowText:
            return palette.color(QPalette::WindowText);
        case clBtnFace:
            return palette.color(QPalette::Button);
        default:
            return palette.color(QPalette::Window);
        }
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QFont FontToQFont(const TFont &font) {
    QFont result(QString::fromStdString(font.Name));
    // A negative height is the em height in pixels, which is what Qt's pixel size is.
    result.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    return result;
}

TCanvas::TCanvas(QImage &surface, std::function<void()> changed)
    : surface_(surface), changed_(std::move(changed)) {}

template <typename Draw> void TCanvas::paint(Draw draw) {
    {
        QPainter painter(&surface_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // In logical pixels, so that on a scaled surface the outline scales with the shape.
        QPen pen(ColorToQColor(Pen.Color));
        pen.setWidthF(Pen.Width);
        painter.setPen(pen);
        painter.setBrush(ColorToQColor(Brush.Color));
        draw(painter);
    }
    if (changed_)
        changed_();
}

// The outline runs through the centres of the box's edge pixels: from x1 + 0.5 to
// x2 - 0.5, so that the right and bottom edges are exclusive and a one-pixel pen covers
// exactly the edge pixels, at any scale of the surface.
static QRectF outlineOf(int x1, int y1, int x2, int y2) {
    return QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    paint([&](QPainter &p) { p.drawEllipse(outlineOf(x1, y1, x2, y2)); });
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    paint([&](QPainter &p) { p.drawRect(outlineOf(x1, y1, x2, y2)); });
}
