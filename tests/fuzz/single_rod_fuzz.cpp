// Feeds four arbitrary texts to the calculation and checks that what comes back is well
// formed. Input layout: the four texts separated by '\n' (missing ones are empty).

#include "calc/single_rod.h"
#include "fuzz_texts.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

// Splits the input into four texts, runs the calculation on a fresh Quantities and checks
// whichever outcome came back: a result, a rejection or a fault. A result is compared with the
// fields of q, so those checks have to follow the call that takes q. The four texts are views into
// data and are kept so that a conversion fault can be matched with the box it names.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const std::string_view t1 = nextText(rest), t2 = nextText(rest), t3 = nextText(rest),
                           t4 = nextText(rest);

    single_rod::Quantities q;
    const SingleRodOutcome outcome = calculateSingleRod(q, t1, t2, t3, t4);
    // A valueless variant would pass both get_if tests as null and make the std::get below throw.
    require(!outcome.valueless_by_exception(), "exactly one kind");

    if (const auto *result = std::get_if<single_rod::Protected>(&outcome)) {
        require(!result->radiusText.empty() && !result->areaText.empty(), "both texts");
        require(result->radiusText == IntToStr(q.reachRadius), "radius text is reachRadius");
        require(q.reachRadius >= q.requiredRadius, "result meets the required radius");
        // A result means both roots were real.
        const std::int64_t h = q.rodHeight, hr = q.sphereRadius, hx = q.surfaceHeight;
        // The products are the values under the roots: a rod of 70 with a sphere radius of 30
        // gives 70 * (60 - 70) = -700, so no result may come back.
        require(h * (2 * hr - h) >= 0 && hx * (2 * hr - hx) >= 0, "no result without real roots");
    } else if (const auto *rejected = std::get_if<single_rod::Rejected>(&outcome)) {
        require(!rejected->message.empty(), "rejection has a message");
    } else {
        const calc::Fault &fault = std::get<calc::Fault>(outcome);
        require(!fault.message.empty(), "a fault has a message");
        // A fault with a box comes from converting that box's text, one without from the
        // calculation.
        if (fault.box) {
            const std::array<std::string_view, 4> texts{t1, t2, t3, t4};
            require(*fault.box < texts.size() && fault.text == texts[*fault.box],
                    "a conversion's fault quotes its box's text");
            require(fault.message == InvalidIntegerMessage(fault.text), "conversion message");
        } else {
            require(fault.text.empty(), "a calculation's fault quotes nothing");
        }
    }
    return 0;
}
