// Feeds arbitrary texts through the two-rod page's path (parse, calculate, the texts shown
// and the calculation book) and checks that what comes back is well formed. Input layout:
// the decimal separator, then the five texts in the order of two_rod::Input, separated by
// '\n' (missing ones are empty).

#include "calc/measure_text.h"
#include "calc/two_rod.h"
#include "fuzz_texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace two_rod;

bool isLength(std::optional<double> value, double largest) {
    // Rounding may leave a length a hair below 0 where it is 0 in exact arithmetic.
    return !value || (std::isfinite(*value) && *value >= -1e-9 && *value <= largest);
}

void checkError(const InputError &error, const std::array<std::string_view, kInputCount> &texts,
                const TFormatSettings &settings) {
    require(error.box && *error.box < kInputCount, "the error names an input");
    const std::size_t index = *error.box;
    require(error.line == 0, "a box of one number has no lines");
    require(
        error.message.starts_with("“" + std::string(InputLabel(static_cast<Input>(index))) + "”"),
        "the message names its box");
    if (error.textOffset == std::string::npos) {
        require(error.text.empty(), "no text without its place");
    } else {
        require(error.text == texts[index], "the text as typed");
        require(error.message.compare(error.textOffset, error.text.size(), error.text) == 0,
                "the text where the offset says");
    }
    // Every box above the faulty one holds a usable number on its own.
    for (std::size_t i = 0; i < index; ++i) {
        std::array<std::string_view, kInputCount> one{"1", "1", "1", "1", "1"};
        one[i] = texts[i];
        require(std::holds_alternative<Inputs>(ParseInputs(one, settings)), "the first fault wins");
    }
}

void checkResult(const Inputs &in, const TFormatSettings &settings) {
    require(in.hr > 0 && in.h1 > 0 && in.h2 > 0 && in.D > 0 && in.hx >= 0, "inputs in range");
    require(in.hr <= kLargestInput && in.h1 <= kLargestInput && in.h2 <= kLargestInput &&
                in.D <= kLargestInput && in.hx <= kLargestInput,
            "inputs at most the largest");

    const Result r = Calculate(in);
    require(r.h1 <= in.hr && r.h2 <= in.hr, "heights used at most hr");
    require(r.rod1Capped == (in.h1 > in.hr) && r.rod2Capped == (in.h2 > in.hr), "capped flags");
    const double largest = 2 * kLargestInput;
    require(isLength(r.r01, largest) && isLength(r.r02, largest), "ground radii");
    require(isLength(r.k, largest) && isLength(r.rx1, largest) && isLength(r.rx2, largest),
            "radii at hx");
    require(r.k.has_value() == (in.hx < in.hr), "k exactly below hr");
    require((r.kind == Case::Separate) == (in.D >= r.r01 + r.r02), "separate exactly when apart");
    require(r.D1.has_value() == (r.kind != Case::Separate) && r.D2.has_value() == r.D1.has_value(),
            "D1 and D2 unless separate");
    const bool joint = r.kind == Case::Joint;
    require(r.b0.has_value() == joint && r.h0.has_value() == joint, "b0 and h0 when joint");
    require(!r.bx || joint, "bx only when joint");
    if (joint) {
        require(*r.D1 > 0 && *r.D1 < in.D, "CE between the rods");
        require(isLength(r.b0, largest) && isLength(r.h0, in.hr) && isLength(r.bx, largest),
                "joint lengths");
        require(*r.h0 <= std::min(r.h1, r.h2) + 1e-9, "h0 not above either rod");
    }

    for (const auto value : {r.rx1, r.rx2, r.b0, r.h0, r.bx})
        require(!measure::Length(value, settings).starts_with('-'), "no negative length shown");

    const std::string note = CaseNote(r);
    std::size_t characters = 0;
    for (const char c : note)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    require(!note.empty() && characters <= 60, "the note fits two lines");
    require(SketchDescription(r, settings).starts_with("双支避雷针保护范围示意图："),
            "sketch description");

    const std::string book = CalculationBook(r, settings);
    std::size_t at = 0;
    for (const char *section :
         {"一、计算依据\n", "二、已知条件\n", "三、计算过程\n", "四、计算结果\n"}) {
        at = book.find(section, at);
        require(at != std::string::npos, "the book's sections in order");
    }
    require(book.ends_with('\n'), "the book ends its last line");
    if (settings.DecimalSeparator.find('{') == std::string::npos)
        require(book.find('{') == std::string::npos, "every operand put into its formula");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const TFormatSettings settings{std::string(nextText(rest))};
    std::array<std::string_view, kInputCount> texts;
    for (std::string_view &text : texts)
        text = nextText(rest);

    const auto outcome = ParseInputs(texts, settings);
    if (const auto *error = std::get_if<InputError>(&outcome))
        checkError(*error, texts, settings);
    else
        checkResult(std::get<Inputs>(outcome), settings);
    return 0;
}
