#pragma once

// A book as the backends' printing tests print it: a title, a heading, a paragraph with
// Latin letters, digits and full-width signs, the plan of a roof, and forty lines that
// take it onto a second page. Its texts use only characters the program's own font holds.
// The plan is a raster of 4 × 2 cells, green where protected and red where not, each cell
// 100 × 80 pixels, its two colours meeting crosswise at its middle, under a blue outline 2
// pixels wide, with a label beneath.

#include <string>
#include <utility>

#include "platform/printing.h"

namespace print_book {

inline constexpr TColor kGreen = 0x50B000, kRed = 0x2020E0; // 0x00BBGGRR
inline constexpr int kLines = 40;

inline std::string line(int n) {
    return "第 " + std::to_string(n) + " 根接闪线：高度 15 m，保护宽度 8.66 m。";
}

inline TPrintFigure plan() {
    display::Cells cells;
    cells.x1 = 40, cells.y1 = 40, cells.x2 = 440, cells.y2 = 200;
    cells.columns = 4, cells.rows = 2;
    cells.palette = {kGreen, kRed};
    cells.cells = {0, 0, 1, 1, 1, 1, 0, 0};
    display::Line outline;
    outline.points = {{40, 40}, {440, 40}, {440, 200}, {40, 200}, {40, 40}};
    outline.color = clBlue;
    outline.width = 2;
    display::Text label;
    label.align = display::Text::Center;
    label.at = {240, 210};
    label.text = "比例 10 m";
    return {{std::move(cells), std::move(outline), std::move(label)}, 480, 240};
}

inline TPrintDocument book() {
    TPrintDocument document{"屋面计算书", {}, "2027-01-03"};
    document.blocks.push_back({TPrintBlock::Title, "屋面避雷计算书", {}});
    document.blocks.push_back({TPrintBlock::Heading, "一、计算依据", {}});
    document.blocks.push_back(
        {TPrintBlock::Paragraph, "滚球半径 hr = 45 m（第二类防雷建筑物）", {}});
    document.blocks.push_back({TPrintBlock::Figure, {}, plan()});
    document.blocks.push_back({TPrintBlock::Heading, "二、接闪线", {}});
    for (int n = 1; n <= kLines; ++n)
        document.blocks.push_back({TPrintBlock::Paragraph, line(n), {}});
    return document;
}

} // namespace print_book
