#pragma once

// Colours, fonts and the drawing canvas.

#include <cstdint>
#include <functional>
#include <string>

class QColor;
class QFont;
class QImage;

// 0x00BBGGRR for a fixed colour; 0x80000000 | index for a colour of the system's palette,
// resolved only when it is used.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clBtnFace = 0x8000000F;

QColor ColorToQColor(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TFont {
    std::string Name = "MS Sans Serif";
    // Negative: the height of the characters in pixels, without the line's leading.
    int Height = -11;
    TFontStyles Style = 0;
    TColor Color = clWindowText;

    bool operator==(const TFont &) const = default;
};

QFont FontToQFont(const TFont &font);

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
};

// Draws on a bitmap owned by someone else, like a device context. Boxes are left, top,
// right, bottom with right and bottom exclusive; shapes are outlined with Pen and filled
// with Brush, without antialiasing.
class TCanvas {
  public:
    TCanvas(QImage &surface, std::function<void()> changed);

    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);

    TPen Pen;
    TBrush Brush;

  private:
    template <typename Draw> void paint(Draw draw);

    QImage &surface_;
    std::function<void()> changed_;
};
