#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/backend.h"

TCanvas::TCanvas(backend::CanvasPeer &surface)
    : show_([&surface](const display::List &picture) { surface.SetPicture(picture); }) {}


void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    add(display::Box{display::Box::Ellipse, x1, y1, x2, y2, Pen, Brush});
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    add(display::Box{display::Box::Rectangle, x1, y1, x2, y2, Pen, Brush});
}

void TCanvas::Line(TPointF from, TPointF to) {
    Polyline({from, to});
}

void TCanvas::Polyline(const std::vector<TPointF> &points) {
    if (points.size() < 2)
        return;
    const int width = std::max(1, Pen.Width);
    if (Pen.Style != psDash) {
        add(display::Line{points, Pen.Color, width});
        return;
    }
    BeginUpdate();
    for (auto &piece : DashPieces(points, width))
        add(display::Line{std::move(piece), Pen.Color, width});
    EndUpdate();
}

void TCanvas::Arc(TPointF centre, double radius, double startDegrees, double sweepDegrees) {
    Polyline(ArcPoints(centre, radius, startDegrees, sweepDegrees));
}

void TCanvas::Polygon(const std::vector<TPointF> &points) {
    if (points.size() >= 3)
        add(display::Fill{points, Brush.Color});
}

void TCanvas::TextOut(TPointF at, const std::string &text, display::Text::Align align,
                      display::Text::Baseline baseline) {
    if (!text.empty())
        add(display::Text{align, baseline, at, text, Font});
}

void TCanvas::StretchCells(int x1, int y1, int x2, int y2, int columns, int rows,
                           std::vector<TColor> palette, std::vector<std::uint8_t> cells) {
    if (x2 <= x1 || y2 <= y1 || columns < 1 || rows < 1 || palette.empty() ||
        palette.size() > 256 ||
        cells.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return;
    const std::uint8_t largest = *std::max_element(cells.begin(), cells.end());
    if (largest >= palette.size())
        return;
    add(display::Cells{x1, y1, x2, y2, columns, rows, std::move(palette), std::move(cells)});
}

void TCanvas::Clear() {
    picture_.clear();
    show();
}

void TCanvas::EndUpdate() {
    if (updating_ > 0 && --updating_ == 0)
        show();
}

void TCanvas::add(display::Command command) {
    picture_.push_back(std::move(command));
    show();
}

void TCanvas::show() {
    if (updating_ > 0 || picture_ == shown_)
        return;
    shown_ = picture_;
    show_(shown_);
}

std::vector<TPointF> ArcPoints(TPointF centre, double radius, double startDegrees,
                               double sweepDegrees) {
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(startDegrees) ||
        !std::isfinite(sweepDegrees))
        return {};
    sweepDegrees = std::clamp(sweepDegrees, -360.0, 360.0);
    const double start = startDegrees * std::numbers::pi / 180;
    const double sweep = sweepDegrees * std::numbers::pi / 180;
    constexpr double kLongestChord = 2;
    constexpr int kMostSegments = 4096;
    const int segments =
        static_cast<int>(std::clamp(std::ceil(std::abs(sweep) * radius / kLongestChord), 1.0,
                                    static_cast<double>(kMostSegments)));
    std::vector<TPointF> points;
    points.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const double angle = start + sweep * i / segments;
        // y grows downward on the picture, so anticlockwise on screen is -sin.
        points.push_back({centre.X + radius * std::cos(angle), centre.Y - radius * std::sin(angle)});
    }
    return points;
}

std::vector<std::vector<TPointF>> DashPieces(const std::vector<TPointF> &points, int penWidth) {
    const double on = display::kDashOn * std::max(1, penWidth);
    const double off = display::kDashOff * std::max(1, penWidth);
    std::vector<std::vector<TPointF>> pieces;
    std::vector<TPointF> piece;
    bool drawing = true;
    double left = on; // of the current dash or gap
    for (std::size_t i = 1; i < points.size(); ++i) {
        TPointF from = points[i - 1];
        const TPointF to = points[i];
        double length = std::hypot(to.X - from.X, to.Y - from.Y);
        if (!std::isfinite(length))
            return {};
        if (drawing && piece.empty())
            piece.push_back(from);
        while (length >= left) {
            const double t = left / length;
            from = {from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t};
            length -= left;
            if (drawing) {
                piece.push_back(from);
                pieces.push_back(std::move(piece));
                piece.clear();
            } else {
                piece.push_back(from);
            }
            drawing = !drawing;
            left = drawing ? on : off;
        }
        left -= length;
        if (drawing)
            piece.push_back(to);
    }
    if (piece.size() >= 2)
        pieces.push_back(std::move(piece));
    return pieces;
}
