#include "calc/single_rod.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace single_rod;

// A calculation's four texts: required radius, surface height, sphere radius, building.
struct Texts {
    const char *rx, *hx, *hr, *building;
};

struct Row {
    const char *name;
    Texts texts;
    SingleRodOutcome want;
};

// Names the kind of outcome and its texts, so that a failure shows both sides whole.
std::string describe(const SingleRodOutcome &outcome) {
    struct Visitor {
        std::string operator()(const Rejected &r) const { return "Rejected: " + r.message; }
        std::string operator()(const calc::Fault &f) const {
            const std::string box = f.box ? std::to_string(*f.box) : "none";
            const std::string offset =
                f.textOffset == std::string::npos ? "none" : std::to_string(f.textOffset);
            return "Fault of box " + box + " line " + std::to_string(f.line) + ": " + f.message +
                   " / " + f.text + " / quoted at " + offset;
        }
        std::string operator()(const Protected &p) const {
            return "Protected: " + p.radiusText + " / " + p.areaText;
        }
    };
    return std::visit(Visitor{}, outcome);
}

// A text of box that is no integer: the conversion's message, quoting it after the
// apostrophe.
calc::Fault notAnInteger(Input box, const std::string &text) {
    return calc::Fault{"'" + text + "' is not a valid integer value", calc::BoxOf(box), 0, text, 1};
}

// Inputs without a real answer: the message alone, of no box.
calc::Fault noAnswer(std::string_view message) {
    return calc::FaultOf(std::string(message));
}

SingleRodOutcome calculate(single_rod::Quantities &q, const Texts &texts) {
    return calculateSingleRod(q, texts.rx, texts.hx, texts.hr, texts.building);
}

class Outcome : public testing::TestWithParam<Row> {};

TEST_P(Outcome, Matches) {
    const Row &row = GetParam();
    single_rod::Quantities q;
    EXPECT_EQ(describe(calculate(q, row.texts)), describe(row.want));
}

INSTANTIATE_TEST_SUITE_P(
    Calculations, Outcome,
    testing::Values(
        Row{.name = "WorkedExample",
            .texts = {"10", "5", "60", "20"},
            .want = Protected{"21", "1384.74"}},
        Row{.name = "EqualRadiusSucceeds",
            .texts = {"21", "5", "60", "20"},
            .want = Protected{"21", "1384.74"}},
        Row{.name = "OneTooMany",
            .texts = {"22", "5", "60", "20"},
            .want = Rejected{std::string(kRadiusTooLarge)}},
        Row{.name = "FarTooMany",
            .texts = {"30", "5", "60", "20"},
            .want = Rejected{std::string(kRadiusTooLarge)}},
        Row{.name = "RodJustBelowSphere",
            .texts = {"1", "5", "60", "58"},
            .want = Protected{"36", "4069.44"}},
        Row{.name = "RodReachesSphere",
            .texts = {"1", "5", "60", "59"},
            .want = Protected{"36", "4069.44"}},
        Row{.name = "RodCappedAtSphere",
            .texts = {"1", "5", "60", "70"},
            .want = Protected{"36", "4069.44"}},
        Row{.name = "SmallerSphere",
            .texts = {"5", "10", "45", "15"},
            .want = Protected{"6", "113.04"}},
        Row{.name = "LowBuilding", .texts = {"1", "1", "60", "1"}, .want = Protected{"4", "50.24"}},
        Row{.name = "TruncatedBelowRequired",
            .texts = {"3", "3", "60", "3"},
            .want = Rejected{std::string(kRadiusTooLarge)}},
        Row{.name = "SurfaceAtSphereHeight",
            .texts = {"1", "60", "60", "100"},
            .want = Rejected{std::string(kRadiusTooLarge)}},
        Row{.name = "NegativeReach",
            .texts = {"-30", "50", "60", "10"},
            .want = Protected{"-24", "1808.64"}},
        Row{.name = "HexAndBlanks",
            .texts = {"  $A", "0x5", "X3c", "+20"},
            .want = Protected{"21", "1384.74"}},
        // "00" passes the empty check and converts to 0: with a zero sphere and surface
        // the rod is capped at 0, so both products are 0.
        Row{.name = "ZerosFromDoubleZero",
            .texts = {"-1", "00", "00", "20"},
            .want = Protected{"0", "0"}},
        // Building -2: rod height 0, not -1.
        Row{.name = "BuildingMinusTwo",
            .texts = {"-30", "5", "60", "-2"},
            .want = Protected{"-23", "1661.06"}},
        Row{.name = "BuildingMinusOne",
            .texts = {"-30", "5", "60", "-1"},
            .want = Protected{"-23", "1661.06"}},
        Row{.name = "StartupTexts",
            .texts = {"0", "0", "60", "0"},
            .want = Rejected{std::string(kRequiredRadiusEmpty)}},
        Row{.name = "RequiredEmpty",
            .texts = {"", "5", "60", "20"},
            .want = Rejected{std::string(kRequiredRadiusEmpty)}},
        Row{.name = "SurfaceZero",
            .texts = {"10", "0", "60", "20"},
            .want = Rejected{std::string(kSurfaceHeightEmpty)}},
        Row{.name = "SphereEmpty",
            .texts = {"10", "5", "", "20"},
            .want = Rejected{std::string(kSphereRadiusEmpty)}},
        Row{.name = "BuildingZero",
            .texts = {"10", "5", "60", "0"},
            .want = Rejected{std::string(kBuildingHeightEmpty)}},
        Row{.name = "FirstEmptyWins",
            .texts = {"10", "", "", ""},
            .want = Rejected{std::string(kSurfaceHeightEmpty)}},
        Row{.name = "EmptyCheckedBeforeConversion",
            .texts = {"abc", "5", "60", "0"},
            .want = Rejected{std::string(kBuildingHeightEmpty)}},
        Row{.name = "NotANumber",
            .texts = {"10", "5", "abc", "20"},
            .want = notAnInteger(Input::SphereRadius, "abc")},
        Row{.name = "BlanksOnly",
            .texts = {"10", "   ", "60", "20"},
            .want = notAnInteger(Input::SurfaceHeight, "   ")},
        Row{.name = "TrailingBlank",
            .texts = {"10", "5", "60 ", "20"},
            .want = notAnInteger(Input::SphereRadius, "60 ")},
        Row{.name = "LetterO",
            .texts = {"10", "5", "6O", "20"},
            .want = notAnInteger(Input::SphereRadius, "6O")},
        Row{.name = "SignBeforeHex",
            .texts = {"10", "5", "-$3C", "20"},
            .want = notAnInteger(Input::SphereRadius, "-$3C")},
        Row{.name = "FullWidth",
            .texts = {"10", "5", "６０", "20"},
            .want = notAnInteger(Input::SphereRadius, "６０")},
        Row{.name = "AboveInt32",
            .texts = {"10", "5", "60", "2147483648"},
            .want = notAnInteger(Input::BuildingHeight, "2147483648")},
        Row{.name = "FirstBadWins",
            .texts = {"x", "y", "60", "20"},
            .want = notAnInteger(Input::RequiredRadius, "x")},
        Row{.name = "SurfaceBelowGround",
            .texts = {"1", "-5", "60", "20"},
            .want = noAnswer(kNoRealRoot)},
        Row{.name = "SurfaceAboveSphereDiameter",
            .texts = {"1", "121", "60", "20"},
            .want = noAnswer(kNoRealRoot)},
        Row{.name = "RodBelowGround",
            .texts = {"1", "5", "60", "-3"},
            .want = noAnswer(kNoRealRoot)},
        Row{.name = "BuildingAtMaximum",
            .texts = {"1", "5", "60", "2147483647"},
            .want = noAnswer(kOverflow)},
        Row{.name = "SphereDiameterOverflows",
            .texts = {"1", "5", "1073741824", "20"},
            .want = noAnswer(kOverflow)},
        Row{.name = "ProductOverflows",
            .texts = {"1", "5", "46341", "46341"},
            .want = noAnswer(kOverflow)},
        Row{.name = "SurfaceProductOverflows",
            .texts = {"1", "-100000", "60", "20"},
            .want = noAnswer(kOverflow)},
        Row{.name = "MinimumBuilding",
            .texts = {"1", "5", "60", "-2147483648"},
            .want = noAnswer(kOverflow)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Outcome, LargestSphereThatFitsStillComputes) {
    // 46340 * 46340 is the largest square below 2^31: the capped rod's product fits.
    single_rod::Quantities q;
    // sqrt(46340^2) - sqrt(1 * 92679) = 46035.57; 46035^2 * 3.14 = 6654354646.5
    EXPECT_EQ(describe(calculate(q, {"1", "1", "46340", "50000"})),
              describe(Protected{"46035", "6654354646.5"}));
}

TEST(Outcome, AreaUsesTheGivenSeparator) {
    single_rod::Quantities q;
    const auto outcome = calculateSingleRod(q, "10", "5", "60", "20", TFormatSettings{","});
    ASSERT_TRUE(std::holds_alternative<Protected>(outcome));
    EXPECT_EQ(std::get<Protected>(outcome).areaText, "1384,74");
}

// How the quantities change: every member starts at a marker so untouched ones show.
constexpr single_rod::Quantities kMarked{-101, -102, -103, -104, -105, -106};

struct QuantityRow {
    const char *name;
    const char *rx, *hx, *hr, *building;
    single_rod::Quantities after;
};

class Quantities : public testing::TestWithParam<QuantityRow> {};

TEST_P(Quantities, ChangeOnlyAsFarAsTheCalculationGot) {
    const QuantityRow &row = GetParam();
    single_rod::Quantities q = kMarked;
    calculateSingleRod(q, row.rx, row.hx, row.hr, row.building);
    const single_rod::Quantities &want = row.after;
    EXPECT_EQ(q.rodHeight, want.rodHeight);
    EXPECT_EQ(q.reachRadius, want.reachRadius);
    EXPECT_EQ(q.sphereRadius, want.sphereRadius);
    EXPECT_EQ(q.surfaceHeight, want.surfaceHeight);
    EXPECT_EQ(q.buildingHeight, want.buildingHeight);
    EXPECT_EQ(q.requiredRadius, want.requiredRadius);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Quantities,
    testing::Values(
        // rodHeight, reachRadius, sphereRadius, surfaceHeight, buildingHeight, requiredRadius
        QuantityRow{"Protected", "10", "5", "60", "20", {21, 21, 60, 5, 20, 10}},
        QuantityRow{"TooLarge", "30", "5", "60", "20", {21, 21, 60, 5, 20, 30}},
        QuantityRow{"Capped", "1", "5", "60", "70", {60, 36, 60, 5, 70, 1}},
        QuantityRow{"EmptyLast", "10", "5", "60", "", kMarked},
        QuantityRow{"ZeroFirst", "0", "5", "60", "20", kMarked},
        QuantityRow{"BadThird", "10", "5", "abc", "20", {-101, -102, -103, 5, -105, 10}},
        QuantityRow{"BadFirst", "abc", "5", "60", "20", kMarked},
        QuantityRow{"BadLast", "10", "5", "60", "2O", {-101, -102, 60, 5, -105, 10}},
        QuantityRow{"NoRealRoot", "1", "-5", "60", "20", {21, -102, 60, -5, 20, 1}},
        QuantityRow{
            "RodOverflow", "1", "5", "60", "2147483647", {-101, -102, 60, 5, 2147483647, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
