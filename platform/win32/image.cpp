// The image control and its canvas. The canvas keeps the shapes drawn on it and paints
// them into a bitmap of the image's size at the window's dpi: at 96 dpi the bitmap is the
// picture itself, pixel for pixel as GDI draws it; at a higher dpi the shapes are drawn
// again at that scale rather than the bitmap stretched, so the sketch stays sharp.

#include <algorithm>
#include <vector>

#include "platform/win32/window.h"

namespace win32 {
namespace {

struct Shape {
    enum Kind { Ellipse, Rectangle } kind;
    int x1, y1, x2, y2;
    TPen pen;
    TBrush brush;
};

class ImagePeer;

class CanvasPeer final : public backend::CanvasPeer {
  public:
    explicit CanvasPeer(ImagePeer &image) : image_(image) {}
    void Ellipse(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) override;
    void Rectangle(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) override;

  private:
    ImagePeer &image_;
};

class ImagePeer final : public WindowPeer<backend::ImagePeer> {
  public:
    ImagePeer() { CreateChild(kImageClass, 0); }
    ~ImagePeer() override { ReleaseBitmap(); }

    backend::CanvasPeer &Canvas() override {
        if (!canvas_) {
            pictureWidth_ = width_;
            pictureHeight_ = height_;
            canvas_ = std::make_unique<CanvasPeer>(*this);
            InvalidateRect(Handle(), nullptr, TRUE);
        }
        return *canvas_;
    }
    bool HasPicture() const override { return canvas_ != nullptr; }
    bool TakesTabFocus() const override { return false; }

    void Add(const Shape &shape) {
        // Past this many shapes the picture is kept only as drawn, and stretched should
        // the dpi change, so that memory stays bounded however often the user draws.
        constexpr size_t maxShapes = 4096;
        if (!bitmap_)
            Render(Dpi());
        if (shapes_.size() < maxShapes)
            shapes_.push_back(shape);
        else
            complete_ = false;
        if (bitmap_)
            Draw(shape);
        InvalidateRect(Handle(), nullptr, FALSE);
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Handle(), &paint);
            Paint(dc);
            EndPaint(Handle(), &paint);
            return 0;
        }
        default:
            return Window::HandleMessage(message, wParam, lParam);
        }
    }
    void ApplyFont() override {}
    void ApplyDpi() override {
        Window::ApplyDpi();
        if (complete_)
            ReleaseBitmap();
        InvalidateRect(Handle(), nullptr, TRUE);
    }

  private:
    void Paint(HDC dc) {
        RECT client;
        GetClientRect(Handle(), &client);
        if (!canvas_) {
            PaintParentBackground(Handle(), dc, client);
            return;
        }
        const UINT dpi = Dpi();
        if (!bitmap_ || (bitmapDpi_ != dpi && complete_))
            Render(dpi);
        const int width = Scale(pictureWidth_, dpi);
        const int height = Scale(pictureHeight_, dpi);
        // Unscaled at the top-left; where the image is larger, its parent shows.
        HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ previous = SelectObject(memory, bitmap_);
        if (bitmapDpi_ == dpi) {
            BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        } else {
            SetStretchBltMode(dc, HALFTONE);
            StretchBlt(dc, 0, 0, width, height, memory, 0, 0, Scale(pictureWidth_, bitmapDpi_),
                       Scale(pictureHeight_, bitmapDpi_), SRCCOPY);
        }
        SelectObject(memory, previous);
        DeleteDC(memory);
        ExcludeClipRect(dc, 0, 0, width, height);
        PaintParentBackground(Handle(), dc, client);
    }

    void Render(UINT dpi) {
        ReleaseBitmap();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = std::max(1, Scale(pictureWidth_, dpi));
        info.bmiHeader.biHeight = -std::max(1, Scale(pictureHeight_, dpi));
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bitmapDpi_ = dpi;
        if (!bitmap_)
            return;
        HDC memory = CreateCompatibleDC(nullptr);
        const HGDIOBJ previous = SelectObject(memory, bitmap_);
        RECT all{0, 0, info.bmiHeader.biWidth, -info.bmiHeader.biHeight};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(memory, previous);
        DeleteDC(memory);
        for (const Shape &shape : shapes_)
            Draw(shape);
    }

    void Draw(const Shape &shape) {
        const UINT dpi = bitmapDpi_;
        HDC memory = CreateCompatibleDC(nullptr);
        const HGDIOBJ previousBitmap = SelectObject(memory, bitmap_);
        HPEN pen = CreatePen(PS_SOLID, std::max(1, Scale(shape.pen.Width, dpi)),
                             ResolveColor(shape.pen.Color));
        HBRUSH brush = CreateSolidBrush(ResolveColor(shape.brush.Color));
        const HGDIOBJ previousPen = SelectObject(memory, pen);
        const HGDIOBJ previousBrush = SelectObject(memory, brush);
        const int x1 = Scale(shape.x1, dpi), y1 = Scale(shape.y1, dpi);
        const int x2 = Scale(shape.x2, dpi), y2 = Scale(shape.y2, dpi);
        if (shape.kind == Shape::Ellipse)
            ::Ellipse(memory, x1, y1, x2, y2);
        else
            ::Rectangle(memory, x1, y1, x2, y2);
        SelectObject(memory, previousBrush);
        SelectObject(memory, previousPen);
        SelectObject(memory, previousBitmap);
        DeleteObject(brush);
        DeleteObject(pen);
        DeleteDC(memory);
    }

    void ReleaseBitmap() {
        if (bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }

    std::unique_ptr<CanvasPeer> canvas_;
    std::vector<Shape> shapes_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    HBITMAP bitmap_ = nullptr;
    UINT bitmapDpi_ = 0;
    bool complete_ = true; // every shape drawn is in shapes_
};

void CanvasPeer::Ellipse(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) {
    image_.Add({Shape::Ellipse, x1, y1, x2, y2, pen, brush});
}

void CanvasPeer::Rectangle(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) {
    image_.Add({Shape::Rectangle, x1, y1, x2, y2, pen, brush});
}

} // namespace
} // namespace win32

namespace backend {

std::unique_ptr<ImagePeer> NewImagePeer() {
    return std::make_unique<win32::ImagePeer>();
}

} // namespace backend
