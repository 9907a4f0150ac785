#include "platform/qt/qt_picture.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRawFont>

#include <algorithm>
#include <variant>
#include <vector>

#include "platform/overloaded.h"
#include "platform/qt/qt_window.h"

namespace qt_backend {

namespace {

constexpr qreal kPrintedRasterDpi = 300;

// In the picture's own pixels: a box's edges on whole pixels, an outline of a whole
// number of pixels (one logical pixel, rounded), inside the box. Right and bottom are
// exclusive. At 1.5 times, a one-pixel outline is then 2 pixels all round instead of
// alternately 1 and 2.
void paintBox(QPainter &painter, const display::Box &box, qreal ratio) {
    const auto device = [ratio](int length) { return qRound(length * ratio); };
    const int width = std::max(1, qRound(box.pen.Width * ratio));
    const QRectF outline(device(box.x1) + width / 2.0, device(box.y1) + width / 2.0,
                         device(box.x2) - device(box.x1) - width,
                         device(box.y2) - device(box.y1) - width);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(ColorToQColor(box.pen.Color));
    pen.setWidth(width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(ColorToQColor(box.brush.Color));
    if (box.kind == display::Box::Ellipse)
        painter.drawEllipse(outline);
    else
        painter.drawRect(outline);
}

QPolygonF devicePolygon(const std::vector<TPointF> &points, qreal ratio) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPointF &point : points)
        polygon.append(QPointF(point.X * ratio, point.Y * ratio));
    return polygon;
}

// On a printer, each character as the glyph the font's character map gives it, unshaped,
// as the layer measures it (platform/text_metrics.h). Shaped, the font's Latin runs take
// other forms of the digits, which no character maps to: a PDF's reader could not copy
// them, nor find them. Nothing the program writes needs shaping.
void paintTextAsCharacters(QPainter &painter, const QFont &font, const QString &string,
                           display::Text::Align align, QPointF baseline) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(string);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal pen = 0;
    for (const QPointF &advance : advances) {
        positions.append(QPointF(pen, 0));
        pen += advance.x();
    }
    if (align == display::Text::Center)
        baseline.rx() -= pen / 2;
    else if (align == display::Text::Right)
        baseline.rx() -= pen;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(baseline, run);
}

void paintText(QPainter &painter, const display::Text &text, qreal ratio) {
    QFont font = FontToQFont(text.font);
    font.setPixelSize(std::max(1, qRound(font.pixelSize() * ratio)));
    painter.setFont(font);
    painter.setPen(ColorToQColor(text.font.Color));
    const QString string = toQ(text.text);
    const QFontMetricsF metrics(font, painter.device());
    qreal x = text.at.X * ratio;
    const qreal advance = metrics.horizontalAdvance(string);
    if (text.align == display::Text::Center)
        x -= advance / 2;
    else if (text.align == display::Text::Right)
        x -= advance;
    qreal baseline = text.at.Y * ratio;
    if (text.baseline == display::Text::Top)
        baseline += metrics.ascent();
    else if (text.baseline == display::Text::Middle)
        baseline += (metrics.ascent() - metrics.descent()) / 2;
    if (painter.device() && painter.device()->devType() == QInternal::Printer) {
        paintTextAsCharacters(painter, font, string, text.align, QPointF(text.at.X * ratio, baseline));
        return;
    }
    painter.drawText(QPointF(x, baseline), string);
}

// The cells as an indexed image, one pixel a cell, stretched over the box's device pixels
// without smoothing. The image refers to the command's own cells, which outlive it.
void paintCells(QPainter &painter, const display::Cells &cells, qreal ratio) {
    const auto device = [ratio](int length) { return qRound(length * ratio); };
    const QImage raster(cells.cells.data(), cells.columns, cells.rows, cells.columns,
                        QImage::Format_Indexed8);
    QImage coloured = raster;
    QList<QRgb> table;
    table.reserve(static_cast<qsizetype>(cells.palette.size()));
    for (const TColor colour : cells.palette)
        table.append(ColorToQColor(colour).rgb());
    coloured.setColorTable(table);
    const QRect box(QPoint(device(cells.x1), device(cells.y1)),
                    QPoint(device(cells.x2) - 1, device(cells.y2) - 1));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Into a PDF, a raster goes without JPEG's blur at the cells' edges.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // A PDF viewer smooths an image it enlarges by less than a few times, whatever the
    // file asks: printed, the raster goes at 300 dpi, its cells blocks of whole pixels, so
    // that their edges stay sharp wherever the page is shown.
    const QPaintDevice *target = painter.device();
    if (target && target->devType() == QInternal::Printer && target->logicalDpiX() > 0 &&
        cells.columns > 0 && cells.rows > 0 && !box.isEmpty()) {
        const qreal toPrint = kPrintedRasterDpi / target->logicalDpiX();
        const int across = std::max(1, qRound(box.width() * toPrint / cells.columns));
        const int down = std::max(1, qRound(box.height() * toPrint / cells.rows));
        if (across > 1 || down > 1) {
            painter.drawImage(box, coloured.scaled(cells.columns * across, cells.rows * down,
                                                   Qt::IgnoreAspectRatio, Qt::FastTransformation));
            return;
        }
    }
    painter.drawImage(box, coloured);
}

} // namespace

void PaintPicture(QPainter &painter, const display::List &picture, qreal ratio) {
    for (const display::Command &command : picture) {
        painter.save();
        std::visit(Overloaded{
                       [&](const display::Box &box) { paintBox(painter, box, ratio); },
                       [&](const display::Line &line) {
                           painter.setRenderHint(QPainter::Antialiasing);
                           QPen pen(ColorToQColor(line.color));
                           pen.setWidthF(std::max(1, qRound(line.width * ratio)));
                           pen.setCapStyle(Qt::RoundCap);
                           pen.setJoinStyle(Qt::RoundJoin);
                           painter.setPen(pen);
                           painter.drawPolyline(devicePolygon(line.points, ratio));
                       },
                       [&](const display::Fill &fill) {
                           painter.setRenderHint(QPainter::Antialiasing);
                           painter.setPen(Qt::NoPen);
                           painter.setBrush(ColorToQColor(fill.color));
                           painter.drawPolygon(devicePolygon(fill.points, ratio));
                       },
                       [&](const display::Text &text) {
                           painter.setRenderHint(QPainter::TextAntialiasing);
                           paintText(painter, text, ratio);
                       },
                       [&](const display::Cells &cells) { paintCells(painter, cells, ratio); },
                   },
                   command);
        painter.restore();
    }
}

QImage RenderPicture(const display::List &picture, QSize size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintPicture(painter, picture, ratio);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace qt_backend
