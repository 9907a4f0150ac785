#pragma once

// The expected number of lightning strikes a building takes a year, N, and the protection
// class it gives, as GB 50057-2010, Appendix A, works it out: for a rectangular building
// alone or among neighbours, or for a building of parts of different heights or of any
// plan outline.
//
// The page's texts go in (ParseInputs), with the choices of its lists (Choices); either the
// first text that is not usable comes out, as a message that names its box (and for
// "建筑物各部分" its line), or the inputs. Calculate turns them into Ng, Ae and N, each with
// the working that gave it (Step), and the class that N alone gives (Classify). The page
// shows them (TextsOf, ResultNote) and CalculationBook writes out the working. The boxes'
// rules, the formulas and the classification are in strike_count.cpp; the parts' lines in
// strike_count_parts.cpp, their area in strike_count_area.cpp; the texts and the book in
// strike_count_report.cpp. Nothing here keeps state.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/book.h"
#include "calc/fault.h"
#include "calc/quantity_input.h"
#include "sysutils/sysutils.h"

namespace strike_count {

// The page's boxes, top to bottom (the parts' box stands beside the others, and is read
// after them); the first six hold one number each.
enum class Input {
    Length,
    Width,
    Height,
    ThunderstormDays,
    LowerLength,  // the summed parallel sides of equal or lower neighbours
    TallerLength, // the same of taller ones
    Parts,
};
inline constexpr std::size_t kNumberCount = 6;
inline constexpr std::size_t kInputCount = 7;

// What names each box on the page and in messages: "建筑物长 L", "建筑物宽 W", "建筑物高 H",
// "年平均雷暴日 Td", "较低建筑物平行边长", "较高建筑物平行边长", "建筑物各部分".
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

// The buildings within 2D of this one (2H from 100 m), which may reduce Ae. An equal or
// lower one counts only where it is not within this building's own protection by a sphere
// of 100 m (of H from 100 m): the designer judges that, the book states it.
enum class Surroundings {
    None,            // the building taken alone
    Some,            // on some sides: the summed parallel lengths of each kind
    AllLowerOrEqual, // equal or lower buildings on every side
    AllTaller,       // taller buildings on every side
};

// The choices in the order the page lists them.
inline constexpr std::array<Correction, 4> kCorrections{Correction::Usual, Correction::DampGround,
                                                        Correction::UnearthedMetalRoof,
                                                        Correction::HilltopOrOpenField};
inline constexpr std::array<Use, 2> kUses{Use::ImportantOrCrowded, Use::Ordinary};
inline constexpr std::array<Surroundings, 4> kSurroundings{
    Surroundings::None, Surroundings::Some, Surroundings::AllLowerOrEqual, Surroundings::AllTaller};

// What names each list on the page and in the book.
inline constexpr std::string_view kCorrectionLabel = "校正系数 k";
inline constexpr std::string_view kUseLabel = "建筑物性质";
inline constexpr std::string_view kSurroundingsLabel = "周边建筑物";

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
ChoiceText TextOf(Surroundings around); // the same text in both forms

// A plan point, in metres.
struct Vertex {
    double x = 0, y = 0;
};

// One part of the building: its plan outline (a simple polygon, counter-clockwise or not,
// as typed; a rectangle's four corners counter-clockwise from the lowest x and y), its
// height above the ground, and the line of "建筑物各部分" that holds it, counted from 1 as
// the box shows them (blank lines count). rectangle: typed as two corners.
struct Part {
    double H = 0;
    std::vector<Vertex> outline{};
    int line = 0;
    bool rectangle = false;
};

// The most "建筑物各部分" takes, and the coordinates' bound.
inline constexpr std::size_t kMostParts = 50;
inline constexpr std::size_t kMostPartVertices = 1000;
inline constexpr double kLargestCoordinate = 10000; // |x| and |y|, metres

// The boxes: metres, and thunderstorm days a year. With parts, L, W and H are not read (0),
// nor are the neighbours' lengths, which are read only where some neighbours are chosen.
struct Inputs {
    double L = 0, W = 0, H = 0;
    double Td = 0;
    double lower = 0, taller = 0; // the neighbours' summed parallel lengths, metres
    std::vector<Part> parts{};    // "建筑物各部分", in its order; empty for L × W × H
};

// The lists; as constructed, what the page starts with.
struct Choices {
    Correction k = Correction::Usual;
    Use use = Use::Ordinary;
    Surroundings around = Surroundings::None;
};

// From this height, in metres, Appendix A takes the collection area as a band of width H
// around the building; below it the band narrows to √(H(200 − H)), which is H here too.
inline constexpr double kTallFrom = 100;

// The largest value each box takes: a building larger than this is a typing slip.
inline constexpr double kLargestPlan = 10000;  // L and W, metres
inline constexpr double kLargestHeight = 1000; // metres
inline constexpr double kLargestDays = 365;    // days a year

// A box's text the calculation cannot take (calc/fault.h), its box an Input; for
// "建筑物各部分" it gives the line too.
using InputError = calc::Fault;

// texts in the order of Input, each number as calc/quantity_input.h reads it. Where the parts'
// box holds a part, it stands for L, W and H, which are not read. Checked top to bottom, the
// first fault wins: empty, not a number, 0 or less (a neighbours' length below 0), above its
// largest value; where around is Some and there are no parts, the two lengths together
// beyond the perimeter 2(L + W); then the parts' lines (ParseParts).
std::variant<Inputs, InputError> ParseInputs(const std::array<std::string_view, kInputCount> &texts,
                                             const TFormatSettings &settings = TFormatSettings{},
                                             Surroundings around = Surroundings::None);

// The lines of "建筑物各部分", one part a line: "部分 H x1 y1 x2 y2" the rectangle with those
// opposite corners, "部分 H x1 y1 x2 y2 x3 y3 …" the polygon through three or more vertices,
// at height H. Separators, decimal points, blank lines and line numbers as in the roof page's
// boxes; an empty box is no fault (no parts). The first faulty line's message names its
// number and quotes it: not "部分", fewer than five numbers or an odd number of coordinates,
// a word that is no number, H of 0 or less or above kLargestHeight, a coordinate beyond
// kLargestCoordinate, an outline with no area or whose edges cross, touch or overlap; then
// more than kMostParts parts or kMostPartVertices vertices in all; last a part that neither
// touches nor overlaps the others, since a building's plan is one piece.
std::variant<std::vector<Part>, InputError> ParseParts(std::string_view text);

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
// printed the same way wherever it stands (FormatQuantity). D is the extension width, Ll
// and Lt the neighbours' lengths, A the parts' enclosed area in m².
enum class Quantity { L, W, H, Td, k, Ng, Ae, N, D, Ll, Lt, A };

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

// A part's extension width, as the parts' Ae was worked out with it.
struct PartWidth {
    double H = 0, D = 0;
};

// The plan the parts' Ae encloses: the line through the outer ends of the largest extension
// widths, as one outline (no holes: a courtyard lies within it), for the plan's drawing.
struct Enclosure {
    std::vector<Vertex> outline;
    double area = 0; // m²
};

// The parts' plan grown each by its own D, holes filled: its area, or the fault (naming no
// box) where the geometry refuses it. Each round join has at least kCirclePoints points a full
// turn.
inline constexpr int kCirclePoints = 3600;
std::variant<Enclosure, calc::Fault> EnclosedArea(const std::vector<Part> &parts);

// D for a height: √(H(200 − H)) below kTallFrom, H from there.
double ExtensionWidth(double H);

struct Result {
    Inputs inputs;
    Choices choices;
    double Ng = 0; // ground flash density, strikes per km² a year
    double Ae = 0; // equivalent collection area, km²
    double N = 0;  // expected strikes a year
    // With parts: each part's D in their order, and what Ae encloses.
    std::vector<PartWidth> widths{};
    Enclosure enclosure{};
    ProtectionClass kind = ProtectionClass::Neither;
    // Ng, Ae and N, in the order worked out.
    std::vector<Step> steps;

    // The step that gave quantity, or null for an input.
    const Step *StepOf(Quantity quantity) const;
};

// The neighbour rules apply only to L × W × H: with parts, choices.around is not used.
// With more than one part, or one that is not a rectangle, Ae is EnclosedArea's, which fails
// only where the geometry does: then its fault.
std::variant<Result, calc::Fault> Compute(const Inputs &inputs, const Choices &choices = Choices{});

// Compute for inputs whose area cannot fail: L × W × H, or a single rectangle.
Result Calculate(const Inputs &inputs, const Choices &choices = Choices{});

// Whether the neighbour rules are applied to this result.
bool NeighboursApplied(const Result &result);

// value as the page and the book print that quantity, with settings' separator: L, W, H,
// Td, Ng, D, Ll, Lt and A with 2 decimals, Ae with 6, N as FormatN, k as exact as it is
// ("1.5").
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

// The line under the results: what Ae took into account (the building alone, its
// neighbours, or its parts, whose neighbours are not counted), and that the class is judged
// by N alone, while other clauses of the standard class some buildings whatever their N.
// Before any result, for the choice the page starts with.
std::string ResultNote(const Result &result);
std::string ResultNote();

// The calculation book (计算书): 1 计算依据 (the standard and the appendix), 2 已知条件 (the
// inputs and the choices in whole), 3 计算过程 (each formula in symbols, then with the
// numbers put in, then its value), 4 计算结果 (N, the class and the comparison that gave it,
// hr, and what N alone does not decide). It has no figure: the plan only shows the inputs.
book::Book BookOf(const Result &result, const TFormatSettings &settings = TFormatSettings{});
// The book as plain text, as the clipboard takes it (book::PlainText).
std::string CalculationBook(const Result &result,
                            const TFormatSettings &settings = TFormatSettings{});

} // namespace strike_count
