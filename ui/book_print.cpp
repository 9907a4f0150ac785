#include "ui/book_print.h"

#include <functional>
#include <utility>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "ui/roof_plan.h"
#include "ui/two_rod_sketch.h"

namespace {

// Print sizes, in pixels at 96 dpi: as wide as A4's text (170 mm is 642 pixels) for the
// roof, whose plan is wide; the sketch, which is tall, somewhat narrower, so that the
// results above it and the sketch fit one page more often. The proportions are the
// page's own.
constexpr int kSketchWidth = 560, kSketchHeight = 661; // the page's 353 x 417
constexpr int kPlanWidth = 640, kPlanHeight = 389;     // the page's 360 x 219

// A canvas that only records: the figure is read from its picture, never shown.
class Unshown final : public backend::CanvasPeer {
  public:
    void SetPicture(const display::List &) override {}
};

TPrintFigure drawn(int width, int height, const std::function<void(TCanvas &)> &draw) {
    Unshown surface;
    TCanvas canvas(surface);
    draw(canvas);
    return {canvas.Picture(), width, height};
}

TPrintBlock::Kind kindOf(book::Block::Kind kind) {
    switch (kind) {
    case book::Block::Title:
        return TPrintBlock::Title;
    case book::Block::Heading:
        return TPrintBlock::Heading;
    case book::Block::Subheading:
        return TPrintBlock::Subheading;
    case book::Block::Figure:
        return TPrintBlock::Figure;
    case book::Block::Line:
        break;
    }
    return TPrintBlock::Paragraph;
}

} // namespace

TPrintDocument PrintedBook(const book::Book &book, const TPrintFigure &figure) {
    TPrintDocument document;
    const bool hasFigure = figure.width > 0 && figure.height > 0;
    for (const book::Block &block : book.blocks) {
        if (block.kind == book::Block::Title && document.name.empty())
            document.name = block.text;
        if (block.kind == book::Block::Figure) {
            if (hasFigure)
                document.blocks.push_back({TPrintBlock::Figure, {}, figure});
            continue;
        }
        document.blocks.push_back({kindOf(block.kind), block.text, {}});
    }
    return document;
}

TPrintFigure TwoRodPrintFigure(const two_rod::Result &result, const TFormatSettings &settings) {
    return drawn(kSketchWidth, kSketchHeight, [&](TCanvas &canvas) {
        DrawTwoRodSketch(canvas, kSketchWidth, kSketchHeight, result, settings);
    });
}

TPrintFigure RoofPrintFigure(const roof::Result &result, const TFormatSettings &settings) {
    return drawn(kPlanWidth, kPlanHeight, [&](TCanvas &canvas) {
        DrawRoofPlan(canvas, kPlanWidth, kPlanHeight, result, settings);
    });
}
