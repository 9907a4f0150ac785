#include "calc/two_rod.h"

#include "calc/sphere_section.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace two_rod {

namespace {

using Operands = std::vector<double>;

// How the book writes a quantity's formula: see Step.
struct Notation {
    Quantity quantity;
    std::string_view name, formula, substituted;
};

// Works out one quantity from its operands and keeps the working for the book. The rule
// cannot capture anything, so the value depends on no number that the book does not print.
double work(Result &r, const Notation &notation, Operands operands,
            double (*rule)(const Operands &)) {
    const double value = rule(operands);
    r.steps.push_back({notation.quantity, notation.name, notation.formula, notation.substituted,
                       std::move(operands), value});
    return value;
}

// How far from its centre's vertical a sphere of radius hr resting on the ground reaches at
// height h: a rod's ground radius when h is its tip, k when h is hx.
double sphereSection(const Operands &heightAndRadius) {
    return rolling_sphere::SectionRadius(heightAndRadius[0], heightAndRadius[1]);
}

double difference(const Operands &o) {
    return o[0] - o[1];
}

} // namespace

const Step *Result::StepOf(Quantity quantity) const {
    const auto found = std::find_if(steps.begin(), steps.end(),
                                    [&](const Step &step) { return step.quantity == quantity; });
    return found == steps.end() ? nullptr : &*found;
}

Result Calculate(const Inputs &inputs) {
    Result r;
    r.inputs = inputs;
    const double hr = inputs.hr, hx = inputs.hx, D = inputs.D;
    r.rod1Capped = inputs.h1 > hr;
    r.rod2Capped = inputs.h2 > hr;
    r.h1 = r.rod1Capped ? hr : inputs.h1;
    r.h2 = r.rod2Capped ? hr : inputs.h2;
    r.r01 = work(r, {Quantity::r01, "r01", "√(h1(2hr − h1))", "√({0} × (2 × {1} − {0}))"},
                 {r.h1, hr}, sphereSection);
    r.r02 = work(r, {Quantity::r02, "r02", "√(h2(2hr − h2))", "√({0} × (2 × {1} − {0}))"},
                 {r.h2, hr}, sphereSection);

    if (hx < hr)
        r.k = work(r, {Quantity::k, "k", "√(hx(2hr − hx))", "√({0} × (2 × {1} − {0}))"}, {hx, hr},
                   sphereSection);
    if (r.k && hx < r.h1)
        r.rx1 = work(r, {Quantity::rx1, "rx1", "r01 − k", "{0} − {1}"}, {r.r01, *r.k}, difference);
    if (r.k && hx < r.h2)
        r.rx2 = work(r, {Quantity::rx2, "rx2", "r02 − k", "{0} − {1}"}, {r.r02, *r.k}, difference);

    const double radiiSum = work(r, {Quantity::RadiiSum, "", "r01 + r02", "{0} + {1}"},
                                 {r.r01, r.r02}, [](const Operands &o) { return o[0] + o[1]; });
    if (D >= radiiSum) {
        r.kind = Case::Separate;
        return r;
    }

    // D1 is where the two ground circles' common chord CE crosses the line between the rods.
    // For equal rods it is the midpoint; said so, rather than left to the rounding of D²/2D.
    double d1 = 0;
    if (r.h1 == r.h2)
        d1 = work(r, {Quantity::D1, "D1", "D / 2", "{0} / 2"}, {D},
                  [](const Operands &o) { return o[0] / 2; });
    else
        d1 = work(r,
                  {Quantity::D1, "D1", "((hr − h2)² − (hr − h1)² + D²) / (2D)",
                   "(({0} − {1})² − ({0} − {2})² + {3}²) / (2 × {3})"},
                  {hr, r.h2, r.h1, D}, [](const Operands &o) {
                      const double a2 = o[0] - o[1], a1 = o[0] - o[2], d = o[3];
                      return (a2 * a2 - a1 * a1 + d * d) / (2 * d);
                  });
    r.D1 = d1;
    r.D2 = work(r, {Quantity::D2, "D2", "D − D1", "{0} − {1}"}, {D, d1}, difference);
    if (d1 <= 0 || d1 >= D) {
        r.kind = Case::Outside;
        return r;
    }

    r.kind = Case::Joint;
    // Factored, so that the difference keeps its digits when the circles barely overlap;
    // rounding may still leave it a hair below 0 there, which is 0.
    r.b0 = work(
        r, {Quantity::b0, "b0", "√(r01² − D1²)", "√({0}² − {1}²)"}, {r.r01, d1},
        [](const Operands &o) { return std::sqrt(std::max(0.0, (o[0] - o[1]) * (o[0] + o[1]))); });
    r.h0 = work(r, {Quantity::h0, "h0", "hr − √((hr − h1)² + D1²)", "{0} − √(({0} − {1})² + {2}²)"},
                {hr, r.h1, d1}, [](const Operands &o) {
                    const double a1 = o[0] - o[1];
                    return std::max(0.0, o[0] - std::sqrt(a1 * a1 + o[2] * o[2]));
                });
    if (r.k && hx < *r.h0)
        r.bx = work(r, {Quantity::bx, "bx", "b0 − k", "{0} − {1}"}, {*r.b0, *r.k}, difference);
    return r;
}

} // namespace two_rod
