#include "calc/strike_count.h"

#include "calc/quantity_input.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace strike_count {

namespace {

using quantity_input::Lower;

// Every box needs a value above 0: a building without a length, or a place without
// thunderstorms, has nothing to count.
constexpr std::array<quantity_input::Rule, kInputCount> kRules{{
    {"建筑物长 L", Lower::AboveZero, kLargestPlan, "米"},
    {"建筑物宽 W", Lower::AboveZero, kLargestPlan, "米"},
    {"建筑物高 H", Lower::AboveZero, kLargestHeight, "米"},
    {"年平均雷暴日 Td", Lower::AboveZero, kLargestDays, "天"},
}};

using Values = std::vector<double>;

// The value of rule for operands, kept with its working as a Step. A rule is a plain function
// (a lambda without captures), so nothing the book leaves unprinted can enter the value.
double work(Result &r, Quantity quantity, std::string_view formula, std::string_view substituted,
            std::initializer_list<Operand> operands, double (*rule)(const Values &)) {
    Values values;
    for (const Operand &operand : operands)
        values.push_back(operand.value);
    const double value = rule(values);
    r.steps.push_back({quantity, formula, substituted, operands, value});
    return value;
}

} // namespace

std::string_view InputLabel(Input input) {
    return quantity_input::LabelOf(kRules, input);
}

std::variant<Inputs, InputError> ParseInputs(const std::array<std::string_view, kInputCount> &texts,
                                             const TFormatSettings &settings) {
    return quantity_input::ReadInputs<Inputs, Input>(kRules, texts, settings);
}

double Factor(Correction k) {
    switch (k) {
    case Correction::DampGround:
        return 1.5;
    case Correction::UnearthedMetalRoof:
        return 1.7;
    case Correction::HilltopOrOpenField:
        return 2;
    case Correction::Usual:
        break;
    }
    return 1;
}

Thresholds ThresholdsOf(Use use) {
    return use == Use::ImportantOrCrowded ? Thresholds{0.01, 0.05} : Thresholds{0.05, 0.25};
}

ProtectionClass Classify(double n, Use use) {
    const Thresholds at = ThresholdsOf(use);
    if (n > at.second)
        return ProtectionClass::Second;
    if (n >= at.third)
        return ProtectionClass::Third;
    return ProtectionClass::Neither;
}

std::optional<double> SphereRadius(ProtectionClass kind) {
    switch (kind) {
    case ProtectionClass::Second:
        return 45;
    case ProtectionClass::Third:
        return 60;
    case ProtectionClass::Neither:
        break;
    }
    return std::nullopt;
}

const Step *Result::StepOf(Quantity quantity) const {
    const auto found = std::find_if(steps.begin(), steps.end(),
                                    [&](const Step &step) { return step.quantity == quantity; });
    return found == steps.end() ? nullptr : &*found;
}

Result Calculate(const Inputs &inputs, const Choices &choices) {
    Result r;
    r.inputs = inputs;
    r.choices = choices;
    const Operand L{Quantity::L, inputs.L}, W{Quantity::W, inputs.W}, H{Quantity::H, inputs.H};

    r.Ng = work(r, Quantity::Ng, "0.1 × Td", "0.1 × {0}", {{Quantity::Td, inputs.Td}},
                [](const Values &v) { return 0.1 * v[0]; });

    if (inputs.H < kTallFrom)
        r.Ae = work(r, Quantity::Ae, "[L·W + 2(L + W)·√(H(200 − H)) + π·H(200 − H)] × 10⁻⁶",
                    "[{0} × {1} + 2 × ({0} + {1}) × √({2} × (200 − {2})) + π × {2} × (200 − {2})] "
                    "× 10⁻⁶",
                    {L, W, H}, [](const Values &v) {
                        const double l = v[0], w = v[1], band = v[2] * (200 - v[2]);
                        return (l * w + 2 * (l + w) * std::sqrt(band) + std::numbers::pi * band) *
                               1e-6;
                    });
    else
        r.Ae = work(r, Quantity::Ae, "[L·W + 2H(L + W) + π·H²] × 10⁻⁶",
                    "[{0} × {1} + 2 × {2} × ({0} + {1}) + π × {2}²] × 10⁻⁶", {L, W, H},
                    [](const Values &v) {
                        const double l = v[0], w = v[1], h = v[2];
                        return (l * w + 2 * h * (l + w) + std::numbers::pi * h * h) * 1e-6;
                    });

    r.N = work(r, Quantity::N, "k × Ng × Ae", "{0} × {1} × {2}",
               {{Quantity::k, Factor(choices.k)}, {Quantity::Ng, r.Ng}, {Quantity::Ae, r.Ae}},
               [](const Values &v) { return v[0] * v[1] * v[2]; });
    r.kind = Classify(r.N, choices.use);
    return r;
}

} // namespace strike_count
