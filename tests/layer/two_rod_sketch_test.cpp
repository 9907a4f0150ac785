#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "calc/measure_text.h"
#include "calc/two_rod.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/text_metrics.h"
#include "ui/two_rod_sketch.h"

namespace {

// The page's drawing area.
constexpr int kWidth = 353, kHeight = 417;

// The test reads the picture from the canvas itself.
class NoSurface : public backend::CanvasPeer {
  public:
    void SetPicture(const display::List &) override {}
};

struct Drawn {
    std::vector<display::Text> texts;
    std::vector<display::Line> lines;
    std::vector<display::Fill> fills;
};

Drawn drawSketch(const two_rod::Result &result) {
    NoSurface surface;
    TCanvas canvas(surface);
    DrawTwoRodSketch(canvas, kWidth, kHeight, result, TFormatSettings{});
    Drawn drawn;
    for (const display::Command &command : canvas.Picture()) {
        if (const auto *text = std::get_if<display::Text>(&command))
            drawn.texts.push_back(*text);
        else if (const auto *line = std::get_if<display::Line>(&command))
            drawn.lines.push_back(*line);
        else if (const auto *fill = std::get_if<display::Fill>(&command))
            drawn.fills.push_back(*fill);
    }
    return drawn;
}

bool overlap(const TRectF &a, const TRectF &b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string describe(const TRectF &box) {
    return "(" + std::to_string(box.Left) + ", " + std::to_string(box.Top) + ")-(" +
           std::to_string(box.Right) + ", " + std::to_string(box.Bottom) + ")";
}

// Whether the line's pen, as wide as the line, paints inside the box: its centre line,
// walked in steps of a quarter pixel, comes within half its width of the box.
bool paintsInside(const display::Line &line, const TRectF &box) {
    const double reach = line.width / 2.0;
    const TRectF grown{box.Left - reach, box.Top - reach, box.Right + reach, box.Bottom + reach};
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        const TPointF from = line.points[i - 1], to = line.points[i];
        const int steps = 1 + static_cast<int>(std::hypot(to.X - from.X, to.Y - from.Y) / 0.25);
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const double x = from.X + (to.X - from.X) * t, y = from.Y + (to.Y - from.Y) * t;
            if (x > grown.Left && x < grown.Right && y > grown.Top && y < grown.Bottom)
                return true;
        }
    }
    return false;
}

TRectF boundsOf(const std::vector<TPointF> &points) {
    TRectF box{points.front().X, points.front().Y, points.front().X, points.front().Y};
    for (const TPointF &p : points)
        box = {std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X),
               std::max(box.Bottom, p.Y)};
    return box;
}

struct SketchCase {
    const char *name;
    two_rod::Inputs inputs; // hr, h1, h2, D, hx
};

void PrintTo(const SketchCase &sketchCase, std::ostream *out) {
    *out << sketchCase.name;
}

class TwoRodSketchLabels : public testing::TestWithParam<SketchCase> {
  protected:
    two_rod::Result result = two_rod::Calculate(GetParam().inputs);
    Drawn drawn = drawSketch(result);
};

TEST_P(TwoRodSketchLabels, AreWrittenInFull) {
    const auto length = [](std::optional<double> metres) { return measure::Length(metres); };
    std::vector<std::string> expected{"平面（hx = " + length(result.inputs.hx) + "）",
                                      "立面（过两针）", "D=" + length(result.inputs.D)};
    if (result.rx1)
        expected.push_back("rx1=" + length(result.rx1));
    if (result.rx2)
        expected.push_back("rx2=" + length(result.rx2));
    if (result.bx)
        expected.push_back("bx=" + length(result.bx));
    if (result.h0)
        expected.push_back("h0=" + length(result.h0));
    // The protected surface is drawn where it meets a rod.
    if (result.inputs.hx <= std::max(result.h1, result.h2))
        expected.push_back("hx");
    std::vector<std::string> written;
    for (const display::Text &text : drawn.texts)
        written.push_back(text.text);
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
}

TEST_P(TwoRodSketchLabels, LieInsideThePicture) {
    for (const display::Text &text : drawn.texts) {
        const TRectF box = TextBox(text);
        EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= kWidth && box.Bottom <= kHeight)
            << text.text << " at " << describe(box);
    }
}

TEST_P(TwoRodSketchLabels, StayClearOfOneAnother) {
    for (std::size_t i = 0; i < drawn.texts.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.texts.size(); ++j)
            EXPECT_FALSE(overlap(TextBox(drawn.texts[i]), TextBox(drawn.texts[j])))
                << drawn.texts[i].text << " and " << drawn.texts[j].text;
}

TEST_P(TwoRodSketchLabels, StayClearOfTheLinesAndTheRods) {
    for (const display::Text &text : drawn.texts) {
        const TRectF box = TextBox(text);
        for (const display::Line &line : drawn.lines)
            EXPECT_FALSE(paintsInside(line, box))
                << text.text << " at " << describe(box) << " is crossed by a line from ("
                << line.points.front().X << ", " << line.points.front().Y << ")";
        for (const display::Fill &rod : drawn.fills)
            EXPECT_FALSE(overlap(boundsOf(rod.points), box)) << text.text << " covers a rod";
    }
}

const SketchCase kCases[] = {
    {"EqualRodsJointly", {60, 40, 40, 64.42, 15}},
    {"UnequalRodsJointly", {60, 40, 20, 50, 10}},
    {"RodsFarApart", {60, 20, 20, 150, 5}},
    {"TinyRodsClose", {60, 0.5, 0.5, 1, 0.1}},
    {"TinyRodsApart", {60, 0.5, 0.5, 20, 0}},
    {"LargestValuesOnTheGround", {1000, 1000, 1000, 1000, 0}},
    {"LargestValuesHighUp", {1000, 1000, 500, 1000, 100}},
    {"LargestSurfaceBelowTheRods", {1000, 1000, 1000, 1000, 999}},
    {"SurfaceJustBelowH0", {60, 40, 40, 64.42, 22}},
    {"H0OfOneAtTheSurface", {60, 5, 5, 42.71, 1}},
    {"Rx1Of1_51Jointly", {60, 40, 40, 10, 36.15}},
    {"Rx1Of1_51AboveH0", {60, 10, 10, 30, 9.03}},
    {"Rx2AndBxAlmostEqual", {60, 40, 40, 2, 2.264}},
    {"SurfaceAboveRod1", {60, 10, 30, 30, 15}},
    {"SurfaceAboveBothRods", {60, 10, 10, 20, 12}},
    {"TallRodBesideAShortOne", {60, 60, 5, 10, 2}},
    {"RodsTallerThanTheSphere", {30, 50, 50, 40, 5}},
};

INSTANTIATE_TEST_SUITE_P(HardCases, TwoRodSketchLabels, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SketchCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
