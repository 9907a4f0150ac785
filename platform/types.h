#pragma once

// Plain values shared by the platform API and every window-system backend: colours,
// fonts, pens and brushes, a form's border, the kinds of message box, and what can go
// wrong with a file the user chose in a file dialog.

#include <cstdint>
#include <string>

// 0x00BBGGRR for a fixed colour; clSystemColor | index for a colour of the system's palette,
// resolved by the backend only when it is used.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;

// The system's palette: the low byte is the index Windows' GetSysColor takes (COLOR_…).
inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;

// The colour as 0x00BBGGRR, a colour of the system's palette taken as a classic light
// Windows has it. The layout's own colours (maroon and green captions, blue results, a
// lime caption) were chosen against these, so the backends whose desktop or browser may
// be dark keep them whatever its theme: a dark window and field colour would leave those
// captions unreadable. Win32 asks Windows instead.
constexpr TColor ColorToRGB(TColor color) {
    if (!(color & clSystemColor))
        return color & 0xFFFFFFu;
    switch (clSystemColor | (color & 0xFFu)) {
    case clWindow:
    case clHighlightText:
    case clBtnHighlight:
        return 0xFFFFFF;
    case clHighlight:
        return 0xD77800;
    case clBtnFace:
        return 0xF0F0F0;
    case clBtnShadow:
        return 0xA0A0A0;
    case clGrayText:
        return 0x6D6D6D;
    case cl3DDkShadow:
        return 0x696969;
    case cl3DLight:
        return 0xE3E3E3;
    case clInfoBk:
        return 0xE1FFFF;
    case clHotLight:
        return 0xCC6600;
    default: // the texts: clWindowText, the buttons' and the tooltips' text …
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

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum class TFormBorderStyle { bsSizeable, bsSingle };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

enum class TMsgDlgType { mtCustom, mtError };

// What became of a file the user chose in a file dialog (platform/file_dialogs.h).
enum class TFileFault {
    None,        // written, or read whole
    TooLarge,    // larger than the dialog may read: nothing of it read
    CannotRead,  // the system could not open or read it
    CannotWrite, // the system could not write it; the file as it was before is unchanged
};

// An entry of a drop-down list (platform/combo_box.h): the short form that the closed box
// shows, and the whole text that the open list shows, wrapped within it. An entry given as
// one text has it as both.
struct TComboItem {
    std::string Short;
    std::string Whole;

    bool operator==(const TComboItem &) const = default;
};
