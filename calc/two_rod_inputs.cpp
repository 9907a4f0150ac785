#include "calc/two_rod_inputs.h"

#include "calc/quantity_input.h"

#include <utility>

namespace two_rod {

namespace {

using quantity_input::Lower;

// The page's boxes in the order of Input. hx may be the ground; every other length must
// exist for the construction to mean anything.
constexpr std::array<quantity_input::Rule, kInputCount> kRules{{
    {"滚球半径 hr", Lower::AboveZero, kLargestInput, "米"},
    {"针高 h1", Lower::AboveZero, kLargestInput, "米"},
    {"针高 h2", Lower::AboveZero, kLargestInput, "米"},
    {"两针间距 D", Lower::AboveZero, kLargestInput, "米"},
    {"保护面高度 hx", Lower::ZeroOrMore, kLargestInput, "米"},
}};

} // namespace

std::string_view InputLabel(Input input) {
    const auto index = static_cast<std::size_t>(input);
    return index < kRules.size() ? kRules[index].label : std::string_view{};
}

std::variant<Inputs, InputError> ParseInputs(const std::array<std::string_view, kInputCount> &texts,
                                             const TFormatSettings &settings) {
    auto read = quantity_input::ReadTable(kRules, texts, settings);
    if (auto *fault = std::get_if<quantity_input::TableFault>(&read))
        return InputError{static_cast<Input>(fault->index), std::move(fault->fault.message),
                          std::move(fault->fault.text), fault->fault.textOffset};
    const auto &v = std::get<std::array<double, kInputCount>>(read);
    return Inputs{v[0], v[1], v[2], v[3], v[4]};
}

} // namespace two_rod
