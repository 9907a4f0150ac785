// The group boxes of the window, read back from their pixels: the caption sits on the
// frame's top line, over a gap in it, in the layout's colour, and the frame is an etched
// line all round the box, at any scale of the screen.

#include <gtest/gtest.h>

#include <ios>
#include <memory>

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>

#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"

namespace {

// The grab of a widget, addressed in the widget's own (logical) pixels.
class Grab {
  public:
    explicit Grab(QWidget &widget)
        : image_(widget.grab().toImage().convertToFormat(QImage::Format_RGB32)),
          ratio_(widget.devicePixelRatioF()) {}

    const QImage &image() const { return image_; }

    QRgb at(int x, int y) const { return image_.pixel(device(x), device(y)) & 0xFFFFFF; }

    // A line's pixel: every device pixel of the logical one the same, so the line stays
    // crisp when the screen is scaled.
    QRgb crisp(int x, int y) const {
        const QRgb first = at(x, y);
        for (int dy = device(y); dy < device(y + 1); ++dy)
            for (int dx = device(x); dx < device(x + 1); ++dx)
                if ((image_.pixel(dx, dy) & 0xFFFFFF) != first)
                    return kBlurred;
        return first;
    }

    static constexpr QRgb kBlurred = 0xFF000000; // never a pixel's colour without alpha

  private:
    int device(int logical) const { return static_cast<int>(logical * ratio_); }

    QImage image_;
    qreal ratio_;
};

// A straight run of logical pixels, both ends included, all of one colour. Only the first
// pixel that differs is reported, so a frame in the wrong place fails once per edge.
void expectLine(const Grab &grab, QPoint from, QPoint to, QRgb colour, const char *what) {
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint at = from;; at += step) {
        const QRgb seen = grab.crisp(at.x(), at.y());
        if (seen != colour) {
            ADD_FAILURE() << what << ": " << std::hex << seen << " instead of " << colour
                          << std::dec << " at " << at.x() << "," << at.y();
            return;
        }
        if (at == to)
            return;
    }
}

struct GroupBoxRow {
    const char *name;
    TColor captionColor;
};

constexpr GroupBoxRow kGroupBoxes[] = {{"GroupBox1", clMaroon}, {"GroupBox2", clGreen}};

// The layout keeps the top band of each box, above its first label, free of children, and
// a few pixels inside each edge.
void ExpectCaptionOnAnEtchedFrame(TForm1 &form, const GroupBoxRow &row) {
    SCOPED_TRACE(row.name);
    auto *box = dynamic_cast<TGroupBox *>(form.FindComponent(row.name));
    ASSERT_NE(box, nullptr);
    QWidget &widget = *QtWidget(*box);
    const Grab grab(widget);
    const int width = widget.width(), height = widget.height();
    ASSERT_EQ(grab.image().size(), widget.size() * widget.devicePixelRatioF());

    const QFontMetrics metrics(widget.font());
    const int middle = metrics.height() / 2;
    const QRect caption(8, 0, metrics.horizontalAdvance(widget.property("title").toString()),
                        metrics.height());
    ASSERT_GT(caption.width(), 0);

    const QRgb background = grab.at(width - 6, middle + 6);
    const QRgb dark = grab.crisp(2, middle);
    const QRgb light = grab.crisp(2, middle + 1);
    EXPECT_LT(qGray(dark) + 48, qGray(background)) << "the line barely shows on the window";
    EXPECT_LT(qGray(dark) + 48, qGray(light)) << "no lighter line along the dark one";

    // The top line, through the middle of the caption, on both sides of it.
    const int left = caption.left() - 3, right = caption.right() + 3;
    expectLine(grab, {0, middle}, {left, middle}, dark, "top, left of the caption");
    expectLine(grab, {1, middle + 1}, {left, middle + 1}, light, "top, left of the caption");
    expectLine(grab, {right, middle}, {width - 2, middle}, dark, "top, right of the caption");
    expectLine(grab, {right, middle + 1}, {width - 3, middle + 1}, light,
               "top, right of the caption");
    // Interrupted under the caption and 2 pixels either side of it.
    for (int x = left + 1; x < right; ++x)
        EXPECT_NE(grab.at(x, middle), dark) << "the line runs under the caption at x " << x;
    for (const int x : {left + 1, left + 2, right - 1})
        EXPECT_EQ(grab.at(x, middle), background) << "no gap beside the caption at x " << x;

    // Nothing of the frame above its top line.
    for (const int x : {0, 2, width - 2, width - 1})
        expectLine(grab, {x, 0}, {x, middle - 1}, background, "above the frame");

    // The other edges at the edges of the box: the light line inside the dark one on the
    // left, outside it on the right and at the bottom, as an etched edge has it (the
    // outlines' outer corners aside).
    expectLine(grab, {0, middle}, {0, height - 2}, dark, "left edge");
    expectLine(grab, {1, middle + 1}, {1, height - 3}, light, "left edge");
    expectLine(grab, {width - 2, middle}, {width - 2, height - 2}, dark, "right edge");
    expectLine(grab, {width - 1, middle + 1}, {width - 1, height - 1}, light, "right edge");
    expectLine(grab, {0, height - 2}, {width - 2, height - 2}, dark, "bottom edge");
    expectLine(grab, {1, height - 1}, {width - 1, height - 1}, light, "bottom edge");

    // The caption in the layout's colour, within its box and nowhere else along the top.
    const QRgb colour = ColorToQColor(row.captionColor).rgb() & 0xFFFFFF;
    int inCaption = 0;
    for (int y = 0; y < caption.bottom() + 1; ++y) {
        for (int x = 0; x < width; ++x) {
            if (grab.at(x, y) != colour)
                continue;
            EXPECT_TRUE(caption.contains(x, y)) << "caption's colour at " << x << "," << y;
            ++inCaption;
        }
    }
    // Solid strokes of the characters, not only their anti-aliased edges.
    EXPECT_GE(inCaption, caption.width()) << "too little of the caption's colour";
}

TEST(GroupBoxes, DrawTheirCaptionsOnAnEtchedFrameLine) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    for (const GroupBoxRow &row : kGroupBoxes)
        ExpectCaptionOnAnEtchedFrame(*form, row);
}

// Runs under QT_SCALE_FACTOR=2 (see the test list).
TEST(HiDpi, GroupBoxFramesAndCaptionsScaleWithTheScreen) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    if (QtWidget(*form)->devicePixelRatioF() != 2.0)
        GTEST_SKIP() << "not on a screen scaled by 2";
    for (const GroupBoxRow &row : kGroupBoxes)
        ExpectCaptionOnAnEtchedFrame(*form, row);
}

} // namespace
