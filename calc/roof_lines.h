#pragma once

// What the roof page's boxes of one item a line ("接闪器", "其他保护面") read alike: the
// lines numbered as the box shows them, the numbers on a line, and the messages that name a
// line and quote it. Only roof*.cpp include this, and the strikes page's parts
// (strike_count_parts.cpp), which read their lines alike.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/roof.h"

namespace roof::lines {

// A line that holds something, blanks around it dropped, and its number from 1; blank lines
// count, so that the number finds the line in the box.
struct Line {
    std::string_view text;
    int number = 0;
};

// The lines of a box in order, "\n", "\r\n" or "\r" ending each.
class Lines {
  public:
    explicit Lines(std::string_view text) : rest_(text) {}
    // The next line that holds something, or nothing after the last.
    std::optional<Line> Next();

  private:
    std::string_view rest_;
    int number_ = 0;
    bool done_ = false;
};

// The words of a line: what blanks, tabs, commas or full-width commas separate.
std::vector<std::string_view> Fields(std::string_view text);

// The number a word holds. A comma separates numbers here, so the point is "." or "．"
// whatever the user's settings.
std::optional<double> Number(std::string_view field);

// "“<label>”第 3 行“<line>”<what>", quoting the line, with its number, for the box numbered
// box: how every box of one item a line words a line's fault.
calc::Fault LineFault(std::size_t box, std::string_view label, int number, std::string_view line,
                      std::string_view what);
// The same for a box of the roof page.
InputError LineError(Input box, int number, std::string_view line, std::string_view what);

// What follows the quoted line for a word that is no number, or a coordinate beyond
// ±rolling_sphere::kLargestCoordinate: "中的 x1 不是有效的数值…", "中的 x1 超出范围…".
std::string NotANumber(std::string_view name);
std::string CoordinateBeyond(std::string_view name);

// A line of a box of outlines, "<name> <h> x1 y1 x2 y2 …" ("面 h …" of "其他保护面", "部分 H …"
// of the strikes page's parts): its height, then a rectangle by two opposite corners, or a
// polygon by its vertices in order.
struct OutlineRule {
    std::string_view name;   // the line's first word, and what the messages call one
    std::string_view height; // the height's name in the messages: "h", "H"
    // What follows the quoted line where the height is not one the box takes, or nothing.
    std::function<std::optional<std::string>(double height)> heightFault;
};
struct OutlineLine {
    double height = 0;
    // A rectangle's four corners from its lowest x and y, counter-clockwise; a polygon's
    // vertices as given.
    std::vector<Vertex> outline;
    bool rectangle = false;
};
// The line read, or what follows the quoted line in its fault. A polygon's shape is the
// caller's to judge: each box words its own faults of an outline.
std::variant<OutlineLine, std::string> ReadOutline(std::string_view line, const OutlineRule &rule);

} // namespace roof::lines
