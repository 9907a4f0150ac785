#pragma once

// Reading one decimal quantity from the text of its box, the same way on every page.
//
// A page describes its boxes as a table of Rules (what names each box, which values it
// takes); ReadTable reads the texts top to bottom and gives either every value or the first
// fault, as a message that names its box. The pages turn that into their own inputs and
// errors; nothing here knows a page.
//
// What a box takes: blanks (space, tab, U+3000 IDEOGRAPHIC SPACE) around an optional sign
// ("+", "-", their full-width forms "＋" "－", and "−" U+2212 MINUS SIGN, which the
// calculation books print), then digits with at most one decimal separator and at least one
// digit. Digits are ASCII or full-width ("０"–"９"); the separator is ".", the full-width
// "．" or the user's own (TFormatSettings). Chinese input methods in full-width mode type
// the full-width forms; they mean the same number. The ideographic full stop "。" is not
// taken: it ends sentences and is never a decimal mark, and most input methods already
// type "." after a digit.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include "calc/fault.h"
#include "sysutils/sysutils.h"

namespace quantity_input {

// The smallest value a box takes.
enum class Lower {
    AboveZero,  // a length that must exist: "必须大于0！"
    ZeroOrMore, // a height that may be the ground: "不能小于0！"
};

// What a box takes, and how its messages name it.
struct Rule {
    std::string_view label; // names the box, e.g. "滚球半径 hr"
    Lower lower = Lower::AboveZero;
    double largest = 0;    // the largest value taken
    std::string_view unit; // what largest is in, for the range message: "米"
};

// The number text holds under the grammar above, or nothing when it holds none. A number
// beyond any double is an infinity of its sign; one too small for a double is 0. "-0" is 0.
std::optional<double> ReadNumber(std::string_view text,
                                 const TFormatSettings &settings = TFormatSettings{});

// The value of the box numbered box, or its first fault, in this order: empty or blanks
// only ("不能为空！"), no number ("中的“…”不是有效的数值…", quoting the text), below
// rule.lower, above rule.largest ("超出范围：应不大于1000（米）！").
std::variant<double, calc::Fault> Read(std::string_view text, const Rule &rule, std::size_t box,
                                       const TFormatSettings &settings = TFormatSettings{});

// texts[i] read by rules[i] as box i, top to bottom; every box is checked whole before the
// next, and the topmost fault wins.
template <std::size_t N>
std::variant<std::array<double, N>, calc::Fault>
ReadTable(const std::array<Rule, N> &rules, const std::array<std::string_view, N> &texts,
          const TFormatSettings &settings = TFormatSettings{}) {
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        auto read = Read(texts[i], rules[i], i, settings);
        if (auto *fault = std::get_if<calc::Fault>(&read))
            return std::move(*fault);
        values[i] = std::get<double>(read);
    }
    return values;
}

// The label of a page's box, or nothing for an input outside the table.
template <typename Input, std::size_t N>
constexpr std::string_view LabelOf(const std::array<Rule, N> &rules, Input input) {
    const auto index = static_cast<std::size_t>(input);
    return index < N ? rules[index].label : std::string_view{};
}

// A page's texts read by its table into its Inputs, an aggregate of the N values in the
// table's order, or the first fault.
template <typename Inputs, std::size_t N>
std::variant<Inputs, calc::Fault> ReadInputs(const std::array<Rule, N> &rules,
                                             const std::array<std::string_view, N> &texts,
                                             const TFormatSettings &settings) {
    auto read = ReadTable(rules, texts, settings);
    if (auto *fault = std::get_if<calc::Fault>(&read))
        return std::move(*fault);
    return std::apply([](auto... values) { return Inputs{values...}; },
                      std::get<std::array<double, N>>(read));
}

} // namespace quantity_input
