#pragma once

// The expected number of lightning strikes a building takes a year, N, and the protection
// class it gives, as GB 50057-2010, Appendix A, works it out for a building that stands
// alone (the buildings around it are not counted).
//
// The page's four texts go in (ParseInputs), with the two choices of its lists (Choices);
// either the first text that is not a usable number comes out, as a message that names its
// box, or the inputs. Calculate turns them into Ng, Ae and N, each with the working that gave
// it (Step), and the class that N alone gives (Classify). The page shows them (TextsOf,
// ResultNote) and CalculationBook writes out the working. The boxes' rules, the formulas and
// the classification are in strike_count.cpp; the texts and the book in
// strike_count_report.cpp. Nothing here keeps state.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/quantity_input.h"
#include "sysutils/sysutils.h"

namespace strike_count {

// The page's boxes, top to bottom.
enum class Input { Length, Width, Height, ThunderstormDays };
inline constexpr std::size_t kInputCount = 4;

// What names each box on the page and in messages: "建筑物长 L", "建筑物宽 W", "建筑物高 H",
// "年平均雷暴日 Td".
std::string_view InputLabel(Input input);

// The correction factor k, by where and how the building stands.
enum class Correction {
    Usual,              // 1
    DampGround,         // 1.5: by a river or lake, low soil resistivity, valley mouths …
    UnearthedMetalRoof, // 1.7: brick-and-timber with a metal roof that is not earthed
    HilltopOrOpenField, // 2: alone on a hilltop or in open country
};

// The building's use, which sets the thresholds N is weighed against.
enum class Use {
    ImportantOrCrowded, // ministerial or provincial offices, other important or crowded
                        // public buildings, places at risk of fire
    Ordinary,           // dwellings, offices and other ordinary civil or industrial buildings
};

// The choices in the order the page lists them.
inline constexpr std::array<Correction, 4> kCorrections{Correction::Usual, Correction::DampGround,
                                                        Correction::UnearthedMetalRoof,
                                                        Correction::HilltopOrOpenField};
inline constexpr std::array<Use, 2> kUses{Use::ImportantOrCrowded, Use::Ordinary};

// What names each list on the page and in the book.
inline constexpr std::string_view kCorrectionLabel = "校正系数 k";
inline constexpr std::string_view kUseLabel = "建筑物性质";

double Factor(Correction k);

// A choice as the page lists it: brief in the closed list ("1.5（河边、湖边等）"), whole in
// the open one and in the book ("1.5：位于河边、湖边…"). A factor is written with settings'
// separator, as every other number.
struct ChoiceText {
    std::string brief;
    std::string whole;
};
ChoiceText TextOf(Correction k, const TFormatSettings &settings = TFormatSettings{});
ChoiceText TextOf(Use use);

// The four boxes: metres, and thunderstorm days a year.
struct Inputs {
    double L = 0, W = 0, H = 0;
    double Td = 0;
};

// The two lists; as constructed, what the page starts with.
struct Choices {
    Correction k = Correction::Usual;
    Use use = Use::Ordinary;
};

// From this height, in metres, Appendix A takes the collection area as a band of width H
// around the building; below it the band narrows to √(H(200 − H)), which is H here too.
inline constexpr double kTallFrom = 100;

// The largest value each box takes: a building larger than this is a typing slip.
inline constexpr double kLargestPlan = 10000;  // L and W, metres
inline constexpr double kLargestHeight = 1000; // metres
inline constexpr double kLargestDays = 365;    // days a year

// A box's text the calculation cannot take, as the page reports it. message names the box
// and may quote the user's text: then text is that text as typed and textOffset the byte of
// message where the quote starts, for a box that shortens or isolates it; else npos.
using InputError = quantity_input::InputFault<Input>;

// texts in the order of Input, each a number as calc/quantity_input.h reads it. Checked top
// to bottom, the first fault wins: empty, not a number, 0 or less, above its largest value.
std::variant<Inputs, InputError> ParseInputs(const std::array<std::string_view, kInputCount> &texts,
                                             const TFormatSettings &settings = TFormatSettings{});

// What N alone makes of the building.
enum class ProtectionClass { Second, Third, Neither };

// Where N starts to give each class, for a use: for ImportantOrCrowded 0.01 and 0.05, for
// Ordinary 0.05 and 0.25.
struct Thresholds {
    double third;  // 第三类 from here, included
    double second; // 第二类 above here; this value itself is still 第三类
};
Thresholds ThresholdsOf(Use use);

// The class for N and the use, N compared as it is (no rounding) with ThresholdsOf(use).
ProtectionClass Classify(double n, Use use);

// The rolling-sphere radius of the class, in metres: 45 and 60; none for Neither.
std::optional<double> SphereRadius(ProtectionClass kind);

// Every number of the calculation. The inputs are quantities too, so that each number is
// printed the same way wherever it stands (FormatQuantity).
enum class Quantity { L, W, H, Td, k, Ng, Ae, N };

// One number put into a formula, and what it is.
struct Operand {
    Quantity quantity = Quantity::L;
    double value = 0;
};

// The working of Ng, Ae or N, kept for the book: value is the formula applied to operands
// and to nothing else, so the numbers the book puts into a formula are the ones it used.
struct Step {
    Quantity quantity = Quantity::Ng;
    std::string_view formula;     // in symbols: "0.1 × Td"
    std::string_view substituted; // the same, "{i}" where operands[i] goes: "0.1 × {0}"
    std::vector<Operand> operands;
    double value = 0;
};

struct Result {
    Inputs inputs;
    Choices choices;
    double Ng = 0; // ground flash density, strikes per km² a year
    double Ae = 0; // equivalent collection area, km²
    double N = 0;  // expected strikes a year
    ProtectionClass kind = ProtectionClass::Neither;
    // Ng, Ae and N, in the order worked out.
    std::vector<Step> steps;

    // The step that gave quantity, or null for an input.
    const Step *StepOf(Quantity quantity) const;
};

Result Calculate(const Inputs &inputs, const Choices &choices = Choices{});

// value as the page and the book print that quantity, with settings' separator: L, W, H,
// Td and Ng with 2 decimals, Ae with 6, N as FormatN, k as exact as it is ("1.5").
std::string FormatQuantity(Quantity quantity, double value,
                           const TFormatSettings &settings = TFormatSettings{});

// N with 4 decimals; where those read as one of the thresholds (0.01, 0.05, 0.25) that N is
// not, 6 significant digits, or as many more as it takes to differ from it, so that the
// number shown never seems to say another class than the one N gives.
std::string FormatN(double n, const TFormatSettings &settings = TFormatSettings{});

// The result boxes' texts.
struct ResultTexts {
    std::string Ng, Ae, N;
    std::string kind; // "第二类", "第三类" or "按 N 不属第二、三类"
    std::string hr;   // "45", "60" or "—"
};
ResultTexts TextsOf(const Result &result, const TFormatSettings &settings = TFormatSettings{});

// The line under the results: the building is taken alone, and the class is judged by N
// alone, while other clauses of the standard class some buildings whatever their N.
std::string_view ResultNote();

// The calculation book (计算书) as plain text, lines ending in "\n": 1 计算依据 (the
// standard and the appendix), 2 已知条件 (the inputs and the choices in whole), 3 计算过程
// (each formula in symbols, then with the numbers put in, then its value), 4 计算结果 (N, the
// class and the comparison that gave it, hr, and what N alone does not decide).
std::string CalculationBook(const Result &result,
                            const TFormatSettings &settings = TFormatSettings{});

} // namespace strike_count
