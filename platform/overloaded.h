#pragma once

// One handler per alternative of a std::variant, for std::visit:
//   std::visit(Overloaded{[](const A &) {...}, [](const B &) {...}}, value);
// A backend may include this header.

template <typename... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelt out for compilers that deduce no aggregate's arguments (clang before 17).
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;
