#pragma once

// Plain values shared by the platform API and every window-system backend: colours,
// fonts, pens and brushes, a form's border, and the kinds of message box.

#include <cstdint>
#include <string>

// 0x00BBGGRR for a fixed colour; 0x80000000 | index for a colour of the system's palette,
// resolved by the backend only when it is used.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clBtnFace = 0x8000000F;

// The colour as 0x00BBGGRR, a colour of the system's palette (the low byte is the index of
// Windows' GetSysColor) taken as a classic light Windows has it. The layout's own colours
// (maroon and green captions, blue results, a lime caption) were chosen against these, so
// the backends whose desktop or browser may be dark keep them whatever its theme: a dark
// window and field colour would leave those captions unreadable. Win32 asks Windows instead.
constexpr TColor ColorToRGB(TColor color) {
    if (!(color & 0x80000000u))
        return color & 0xFFFFFFu;
    switch (color & 0xFFu) {
    case 5:  // COLOR_WINDOW
    case 14: // COLOR_HIGHLIGHTTEXT
    case 20: // COLOR_BTNHIGHLIGHT
        return 0xFFFFFF;
    case 13: // COLOR_HIGHLIGHT
        return 0xD77800;
    case 15: // COLOR_BTNFACE
        return 0xF0F0F0;
    case 16: // COLOR_BTNSHADOW
        return 0xA0A0A0;
    case 17: // COLOR_GRAYTEXT
        return 0x6D6D6D;
    case 21: // COLOR_3DDKSHADOW
        return 0x696969;
    case 22: // COLOR_3DLIGHT
        return 0xE3E3E3;
    case 24: // COLOR_INFOBK
        return 0xE1FFFF;
    case 26: // COLOR_HOTLIGHT
        return 0xCC6600;
    default: // the texts: COLOR_WINDOWTEXT, COLOR_BTNTEXT, COLOR_INFOTEXT …
        return 0x000000;
    }
}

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

enum TPenStyle { psSolid, psDash };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;

    bool operator==(const TPen &) const = default;
};

struct TBrush {
    TColor Color = clWhite;

    bool operator==(const TBrush &) const = default;
};

enum class TFormBorderStyle { bsSizeable, bsSingle };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

enum class TMsgDlgType { mtCustom, mtError };
