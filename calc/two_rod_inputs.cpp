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
    return quantity_input::LabelOf(kRules, input);
}

std::variant<Inputs, InputError> ParseInputs(const std::array<std::string_view, kInputCount> &texts,
                                             const TFormatSettings &settings) {
    return quantity_input::ReadInputs<Inputs>(kRules, texts, settings);
}

} // namespace two_rod
