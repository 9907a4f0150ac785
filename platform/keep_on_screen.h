#pragma once

// Where a window goes so that the screen shows all of it: a window placed by the layout, at
// a scale the layout was not made for, may reach past the edge of a small screen. A backend
// may include this header.

#include <algorithm>

// A rectangle of the screen in pixels; right and bottom are exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TRect &) const = default;
};

// The window's frame moved, unchanged in size, just enough to lie within the work area (the
// screen less its task bars and panels), or left where it is if it does. A frame larger
// than the work area has its top-left corner at the work area's, so that the title bar and
// the window's first controls show.
constexpr TRect KeepOnScreen(const TRect &frame, const TRect &workArea) {
    const int dx = std::max(workArea.Left - frame.Left, std::min(0, workArea.Right - frame.Right));
    const int dy = std::max(workArea.Top - frame.Top, std::min(0, workArea.Bottom - frame.Bottom));
    return {frame.Left + dx, frame.Top + dy, frame.Right + dx, frame.Bottom + dy};
}
