#include "platform/printing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/dialogs.h"
#include "platform/overloaded.h"
#include "platform/text_metrics.h"
#include "sysutils/sysutils.h"

namespace {

constexpr double kPixelsPerMillimetre = 96 / 25.4;

// The page's frame, in millimetres: the text between the margins, the footer in the
// bottom margin, its baseline this far above the paper's edge.
constexpr double kSideMargin = 20, kTopMargin = 20, kBottomMargin = 22, kFooterBaseline = 12;
// Below this the paper is no paper the dialog could have offered.
constexpr double kSmallestPaper = 50;

struct Style {
    int pixels; // the characters' height
    bool bold;
    bool centred;
    double before; // room above the block, none at the top of a page
    double after;  // room below it
};

const Style &styleOf(TPrintBlock::Kind kind) {
    static const Style title{22, true, true, 0, 14};
    static const Style heading{17, true, false, 12, 4};
    static const Style subheading{15, true, false, 8, 2};
    static const Style paragraph{14, false, false, 0, 4};
    switch (kind) {
    case TPrintBlock::Title:
        return title;
    case TPrintBlock::Heading:
        return heading;
    case TPrintBlock::Subheading:
        return subheading;
    default:
        return paragraph;
    }
}
constexpr double kFigureRoom = 8; // above and below a figure
constexpr int kFooterPixels = 11;

TFont fontOf(int pixels, bool bold) {
    TFont font; // named as the layout names it: the program's own font
    font.Height = -pixels;
    font.Style = bold ? TFontStyles(fsBold) : TFontStyles(0);
    font.Color = clBlack;
    return font;
}

// Lines a little apart, as a printed Chinese text has them: the font's own line is
// tight, 1.16 em.
constexpr double kLineSpacing = 1.45;

// A line's pitch, and where its text's top lies below the line's top: the text in the
// middle of the line.
double lineHeight(const TFont &font) {
    const TLineMetrics line = LineMetrics(font);
    return std::max(line.Ascent + line.Descent, kLineSpacing * std::abs(font.Height));
}
double textTopInLine(const TFont &font) {
    const TLineMetrics line = LineMetrics(font);
    return (lineHeight(font) - line.Ascent - line.Descent) / 2;
}

// Where a line may break. Chinese text breaks between any two characters; a Latin word,
// a number with its unit's letters, stays whole. A closing sign never starts a line and an
// opening one never ends it, as Chinese typesetting has it.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}
bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}
bool isClosing(char32_t c) {
    return std::u32string_view(U"，。、；：？！）」』】》〉”’…—,.;:?!)]}%").find(c) !=
           std::u32string_view::npos;
}
bool isOpening(char32_t c) {
    return std::u32string_view(U"（「『【《〈“‘([{").find(c) != std::u32string_view::npos;
}

// A piece no line breaks within: a word, an ideograph with the signs bound to it, or a
// run of spaces.
struct Piece {
    std::string text;
    bool space = false;
};

std::vector<Piece> piecesOf(std::string_view line) {
    std::vector<Piece> pieces;
    bool bindNext = false;       // the last character was an opening sign
    bool afterIdeograph = false; // the last character was an ideograph
    while (!line.empty()) {
        const auto [c, length] = DecodeUtf8(line);
        const std::string_view character = line.substr(0, length);
        line.remove_prefix(length);
        const bool space = isSpace(c);
        const bool joins =
            !pieces.empty() && !space && !pieces.back().space &&
            (bindNext || isClosing(c) || (!isIdeographic(c) && !isOpening(c) && !afterIdeograph));
        if (!pieces.empty() && space && pieces.back().space)
            pieces.back().text += character;
        else if (joins)
            pieces.back().text += character;
        else
            pieces.push_back({std::string(character), space});
        bindNext = !space && isOpening(c);
        afterIdeograph = isIdeographic(c);
    }
    return pieces;
}

// The piece cut into lines of at most width, character by character: a word longer than
// a line (an address, a long number) is the one thing broken inside.
std::vector<std::string> cutToWidth(const TFont &font, std::string_view text, double width) {
    std::vector<std::string> lines(1);
    double used = 0;
    while (!text.empty()) {
        const std::size_t length = DecodeUtf8(text).second;
        const std::string_view character = text.substr(0, length);
        const double advance = WholePixelTextWidth(font, character);
        if (used + advance > width && !lines.back().empty()) {
            lines.emplace_back();
            used = 0;
        }
        lines.back() += character;
        used += advance;
        text.remove_prefix(length);
    }
    return lines;
}

// The paragraph's lines at most width wide, as far as its pieces allow. Its own line
// breaks are kept, and so are the spaces that open a line of its own (an indent); the
// spaces where it is wrapped are dropped.
std::vector<std::string> wrap(const TFont &font, std::string_view text, double width) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        std::string_view own = text.substr(0, end);
        if (!own.empty() && own.back() == '\r')
            own.remove_suffix(1);
        std::string line;
        double used = 0;
        bool wrapped = false;
        for (Piece &piece : piecesOf(own)) {
            const double advance = WholePixelTextWidth(font, piece.text);
            if (piece.space) {
                if (wrapped && line.empty())
                    continue;
                line += piece.text;
                used += advance;
                continue;
            }
            if (used + advance > width && !line.empty()) {
                while (!line.empty() && line.back() == ' ')
                    line.pop_back();
                lines.push_back(std::move(line));
                line.clear();
                used = 0;
                wrapped = true;
            }
            if (advance > width) {
                std::vector<std::string> cut = cutToWidth(font, piece.text, width - used);
                if (cut.front().empty())
                    cut.erase(cut.begin());
                for (std::size_t i = 0; i + 1 < cut.size(); ++i) {
                    lines.push_back(line + cut[i]);
                    line.clear();
                }
                line += cut.back();
                used = WholePixelTextWidth(font, line);
                wrapped = true;
                continue;
            }
            line += piece.text;
            used += advance;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

// The figure's commands moved to (left, top) of the page and scaled. The layer's boxes and
// rasters lie on whole pixels, so theirs are rounded; a line or a box's outline stays at
// least a pixel wide, a text at least a pixel tall.
void placeFigure(display::List &page, const TPrintFigure &figure, double left, double top,
                 double scale) {
    const auto x = [&](double value) { return left + value * scale; };
    const auto y = [&](double value) { return top + value * scale; };
    const auto whole = [](double value) {
        return static_cast<int>(std::lround(std::clamp(value, -1e7, 1e7)));
    };
    const auto thick = [&](int width) { return std::max(1, whole(width * scale)); };
    const auto points = [&](std::vector<TPointF> list) {
        for (TPointF &point : list)
            point = {x(point.X), y(point.Y)};
        return list;
    };
    for (const display::Command &command : figure.picture) {
        std::visit(Overloaded{
                       [&](display::Box box) {
                           box.x1 = whole(x(box.x1)), box.x2 = whole(x(box.x2));
                           box.y1 = whole(y(box.y1)), box.y2 = whole(y(box.y2));
                           box.pen.Width = thick(box.pen.Width);
                           page.emplace_back(std::move(box));
                       },
                       [&](display::Line line) {
                           line.points = points(std::move(line.points));
                           line.width = thick(line.width);
                           page.emplace_back(std::move(line));
                       },
                       [&](display::Fill fill) {
                           fill.points = points(std::move(fill.points));
                           page.emplace_back(std::move(fill));
                       },
                       [&](display::Text text) {
                           text.at = {x(text.at.X), y(text.at.Y)};
                           const int height = thick(std::abs(text.font.Height));
                           text.font.Height = text.font.Height < 0 ? -height : height;
                           page.emplace_back(std::move(text));
                       },
                       [&](display::Cells cells) {
                           cells.x1 = whole(x(cells.x1)), cells.x2 = whole(x(cells.x2));
                           cells.y1 = whole(y(cells.y1)), cells.y2 = whole(y(cells.y2));
                           page.emplace_back(std::move(cells));
                       },
                   },
                   command);
    }
}

class Layout {
  public:
    explicit Layout(const TPrintPaper &paper) {
        const bool usable = std::isfinite(paper.Width) && std::isfinite(paper.Height) &&
                            paper.Width >= kSmallestPaper && paper.Height >= kSmallestPaper &&
                            paper.Width <= 10000 && paper.Height <= 10000;
        const TPrintPaper sheet = usable ? paper : TPrintPaper{};
        width_ = sheet.Width * kPixelsPerMillimetre;
        height_ = sheet.Height * kPixelsPerMillimetre;
        left_ = kSideMargin * kPixelsPerMillimetre;
        textWidth_ = width_ - 2 * left_;
        top_ = kTopMargin * kPixelsPerMillimetre;
        bottom_ = height_ - kBottomMargin * kPixelsPerMillimetre;
        pages_.emplace_back();
        y_ = top_;
    }

    void add(const std::vector<TPrintBlock> &blocks) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const TPrintBlock &block = blocks[i];
            if (block.kind == TPrintBlock::Figure)
                addFigure(block.figure);
            else
                addText(block, i + 1 < blocks.size() ? &blocks[i + 1] : nullptr);
        }
    }

    std::vector<display::List> finish(const std::string &date) {
        const std::size_t count = pages_.size();
        const TFont font = fontOf(kFooterPixels, false);
        const double baseline = height_ - kFooterBaseline * kPixelsPerMillimetre;
        for (std::size_t n = 0; n < count; ++n) {
            display::List &page = pages_[n];
            const auto footer = [&](display::Text::Align align, double x, std::string text) {
                page.emplace_back(display::Text{
                    align, display::Text::Bottom, {x, baseline}, std::move(text), font});
            };
            footer(display::Text::Left, left_, date);
            footer(display::Text::Center, left_ + textWidth_ / 2,
                   "第 " + std::to_string(n + 1) + " 页 共 " + std::to_string(count) + " 页");
            footer(display::Text::Right, left_ + textWidth_, PrintFooterProgram());
        }
        return std::move(pages_);
    }

  private:
    double room() const { return bottom_ - y_; }
    bool pageIsEmpty() const { return y_ == top_; }
    void newPage() {
        pages_.emplace_back();
        y_ = top_;
    }

    // A heading stays with what follows it: with the next paragraph's first line, or with
    // the figure, which moves to the next page whole.
    double keptWithHeading(const TPrintBlock *next) const {
        if (!next)
            return 0;
        if (next->kind == TPrintBlock::Figure)
            return figureSize(next->figure).second;
        if (next->kind == TPrintBlock::Paragraph)
            return styleOf(TPrintBlock::Paragraph).before +
                   lineHeight(fontOf(styleOf(TPrintBlock::Paragraph).pixels, false));
        return 0;
    }

    void addText(const TPrintBlock &block, const TPrintBlock *next) {
        const Style &style = styleOf(block.kind);
        const TFont font = fontOf(style.pixels, style.bold);
        const double line = lineHeight(font);
        const std::vector<std::string> lines = wrap(font, block.text, textWidth_);
        const bool heading =
            block.kind == TPrintBlock::Heading || block.kind == TPrintBlock::Subheading;
        double needed = (pageIsEmpty() ? 0 : style.before) + line;
        if (heading)
            needed += (lines.size() - 1) * line + keptWithHeading(next);
        if (needed > room() && !pageIsEmpty())
            newPage();
        if (!pageIsEmpty())
            y_ += style.before;
        for (const std::string &text : lines) {
            if (line > room() && !pageIsEmpty())
                newPage();
            const double x = style.centred ? left_ + textWidth_ / 2 : left_;
            if (!text.empty())
                pages_.back().emplace_back(
                    display::Text{style.centred ? display::Text::Center : display::Text::Left,
                                  display::Text::Top,
                                  {x, y_ + textTopInLine(font)},
                                  text,
                                  font});
            y_ += line;
        }
        y_ += style.after;
    }

    // The figure's scale and its height on the page: the text's width at most, and a
    // page's text height at most, so that it is never cut.
    std::pair<double, double> figureSize(const TPrintFigure &figure) const {
        if (figure.width <= 0 || figure.height <= 0)
            return {0, 0};
        double scale = std::min(1.0, textWidth_ / figure.width);
        const double tallest = bottom_ - top_ - 2 * kFigureRoom;
        scale = std::min(scale, tallest / figure.height);
        return {scale, figure.height * scale + 2 * kFigureRoom};
    }

    void addFigure(const TPrintFigure &figure) {
        const auto [scale, height] = figureSize(figure);
        if (height <= 0)
            return;
        if (height > room() && !pageIsEmpty())
            newPage();
        const double left = left_ + (textWidth_ - figure.width * scale) / 2;
        placeFigure(pages_.back(), figure, left, y_ + kFigureRoom, scale);
        y_ += height;
    }

    double width_, height_, left_, textWidth_, top_, bottom_;
    double y_;
    std::vector<display::List> pages_;
};

// Today as "2027-01-03", in the user's time zone, whatever the locale.
std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[16];
    return std::strftime(text, sizeof text, "%Y-%m-%d", &local) ? text : "";
}

} // namespace

std::vector<display::List> LayOutPages(const TPrintDocument &document, const TPrintPaper &paper) {
    Layout layout(paper);
    layout.add(document.blocks);
    return layout.finish(document.date);
}

std::string PrintRefusal(const std::string &why) {
    return "无法打印：" + why;
}

std::string PrintFooterProgram() {
    return std::string("避雷针计算 ") + LRC_PROGRAM_VERSION;
}

void PrintDocument(const TPrintDocument &document, const std::function<void(bool printed)> &done) {
    TPrintDocument dated = document;
    if (dated.date.empty())
        dated.date = today();
    backend::Print({dated.name,
                    [dated](const backend::PrintPaper &paper) {
                        return LayOutPages(dated, {paper.width, paper.height});
                    },
                    [](const std::string &why) { ShowErrorMessage(PrintRefusal(why)); }},
                   done ? [done](bool printed) { DispatchEvent([&] { done(printed); }); }
                        : std::function<void(bool)>());
}
