// Feeds arbitrary numbers through the rolling-sphere computation (check, coverage, the
// height at a point and the named values) and checks that what comes back is well formed.
// Input layout: the bytes are read as doubles, little-endian, 8 at a time: hr, hx, then
// conductors of 6 numbers each (kind, x1, y1, x2, y2, h; a rod where kind < 0.5, using x1,
// y1), at most 6 of them so that a run stays short. The plan is fixed and coarse.

#include "calc/rolling_sphere.h"
#include "fuzz_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <variant>

namespace {

using namespace rolling_sphere;

struct Reader {
    const std::uint8_t *data;
    std::size_t size;
    bool More() const { return size >= sizeof(double); }
    double Next() {
        double value = 0;
        if (More()) {
            std::memcpy(&value, data, sizeof value);
            data += sizeof value;
            size -= sizeof value;
        }
        return value;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Reader in{data, size};
    Arrangement a{in.Next(), {}};
    const double hx = in.Next();
    while (in.More() && a.conductors.size() < 6) {
        const double kind = in.Next(), x1 = in.Next(), y1 = in.Next(), x2 = in.Next(),
                     y2 = in.Next(), h = in.Next();
        if (kind < 0.5)
            a.conductors.push_back(Rod{x1, y1, h});
        else
            a.conductors.push_back(Wire{x1, y1, x2, y2, h});
    }

    // What no computation takes gets nothing; the grid is not asked for it at all, since a
    // page never gives it one.
    if (!Computable(a)) {
        require(NamedValues(a, hx).empty(), "nothing named from a fault");
        require(!ProtectedHeight(a, 0, 0), "no height from a fault");
        require(!Margin(a, 0, 0, hx), "no margin from a fault");
        return 0;
    }
    const Plan plan{-50, -50, 50, 50, 24, 24};
    const auto coverage = CoverageAt(a, hx, plan);
    if (const auto *c = std::get_if<Coverage>(&coverage)) {
        require(c->margins.size() == 24u * 24u, "a margin per cell");
        // Below, a margin is bounded by hr and the grid's own slack, which may be far
        // larger than a tiny hr: only finite is asked.
        for (const double m : c->margins)
            require(std::isfinite(m) && m <= c->largestMargin + 1e-9,
                    "margins finite and no more than the grid looks for");
    } else {
        require(!std::get<Fault>(coverage).message.empty(), "a plan fault says what it is");
        require(!std::get<Fault>(coverage).box, "a plan fault names no box");
    }
    if (const auto h = ProtectedHeight(a, 0, 0))
        require(std::isfinite(*h) && *h > 0 && *h <= kLargestCoordinate + 2 * a.hr,
                "a height in range");
    for (const NamedValue &v : NamedValues(a, hx)) {
        require(!v.conductors.empty(), "a named value names its conductors");
        for (const auto value : {v.closedForm, v.exact})
            require(!value || std::isfinite(*value), "named values finite");
    }
    return 0;
}
