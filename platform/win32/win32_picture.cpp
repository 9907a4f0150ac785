#include "platform/win32/win32_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/win32/win32_window.h"

namespace win32 {

namespace {

// Draws the commands of a display list into a device context at a dpi, keeping the last
// pen and brush it made while the next command wants the same: a dashed polyline is many
// lines in one colour and width.
class PictureDrawer {
  public:
    PictureDrawer(HDC dc, UINT dpi)
        : dc_(dc), dpi_(dpi), scale_(dpi / 96.0), previousPen_(GetCurrentObject(dc, OBJ_PEN)),
          previousBrush_(GetCurrentObject(dc, OBJ_BRUSH)) {}
    ~PictureDrawer() {
        SelectObject(dc_, previousPen_);
        SelectObject(dc_, previousBrush_);
        if (pen_)
            DeleteObject(pen_);
        if (brush_)
            DeleteObject(brush_);
    }
    PictureDrawer(const PictureDrawer &) = delete;
    PictureDrawer &operator=(const PictureDrawer &) = delete;

    void operator()(const display::Box &box) {
        // As GDI's own calls have always drawn the program's boxes: a cosmetic pen, the
        // corners scaled one by one.
        usePen({PenKey::Cosmetic, std::max(1, Scale(box.pen.Width, dpi_)),
                ResolveColor(box.pen.Color)});
        useBrush(ResolveColor(box.brush.Color));
        const int x1 = Scale(box.x1, dpi_), y1 = Scale(box.y1, dpi_);
        const int x2 = Scale(box.x2, dpi_), y2 = Scale(box.y2, dpi_);
        if (box.kind == display::Box::Ellipse)
            ::Ellipse(dc_, x1, y1, x2, y2);
        else
            ::Rectangle(dc_, x1, y1, x2, y2);
    }

    void operator()(const display::Line &line) {
        if (line.points.size() < 2)
            return;
        const int width = std::max(1, static_cast<int>(std::lround(line.width * scale_)));
        usePen({PenKey::Round, width, ResolveColor(line.color)});
        // A line's point names a pixel, as a box's corner does: scaled up, the line runs
        // through the middle of the pixels that pixel has become, over the same pixels as
        // the edge of a box drawn there.
        const double offset = (scale_ - 1) / 2;
        std::vector<POINT> points = devicePoints(line.points, offset);
        Polyline(dc_, points.data(), static_cast<int>(points.size()));
    }

    void operator()(const display::Fill &fill) {
        if (fill.points.size() < 3)
            return;
        usePen({PenKey::None, 0, 0});
        useBrush(ResolveColor(fill.color));
        std::vector<POINT> points = devicePoints(fill.points, 0);
        Polygon(dc_, points.data(), static_cast<int>(points.size()));
    }

    void operator()(const display::Text &text) {
        const std::wstring wide = Widen(text.text);
        if (wide.empty())
            return;
        const HGDIOBJ previousFont = SelectObject(dc_, FontFor(text.font, dpi_));
        UINT align = TA_NOUPDATECP;
        switch (text.align) {
        case display::Text::Left:
            align |= TA_LEFT;
            break;
        case display::Text::Center:
            align |= TA_CENTER;
            break;
        case display::Text::Right:
            align |= TA_RIGHT;
            break;
        }
        // Placed on its baseline. The top and the middle are those of the line the font
        // sets (its typographic ascent and descent), as other systems place text: Windows'
        // own ascent reaches the tallest glyph the font has, far above its digits and
        // Chinese characters.
        POINT at = devicePoint(text.at, 0);
        align |= TA_BASELINE;
        if (text.baseline != display::Text::Bottom) {
            const auto [ascent, descent] = lineMetrics();
            at.y += text.baseline == display::Text::Top ? ascent : (ascent - descent) / 2;
        }
        SetTextAlign(dc_, align);
        SetTextColor(dc_, ResolveColor(text.font.Color));
        SetBkMode(dc_, TRANSPARENT);
        ExtTextOutW(dc_, at.x, at.y, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()),
                    nullptr);
        SelectObject(dc_, previousFont);
    }

    void operator()(const display::Cells &cells) {
        const int x1 = Scale(cells.x1, dpi_), y1 = Scale(cells.y1, dpi_);
        const int x2 = Scale(cells.x2, dpi_), y2 = Scale(cells.y2, dpi_);
        if (x2 <= x1 || y2 <= y1)
            return;
        // An 8-bit top-down bitmap whose colour table is the palette, one pixel a cell.
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = cells.columns;
        info.header.biHeight = -cells.rows;
        info.header.biPlanes = 1;
        info.header.biBitCount = 8;
        info.header.biCompression = BI_RGB;
        info.header.biClrUsed = static_cast<DWORD>(cells.palette.size());
        for (std::size_t i = 0; i < cells.palette.size(); ++i) {
            const COLORREF color = ResolveColor(cells.palette[i]);
            info.colors[i] = {GetBValue(color), GetGValue(color), GetRValue(color), 0};
        }
        // Each of the bitmap's rows takes a whole number of 32-bit words.
        const auto columns = static_cast<std::size_t>(cells.columns);
        const std::size_t stride = (columns + 3) / 4 * 4;
        const std::uint8_t *bits = cells.cells.data();
        std::vector<std::uint8_t> padded;
        if (stride != columns) {
            padded.resize(stride * static_cast<std::size_t>(cells.rows));
            for (std::size_t row = 0; row < static_cast<std::size_t>(cells.rows); ++row)
                std::copy_n(cells.cells.begin() + static_cast<std::ptrdiff_t>(row * columns),
                            columns, padded.begin() + static_cast<std::ptrdiff_t>(row * stride));
            bits = padded.data();
        }
        // Each screen pixel takes the colour of the one cell it falls in: no blend where
        // two cells meet, however far the raster is stretched.
        const int previousMode = SetStretchBltMode(dc_, COLORONCOLOR);
        StretchDIBits(dc_, x1, y1, x2 - x1, y2 - y1, 0, 0, cells.columns, cells.rows, bits,
                      reinterpret_cast<const BITMAPINFO *>(&info), DIB_RGB_COLORS, SRCCOPY);
        if (previousMode)
            SetStretchBltMode(dc_, previousMode);
    }

  private:
    struct PenKey {
        enum Kind { Cosmetic, Round, None } kind;
        int width;
        COLORREF color;
        bool operator==(const PenKey &) const = default;
    };

    // The typographic ascent and descent of the font selected, in pixels, both positive;
    // Windows' own where the font has no outline.
    std::pair<int, int> lineMetrics() const {
        OUTLINETEXTMETRICW outline{};
        outline.otmSize = sizeof outline;
        if (GetOutlineTextMetricsW(dc_, sizeof outline, &outline))
            return {static_cast<int>(outline.otmAscent), -outline.otmDescent};
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        return {static_cast<int>(metrics.tmAscent), static_cast<int>(metrics.tmDescent)};
    }

    // Coordinates past this many pixels are clamped, so that no arithmetic of GDI's
    // overflows on a point far outside the picture; nothing there would show anyway.
    static constexpr double kFarthest = 1 << 20;

    POINT devicePoint(TPointF point, double offset) const {
        const auto device = [&](double value) {
            const double scaled = value * scale_ + offset;
            return static_cast<LONG>(
                std::lround(std::isfinite(scaled) ? std::clamp(scaled, -kFarthest, kFarthest) : 0));
        };
        return {device(point.X), device(point.Y)};
    }

    std::vector<POINT> devicePoints(const std::vector<TPointF> &points, double offset) const {
        std::vector<POINT> device;
        device.reserve(points.size());
        for (const TPointF &point : points)
            device.push_back(devicePoint(point, offset));
        return device;
    }

    void usePen(const PenKey &key) {
        if (penChosen_ && key == penKey_)
            return;
        HPEN pen = nullptr;
        switch (key.kind) {
        case PenKey::Cosmetic:
            pen = CreatePen(PS_SOLID, key.width, key.color);
            break;
        case PenKey::Round: {
            const LOGBRUSH brush{BS_SOLID, key.color, 0};
            pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                               static_cast<DWORD>(key.width), &brush, 0, nullptr);
            break;
        }
        case PenKey::None:
            break;
        }
        SelectObject(dc_, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
        if (pen_)
            DeleteObject(pen_);
        pen_ = pen;
        penKey_ = key;
        penChosen_ = true;
    }

    void useBrush(COLORREF color) {
        if (brush_ && color == brushColor_)
            return;
        HBRUSH brush = CreateSolidBrush(color);
        SelectObject(dc_, brush);
        if (brush_)
            DeleteObject(brush_);
        brush_ = brush;
        brushColor_ = color;
    }

    HDC dc_;
    UINT dpi_;
    double scale_;
    HGDIOBJ previousPen_, previousBrush_;
    HPEN pen_ = nullptr;
    PenKey penKey_{PenKey::None, 0, 0};
    bool penChosen_ = false;
    HBRUSH brush_ = nullptr;
    COLORREF brushColor_ = 0;
};

} // namespace

void DrawPicture(HDC dc, const display::List &picture, UINT dpi) {
    PictureDrawer drawer(dc, dpi);
    for (const display::Command &command : picture)
        std::visit(drawer, command);
}

HBITMAP RenderPicture(const display::List &picture, int width, int height, UINT dpi) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(1, Scale(width, dpi));
    info.bmiHeader.biHeight = -std::max(1, Scale(height, dpi));
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    RECT all{0, 0, info.bmiHeader.biWidth, -info.bmiHeader.biHeight};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawPicture(memory, picture, dpi);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return bitmap;
}

} // namespace win32
