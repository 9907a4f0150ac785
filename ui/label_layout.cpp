#include "ui/label_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A label keeps this far from the point it labels and from the other labels and what must
// stay uncovered, and this far beyond a line's half width from every line.
constexpr double kLabelGap = 2;
constexpr double kLineRoom = 1;
// How far a label may move out from its spot, nearest first; past the first, a leader
// joins them.
constexpr double kLeaderLengths[] = {0, 8, 16, 26, 38, 52};
// The grid the nearest clear place is looked for on, in pixels.
constexpr double kGridStep = 3;

TPointF along(TPointF from, TPointF unit, double length) {
    return {from.X + unit.X * length, from.Y + unit.Y * length};
}

TRectF inflated(const TRectF &box, double by) {
    return {box.Left - by, box.Top - by, box.Right + by, box.Bottom + by};
}

double overlapArea(const TRectF &a, const TRectF &b) {
    const double width = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const double height = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Whether the segment from p to q meets the box, its edges included (Liang and Barsky's
// clipping: the part of the segment inside each of the box's four half-planes).
bool meets(TPointF p, TPointF q, const TRectF &box) {
    double enter = 0, leave = 1;
    const auto clip = [&](double towards, double room) {
        if (towards == 0)
            return room >= 0;
        const double t = room / towards;
        if (towards < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    const double dx = q.X - p.X, dy = q.Y - p.Y;
    return clip(-dx, p.X - box.Left) && clip(dx, box.Right - p.X) && clip(-dy, p.Y - box.Top) &&
           clip(dy, box.Bottom - p.Y);
}

double heightOf(const TFont &font) {
    const TLineMetrics line = LineMetrics(font);
    return line.Ascent + line.Descent;
}

} // namespace

LabelLayout::Stroke::Stroke(std::vector<TPointF> line, int width)
    : points(std::move(line)), halfWidth(std::max(1, width) / 2.0) {
    bounds = {points.front().X, points.front().Y, points.front().X, points.front().Y};
    for (const TPointF &p : points)
        bounds = {std::min(bounds.Left, p.X), std::min(bounds.Top, p.Y),
                  std::max(bounds.Right, p.X), std::max(bounds.Bottom, p.Y)};
}

int LabelLayout::Stroke::crossings(const TRectF &box, double room) const {
    const TRectF reach = inflated(box, halfWidth + room);
    if (bounds.Right < reach.Left || reach.Right < bounds.Left || bounds.Bottom < reach.Top ||
        reach.Bottom < bounds.Top)
        return 0;
    int count = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        count += meets(points[i - 1], points[i], reach);
    return count;
}

void LabelLayout::AddLine(const std::vector<TPointF> &points, int width) {
    if (points.size() >= 2)
        lines_.emplace_back(points, width);
}

void LabelLayout::KeepUncovered(const TRectF &box) {
    uncovered_.push_back(box);
}

void LabelLayout::AddText(const TRectF &box) {
    texts_.push_back(box);
}

// On the side the spot points to, kLabelGap from the point out along it by leader, and
// centred on that point across an axis the spot points nearly along.
LabelLayout::Candidate LabelLayout::besideSpot(const LabelSpot &spot, double leader,
                                               const std::string &text, const TFont &font) const {
    constexpr double kSideways = 0.38; // sin 22.5°: nearer a diagonal than an axis
    const TPointF from = along(spot.at, spot.toward, leader);
    display::Text placed{display::Text::Center, display::Text::Bottom, from, text, font};
    if (spot.toward.X > kSideways) {
        placed.align = display::Text::Left;
        placed.at.X += kLabelGap;
    } else if (spot.toward.X < -kSideways) {
        placed.align = display::Text::Right;
        placed.at.X -= kLabelGap;
    }
    const double height = heightOf(font);
    double top = from.Y - height / 2;
    if (spot.toward.Y > kSideways)
        top = from.Y + kLabelGap;
    else if (spot.toward.Y < -kSideways)
        top = from.Y - kLabelGap - height;
    placed.at.Y = top + LineMetrics(font).Ascent;
    Candidate candidate{&spot, {}, placed, TextBox(placed)};
    if (leader > 0)
        candidate.leader = {spot.at, from};
    return candidate;
}

// With the box's top-left corner there, joined to the spot by a leader that ends kLabelGap
// short of the box.
LabelLayout::Candidate LabelLayout::atCorner(const LabelSpot &spot, TPointF topLeft,
                                             const std::string &text, const TFont &font) const {
    const double width = WholePixelTextWidth(font, text);
    display::Text placed{display::Text::Center,
                         display::Text::Bottom,
                         {topLeft.X + width / 2, topLeft.Y + LineMetrics(font).Ascent},
                         text,
                         font};
    if (topLeft.X > spot.at.X) {
        placed.align = display::Text::Left;
        placed.at.X = topLeft.X;
    } else if (topLeft.X + width < spot.at.X) {
        placed.align = display::Text::Right;
        placed.at.X = topLeft.X + width;
    }
    Candidate candidate{&spot, {}, placed, TextBox(placed)};
    const TRectF &box = candidate.box;
    const TPointF nearest{std::clamp(spot.at.X, box.Left, box.Right),
                          std::clamp(spot.at.Y, box.Top, box.Bottom)};
    const double distance = std::hypot(nearest.X - spot.at.X, nearest.Y - spot.at.Y);
    if (distance > kLabelGap) {
        const TPointF unit{(nearest.X - spot.at.X) / distance, (nearest.Y - spot.at.Y) / distance};
        candidate.leader = {spot.at, along(spot.at, unit, distance - kLabelGap)};
    }
    return candidate;
}

bool LabelLayout::inside(const TRectF &box) const {
    return box.Left >= 0 && box.Top >= 0 && box.Right <= width_ && box.Bottom <= height_;
}

// Moved the least that puts it inside the picture, where it fits; its leader stays.
LabelLayout::Candidate LabelLayout::keptInside(Candidate candidate) const {
    const TRectF &box = candidate.box;
    const double dx = box.Left < 0 ? -box.Left : std::min(0.0, width_ - box.Right);
    const double dy = box.Top < 0 ? -box.Top : std::min(0.0, height_ - box.Bottom);
    candidate.text.at = {candidate.text.at.X + dx, candidate.text.at.Y + dy};
    candidate.box = TextBox(candidate.text);
    return candidate;
}

// How badly the label would read there: 0 where it is clear of every line (its own measure
// and leader too), of the other texts and of what must stay uncovered, and neither its
// measure nor its leader crosses another text; more the more it is crossed or covered.
double LabelLayout::fault(const Candidate &candidate) const {
    double fault = 0;
    for (const Stroke &line : lines_)
        fault += line.crossings(candidate.box, kLineRoom);
    for (const std::vector<TPointF> *own : {&candidate.spot->measure, &candidate.leader}) {
        if (own->size() < 2)
            continue;
        const Stroke line(*own, 1);
        fault += line.crossings(candidate.box, kLineRoom);
        for (const TRectF &text : texts_)
            fault += line.crossings(text, 0);
    }
    const TRectF spaced = inflated(candidate.box, kLabelGap);
    for (const std::vector<TRectF> *boxes : {&texts_, &uncovered_})
        for (const TRectF &box : *boxes)
            fault += overlapArea(spaced, box);
    return fault;
}

// The place on a grid of a few pixels where the label is inside the picture and clear of
// everything, nearest to one of the spots that allow a leader; none where it fits nowhere.
std::optional<LabelLayout::Candidate>
LabelLayout::nearestClear(const std::string &text, const TFont &font,
                          const std::vector<LabelSpot> &spots) const {
    const double width = WholePixelTextWidth(font, text), height = heightOf(font);
    struct Corner {
        double distance;
        const LabelSpot *spot;
        TPointF topLeft;
    };
    std::vector<Corner> corners;
    for (double top = 0; top + height <= height_; top += kGridStep)
        for (double left = 0; left + width <= width_; left += kGridStep) {
            Corner nearest{std::numeric_limits<double>::infinity(), nullptr, {left, top}};
            for (const LabelSpot &spot : spots) {
                if (!spot.leader)
                    continue;
                const double dx = std::max({left - spot.at.X, 0.0, spot.at.X - left - width});
                const double dy = std::max({top - spot.at.Y, 0.0, spot.at.Y - top - height});
                if (const double distance = std::hypot(dx, dy); distance < nearest.distance)
                    nearest = {distance, &spot, {left, top}};
            }
            if (nearest.spot)
                corners.push_back(nearest);
        }
    std::stable_sort(corners.begin(), corners.end(),
                     [](const Corner &a, const Corner &b) { return a.distance < b.distance; });
    for (const Corner &corner : corners) {
        const Candidate candidate = atCorner(*corner.spot, corner.topLeft, text, font);
        if (inside(candidate.box) && fault(candidate) == 0)
            return candidate;
    }
    return std::nullopt;
}

PlacedLabel LabelLayout::take(const Candidate &candidate) {
    AddLine(candidate.spot->measure, 1);
    AddLine(candidate.leader, 1);
    texts_.push_back(candidate.box);
    return {candidate.text, candidate.box, candidate.spot->measure, candidate.leader};
}

std::optional<PlacedLabel> LabelLayout::Place(const std::string &text, const TFont &font,
                                              const std::vector<LabelSpot> &spots) {
    std::vector<Candidate> tried;
    for (const double leader : kLeaderLengths)
        for (const LabelSpot &spot : spots) {
            if (leader > 0 && !spot.leader)
                continue;
            const Candidate candidate = besideSpot(spot, leader, text, font);
            if (inside(candidate.box) && fault(candidate) == 0)
                return take(candidate);
            tried.push_back(keptInside(candidate));
        }
    if (const auto candidate = nearestClear(text, font, spots))
        return take(*candidate);
    if (tried.empty())
        return std::nullopt;
    return take(
        *std::min_element(tried.begin(), tried.end(), [&](const Candidate &a, const Candidate &b) {
            return fault(a) < fault(b);
        }));
}
