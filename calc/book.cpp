#include "calc/book.h"

namespace book {

std::string PlainText(const Book &book) {
    std::string text;
    for (const Block &block : book.blocks) {
        if (block.kind == Block::Figure)
            continue;
        if (block.kind == Block::Heading)
            text += "\n";
        text += block.text + "\n";
    }
    return text;
}

} // namespace book
