#include "calc/strike_count.h"

#include "calc/quantity_input.h"
#include "calc/sphere_section.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace strike_count {

namespace {

using quantity_input::Lower;

// Every box of the building needs a value above 0: a building without a length, or a place
// without thunderstorms, has nothing to count. A neighbours' length may be 0: none of that
// kind; its bound here is only against typing slips, the perimeter bounds it below.
constexpr std::array<quantity_input::Rule, kNumberCount> kRules{{
    {"建筑物长 L", Lower::AboveZero, kLargestPlan, "米"},
    {"建筑物宽 W", Lower::AboveZero, kLargestPlan, "米"},
    {"建筑物高 H", Lower::AboveZero, kLargestHeight, "米"},
    {"年平均雷暴日 Td", Lower::AboveZero, kLargestDays, "天"},
    {"较低建筑物平行边长", Lower::ZeroOrMore, 4 * kLargestPlan, "米"},
    {"较高建筑物平行边长", Lower::ZeroOrMore, 4 * kLargestPlan, "米"},
}};

constexpr std::string_view kPartsLabel = "建筑物各部分";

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
    return input == Input::Parts ? kPartsLabel : quantity_input::LabelOf(kRules, input);
}

std::variant<Inputs, InputError> ParseInputs(const std::array<std::string_view, kInputCount> &texts,
                                             const TFormatSettings &settings, Surroundings around) {
    // The parts are read first only to know which boxes they stand for; a fault of theirs
    // still waits for the boxes above them.
    auto parts = ParseParts(texts[static_cast<std::size_t>(Input::Parts)]);
    // A faulty line is meant as a part too.
    const auto *read = std::get_if<std::vector<Part>>(&parts);
    const bool withParts = !read || !read->empty();
    const bool neighbours = around == Surroundings::Some && !withParts;

    Inputs in;
    std::array<double *, kNumberCount> values{&in.L, &in.W, &in.H, &in.Td, &in.lower, &in.taller};
    for (std::size_t i = 0; i < kNumberCount; ++i) {
        const auto input = static_cast<Input>(i);
        const bool ofTheBox = input == Input::Length || input == Input::Width || input == Input::Height;
        const bool ofNeighbours = input == Input::LowerLength || input == Input::TallerLength;
        if ((ofTheBox && withParts) || (ofNeighbours && !neighbours))
            continue;
        auto value = quantity_input::Read(texts[i], kRules[i], i, settings);
        if (auto *fault = std::get_if<calc::Fault>(&value))
            return std::move(*fault);
        *values[i] = std::get<double>(value);
    }
    if (neighbours && in.lower + in.taller > 2 * (in.L + in.W))
        return calc::BoxFault(Input::TallerLength,
                              "“较低建筑物平行边长”与“较高建筑物平行边长”之和不能大于建筑物的周长 "
                              "2(L + W) = " +
                                  FloatToStr(2 * (in.L + in.W), settings) + " 米！");
    if (auto *fault = std::get_if<InputError>(&parts))
        return std::move(*fault);
    in.parts = std::get<std::vector<Part>>(std::move(parts));
    return in;
}

double ExtensionWidth(double H) {
    // The section of the sphere of 100 m that the band's edge is drawn by.
    return H < kTallFrom ? rolling_sphere::SectionRadius(H, kTallFrom) : H;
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

bool NeighboursApplied(const Result &result) {
    return result.inputs.parts.empty() && result.choices.around != Surroundings::None;
}

namespace {

// Whether the parts are one rectangle, whose Ae the closed form gives.
bool oneRectangle(const Inputs &in) {
    return in.parts.size() == 1 && in.parts[0].rectangle;
}

// The neighbours' rules, with D worked out first, as the book shows it.
void aroundNeighbours(Result &r) {
    const Inputs &in = r.inputs;
    const Operand L{Quantity::L, in.L}, W{Quantity::W, in.W}, H{Quantity::H, in.H};
    const double D = in.H < kTallFrom
                         ? work(r, Quantity::D, "√(H(200 − H))", "√({0} × (200 − {0}))", {H},
                                [](const Values &v) { return std::sqrt(v[0] * (200 - v[0])); })
                         : work(r, Quantity::D, "H", "{0}", {H},
                                [](const Values &v) { return v[0]; });
    const Operand d{Quantity::D, D};
    switch (r.choices.around) {
    case Surroundings::Some:
        r.Ae = work(r, Quantity::Ae,
                    "[L·W + 2(L + W)·D + π·D² − (D/2)·Ll − D·Lt] × 10⁻⁶",
                    "[{0} × {1} + 2 × ({0} + {1}) × {2} + π × {2}² − ({2}/2) × {3} − {2} × {4}] "
                    "× 10⁻⁶",
                    {L, W, d, {Quantity::Ll, in.lower}, {Quantity::Lt, in.taller}},
                    [](const Values &v) {
                        const double l = v[0], w = v[1], D = v[2];
                        return (l * w + 2 * (l + w) * D + std::numbers::pi * D * D -
                                D / 2 * v[3] - D * v[4]) *
                               1e-6;
                    });
        return;
    case Surroundings::AllLowerOrEqual:
        r.Ae = work(r, Quantity::Ae, "[L·W + (L + W)·D + π·D²/4] × 10⁻⁶",
                    "[{0} × {1} + ({0} + {1}) × {2} + π × {2}²/4] × 10⁻⁶", {L, W, d},
                    [](const Values &v) {
                        const double l = v[0], w = v[1], D = v[2];
                        return (l * w + (l + w) * D + std::numbers::pi * D * D / 4) * 1e-6;
                    });
        return;
    case Surroundings::AllTaller:
    case Surroundings::None:
        break;
    }
    r.Ae = work(r, Quantity::Ae, "L·W × 10⁻⁶", "{0} × {1} × 10⁻⁶", {L, W},
                [](const Values &v) { return v[0] * v[1] * 1e-6; });
}

} // namespace

std::variant<Result, calc::Fault> Compute(const Inputs &given, const Choices &choices) {
    Result r;
    r.inputs = given;
    r.choices = choices;
    Inputs &inputs = r.inputs;
    if (!inputs.parts.empty()) {
        for (const Part &part : inputs.parts)
            r.widths.push_back({part.H, ExtensionWidth(part.H)});
        auto area = EnclosedArea(inputs.parts);
        if (auto *enclosed = std::get_if<Enclosure>(&area))
            r.enclosure = std::move(*enclosed);
        if (oneRectangle(inputs)) {
            // The closed form, with the rectangle's sides as L and W; the plan draws the
            // outline the geometry found, where it found one.
            const std::vector<Vertex> &o = inputs.parts[0].outline;
            inputs.L = o[1].x - o[0].x;
            inputs.W = o[2].y - o[1].y;
            inputs.H = inputs.parts[0].H;
            const double D = r.widths[0].D;
            r.enclosure.area = inputs.L * inputs.W + 2 * (inputs.L + inputs.W) * D +
                               std::numbers::pi * D * D;
        } else if (auto *fault = std::get_if<calc::Fault>(&area)) {
            return std::move(*fault);
        }
    }
    const Operand L{Quantity::L, inputs.L}, W{Quantity::W, inputs.W}, H{Quantity::H, inputs.H};

    r.Ng = work(r, Quantity::Ng, "0.1 × Td", "0.1 × {0}", {{Quantity::Td, inputs.Td}},
                [](const Values &v) { return 0.1 * v[0]; });

    if (!inputs.parts.empty() && !oneRectangle(inputs))
        r.Ae = work(r, Quantity::Ae, "A × 10⁻⁶", "{0} × 10⁻⁶", {{Quantity::A, r.enclosure.area}},
                    [](const Values &v) { return v[0] * 1e-6; });
    else if (NeighboursApplied(r))
        aroundNeighbours(r);
    else if (inputs.H < kTallFrom)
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

Result Calculate(const Inputs &inputs, const Choices &choices) {
    auto computed = Compute(inputs, choices);
    if (auto *fault = std::get_if<calc::Fault>(&computed))
        throw std::runtime_error(fault->message);
    return std::get<Result>(std::move(computed));
}

} // namespace strike_count
