#include "calc/single_rod.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using namespace single_rod;

// What a calculation should yield, flattened so one table can hold every kind.
enum class Kind { Rejected, ConversionFailure, CalculationError, Protected };

struct Seen {
    Kind kind;
    std::string first;  // message, or radius text
    std::string second; // offending text, or area text
};

Seen flatten(const SingleRodOutcome &outcome) {
    struct Visitor {
        Seen operator()(const Rejected &r) const { return {Kind::Rejected, r.message, ""}; }
        Seen operator()(const ConversionFailure &c) const {
            return {Kind::ConversionFailure, c.message, c.text};
        }
        Seen operator()(const CalculationError &e) const {
            return {Kind::CalculationError, e.message, ""};
        }
        Seen operator()(const Protected &p) const {
            return {Kind::Protected, p.radiusText, p.areaText};
        }
    };
    return std::visit(Visitor{}, outcome);
}

std::string kindName(Kind kind) {
    switch (kind) {
    case Kind::Rejected:
        return "Rejected";
    case Kind::ConversionFailure:
        return "ConversionFailure";
    case Kind::CalculationError:
        return "CalculationError";
    case Kind::Protected:
        return "Protected";
    }
    return "?";
}

struct Row {
    const char *name;
    const char *rx, *hx, *hr, *building;
    Kind kind;
    std::string first;
    std::string second = "";
};

Row protectedRow(const char *name, const char *rx, const char *hx, const char *hr,
                 const char *building, const char *radius, const char *area) {
    return {name, rx, hx, hr, building, Kind::Protected, radius, area};
}

Row rejectedRow(const char *name, const char *rx, const char *hx, const char *hr,
                const char *building, std::string_view message) {
    return {name, rx, hx, hr, building, Kind::Rejected, std::string(message)};
}

Row errorRow(const char *name, const char *rx, const char *hx, const char *hr, const char *building,
             std::string_view message) {
    return {name, rx, hx, hr, building, Kind::CalculationError, std::string(message)};
}

Row convertRow(const char *name, const char *rx, const char *hx, const char *hr,
               const char *building, const char *bad) {
    return {name,
            rx,
            hx,
            hr,
            building,
            Kind::ConversionFailure,
            "'" + std::string(bad) + "' is not a valid integer value",
            bad};
}

class Outcome : public testing::TestWithParam<Row> {};

TEST_P(Outcome, Matches) {
    const Row &row = GetParam();
    single_rod::Quantities q;
    const Seen seen = flatten(calculateSingleRod(q, row.rx, row.hx, row.hr, row.building));
    EXPECT_EQ(kindName(seen.kind), kindName(row.kind));
    EXPECT_EQ(seen.first, row.first);
    EXPECT_EQ(seen.second, row.second);
}

INSTANTIATE_TEST_SUITE_P(
    Calculations, Outcome,
    testing::Values(protectedRow("WorkedExample", "10", "5", "60", "20", "21", "1384.74"),
                    protectedRow("EqualRadiusSucceeds", "21", "5", "60", "20", "21", "1384.74"),
                    rejectedRow("OneTooMany", "22", "5", "60", "20", kRadiusTooLarge),
                    rejectedRow("FarTooMany", "30", "5", "60", "20", kRadiusTooLarge),
                    protectedRow("RodJustBelowSphere", "1", "5", "60", "58", "36", "4069.44"),
                    protectedRow("RodReachesSphere", "1", "5", "60", "59", "36", "4069.44"),
                    protectedRow("RodCappedAtSphere", "1", "5", "60", "70", "36", "4069.44"),
                    protectedRow("SmallerSphere", "5", "10", "45", "15", "6", "113.04"),
                    protectedRow("LowBuilding", "1", "1", "60", "1", "4", "50.24"),
                    rejectedRow("TruncatedBelowRequired", "3", "3", "60", "3", kRadiusTooLarge),
                    rejectedRow("SurfaceAtSphereHeight", "1", "60", "60", "100", kRadiusTooLarge),
                    protectedRow("NegativeReach", "-30", "50", "60", "10", "-24", "1808.64"),
                    protectedRow("HexAndBlanks", "  $A", "0x5", "X3c", "+20", "21", "1384.74"),
                    // "00" passes the empty check and converts to 0: with a zero sphere and surface
                    // the rod is capped at 0, so both products are 0.
                    protectedRow("ZerosFromDoubleZero", "-1", "00", "00", "20", "0", "0"),
                    // Building -2: rod height 0, not -1.
                    protectedRow("BuildingMinusTwo", "-30", "5", "60", "-2", "-23", "1661.06"),
                    protectedRow("BuildingMinusOne", "-30", "5", "60", "-1", "-23", "1661.06"),
                    rejectedRow("StartupTexts", "0", "0", "60", "0", kRequiredRadiusEmpty),
                    rejectedRow("RequiredEmpty", "", "5", "60", "20", kRequiredRadiusEmpty),
                    rejectedRow("SurfaceZero", "10", "0", "60", "20", kSurfaceHeightEmpty),
                    rejectedRow("SphereEmpty", "10", "5", "", "20", kSphereRadiusEmpty),
                    rejectedRow("BuildingZero", "10", "5", "60", "0", kBuildingHeightEmpty),
                    rejectedRow("FirstEmptyWins", "10", "", "", "", kSurfaceHeightEmpty),
                    rejectedRow("EmptyCheckedBeforeConversion", "abc", "5", "60", "0",
                                kBuildingHeightEmpty),
                    convertRow("NotANumber", "10", "5", "abc", "20", "abc"),
                    convertRow("BlanksOnly", "10", "   ", "60", "20", "   "),
                    convertRow("TrailingBlank", "10", "5", "60 ", "20", "60 "),
                    convertRow("LetterO", "10", "5", "6O", "20", "6O"),
                    convertRow("SignBeforeHex", "10", "5", "-$3C", "20", "-$3C"),
                    convertRow("FullWidth", "10", "5", "６０", "20", "６０"),
                    convertRow("AboveInt32", "10", "5", "60", "2147483648", "2147483648"),
                    convertRow("FirstBadWins", "x", "y", "60", "20", "x"),
                    errorRow("SurfaceBelowGround", "1", "-5", "60", "20", kNoRealRoot),
                    errorRow("SurfaceAboveSphereDiameter", "1", "121", "60", "20", kNoRealRoot),
                    errorRow("RodBelowGround", "1", "5", "60", "-3", kNoRealRoot),
                    errorRow("BuildingAtMaximum", "1", "5", "60", "2147483647", kOverflow),
                    errorRow("SphereDiameterOverflows", "1", "5", "1073741824", "20", kOverflow),
                    errorRow("ProductOverflows", "1", "5", "46341", "46341", kOverflow),
                    errorRow("SurfaceProductOverflows", "1", "-100000", "60", "20", kOverflow),
                    errorRow("MinimumBuilding", "1", "5", "60", "-2147483648", kOverflow)),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Outcome, LargestSphereThatFitsStillComputes) {
    // 46340 * 46340 is the largest square below 2^31: the capped rod's product fits.
    single_rod::Quantities q;
    const Seen seen = flatten(calculateSingleRod(q, "1", "1", "46340", "50000"));
    EXPECT_EQ(kindName(seen.kind), "Protected");
    // sqrt(46340^2) - sqrt(1 * 92679) = 46035.57; 46035^2 * 3.14 = 6654354646.5
    EXPECT_EQ(seen.first, "46035");
    EXPECT_EQ(seen.second, "6654354646.5");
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
