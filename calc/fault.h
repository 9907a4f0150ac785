#pragma once

// What a calculation refuses, in the one shape every module of calc/ reports it: what is
// wrong, which box holds it, which line of that box, and the user's text it quotes. Each
// module words its own faults; a page shows every one of them the same way, and never
// rewords one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace calc {

struct Fault {
    // What is wrong, as the user reads it: the sentence names the box, and the line, itself.
    std::string message;
    // The page's box at fault, as the number of its Input (the module's enum of boxes, top to
    // bottom); none where no box holds what is wrong, as for an arrangement the computation
    // cannot hold in memory.
    std::optional<std::size_t> box;
    // The line at fault of a box of one item a line, from 1 as the box shows them (blank
    // lines count); 0 where the box is read whole.
    int line = 0;
    // The user's text that message quotes, exactly as typed (a box's text or one line of it),
    // and the byte of message where the quote starts, so that a box can shorten and isolate
    // it; empty and npos where message quotes nothing.
    std::string text;
    std::size_t textOffset = std::string::npos;
};

// The number a fault gives a page's box.
template <typename Input> constexpr std::size_t BoxOf(Input input) {
    return static_cast<std::size_t>(input);
}

// A fault that names no box.
inline Fault FaultOf(std::string message) {
    return Fault{std::move(message), std::nullopt, 0, {}, std::string::npos};
}

// A fault of box that quotes nothing.
template <typename Input> Fault BoxFault(Input box, std::string message) {
    return Fault{std::move(message), BoxOf(box), 0, {}, std::string::npos};
}

// "<before><text><after>", quoting text at the end of before.
template <typename Input>
Fault QuotingFault(Input box, int line, std::string before, std::string_view text,
                   std::string_view after) {
    const std::size_t offset = before.size();
    std::string message = std::move(before);
    message += text;
    message += after;
    return Fault{std::move(message), BoxOf(box), line, std::string(text), offset};
}

} // namespace calc
