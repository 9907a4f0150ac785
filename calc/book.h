#pragma once

// A calculation book (计算书) as a structured document: its title, its numbered sections
// ("一、计算依据"), their steps ("（1）…"), the lines of each, and the place of the page's
// figure. Each report builds one; the clipboard takes its plain text (PlainText) and the
// printer its blocks with the figure drawn in (ui/book_print.h), so that what is copied and
// what is printed are one text and never differ.

#include <string>
#include <utility>
#include <vector>

namespace book {

struct Block {
    enum Kind {
        Title,
        Heading,    // a section: "一、计算依据"
        Subheading, // a step of a section: "（1）…"
        Line,       // one line of text, never holding a line break
        Figure,     // where the page's figure goes; no text, nothing on the clipboard
    } kind = Line;
    std::string text;
    bool operator==(const Block &) const = default;
};

struct Book {
    std::vector<Block> blocks;

    void title(std::string text) { blocks.push_back({Block::Title, std::move(text)}); }
    void heading(std::string text) { blocks.push_back({Block::Heading, std::move(text)}); }
    void subheading(std::string text) { blocks.push_back({Block::Subheading, std::move(text)}); }
    void line(std::string text) { blocks.push_back({Block::Line, std::move(text)}); }
    void figure() { blocks.push_back({Block::Figure, {}}); }

    bool operator==(const Book &) const = default;
};

// The book as the clipboard has it: every block's text on a line of its own ending in
// "\n", an empty line before each section; the figure leaves no trace.
std::string PlainText(const Book &book);

} // namespace book
