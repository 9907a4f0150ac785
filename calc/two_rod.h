#pragma once

// Protection of two lightning rods by the rolling-sphere method, as GB 50057-2010,
// Appendix D, constructs it: for rods of equal height (D.0.2) and of unequal height (D.0.3).
//
// The page's five texts go in (ParseInputs, calc/two_rod_inputs.h); either the first one
// that is not a usable number comes out, as a message that names its box, or the inputs in
// metres. Calculate turns those into every quantity of the construction, each with the
// working that gave it (Step); the page shows them (measure::Length, CaseNote), the sketch
// draws them, and CalculationBook writes out that working. The formulas are in
// two_rod.cpp, the texts and the book in two_rod_report.cpp, the boxes' rules in
// two_rod_inputs.cpp. Nothing here keeps state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/book.h"
#include "calc/two_rod_inputs.h"
#include "sysutils/sysutils.h"

namespace two_rod {

// Which construction applies between the rods.
enum class Case {
    // D < r01 + r02 and the line CE falls between the rods: the rods protect jointly.
    Joint,
    // D >= r01 + r02: each rod is taken as a single rod ("各按单支避雷针计算").
    Separate,
    // The ground circles meet, but CE does not fall between the rods (D1 <= 0 or D1 >= D):
    // one rod's zone reaches past the other; no joint construction between them.
    Outside,
};

// The quantities that are worked out by a formula, as the book names them.
enum class Quantity { k, r01, r02, rx1, rx2, RadiiSum, D1, D2, b0, h0, bx };

// How one quantity was worked out: the book prints these, so that what it shows is what was
// computed. value came from operands alone, by the formula that formula and substituted
// write.
struct Step {
    Quantity quantity = Quantity::k;
    std::string_view name;    // "k"; empty where the formula names the quantity ("r01 + r02")
    std::string_view formula; // in symbols: "√(hx(2hr − hx))"
    // The formula with the numbers put in: "{0}" stands for operands[0], and so on.
    std::string_view substituted;
    std::vector<double> operands;
    double value = 0;
};

// Every quantity of the construction, in metres. A quantity that does not apply is empty.
struct Result {
    Inputs inputs;
    // The heights used: a rod higher than hr counts as hr (D.0.1, item 2).
    double h1 = 0, h2 = 0;
    bool rod1Capped = false, rod2Capped = false;
    double r01 = 0, r02 = 0; // ground radius of each rod: sqrt(h(2hr - h))
    // sqrt(hx(2hr - hx)); empty where hx >= hr, where nothing is protected at hx.
    std::optional<double> k;
    // r0 - k; empty where hx >= the rod's height used.
    std::optional<double> rx1, rx2;
    Case kind = Case::Separate;
    // Joint only: D1 from rod 1 to CE, D2 = D - D1, b0 = sqrt(r01^2 - D1^2),
    // h0 = hr - sqrt((hr - h1)^2 + D1^2). D1 and D2 are also given for Outside.
    std::optional<double> D1, D2, b0, h0;
    // b0 - k; Joint with hx < h0 only.
    std::optional<double> bx;
    // Each quantity above that a formula gave, in the order worked out, and r01 + r02, which
    // D is weighed against.
    std::vector<Step> steps;

    // The step that gave quantity, or null where it was not worked out.
    const Step *StepOf(Quantity quantity) const;
};

Result Calculate(const Inputs &inputs);

// The line the page shows under the results: which case applies and why each "—" is one,
// and any rod taken as hr. At most about 60 characters, for two lines of the result group.
std::string CaseNote(const Result &result);

// What the sketch shows, for screen readers: the case and the main values.
std::string SketchDescription(const Result &result,
                              const TFormatSettings &settings = TFormatSettings{});

// The calculation book (计算书): 1 计算依据 (the standard and the appendix), 2 已知条件 (the
// inputs and the heights used), 3 计算过程 (each formula in symbols, then with the numbers
// put in, then its value), 4 计算结果 (the values and the case), then the sketch.
book::Book BookOf(const Result &result, const TFormatSettings &settings = TFormatSettings{});
// The book as plain text, as the clipboard takes it (book::PlainText).
std::string CalculationBook(const Result &result,
                            const TFormatSettings &settings = TFormatSettings{});

} // namespace two_rod
