#pragma once

// What the roof page's boxes of one item a line ("接闪器", "其他保护面") read alike: the
// lines numbered as the box shows them, the numbers on a line, and the messages that name a
// line and quote it. Only roof*.cpp include this, and the strikes page's parts
// (strike_count_parts.cpp), which read their lines alike.

#include <optional>
#include <string>
#include <string_view>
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

} // namespace roof::lines
