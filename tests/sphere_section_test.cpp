#include "calc/sphere_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using rolling_sphere::ProtectedRadius;

// The radius a conductor protects at hx: where it is higher than hr it counts as hr, and
// where it does not reach above hx it protects nothing.
struct RadiusRow {
    const char *name;
    double h, hr, hx;
    double want;
};

class ProtectedRadiusAt : public testing::TestWithParam<RadiusRow> {};

TEST_P(ProtectedRadiusAt, Matches) {
    const RadiusRow &row = GetParam();
    EXPECT_NEAR(ProtectedRadius(row.h, row.hr, row.hx), row.want, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, ProtectedRadiusAt,
    testing::Values(
        // √(30 × 90) − √(10 × 110)
        RadiusRow{"Rod", 30, 60, 10, std::sqrt(2700.0) - std::sqrt(1100.0)},
        RadiusRow{"OnTheGround", 30, 60, 0, std::sqrt(2700.0)},
        // A rod of 80 m counts as 60: √(60 × 60) − √(10 × 110)
        RadiusRow{"HigherThanHrCountsAsHr", 80, 60, 10, 60 - std::sqrt(1100.0)},
        RadiusRow{"AtHx", 10, 60, 10, 0}, RadiusRow{"BelowHx", 5, 60, 10, 0}),
    [](const testing::TestParamInfo<RadiusRow> &info) { return std::string(info.param.name); });

} // namespace
