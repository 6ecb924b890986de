/*
 * Checks which entries the physical ranges take and how a refused entry is worded. Each row of the
 * table becomes one run of the parameterized test: its name and range go through PhysicalField
 * into a NumberField, and NumberRefusal judges entries as text against it. An empty answer means
 * the entry is taken. A separate test pins the full sentence for two ranges.
 */
#include "numerics/physical_ranges.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RangeCase {
    // Goes into the field, so a refusal has to open with it, and it labels the case in test
    // output.
    const char* name;
    PhysicalRange range;
    const char* typical;  // a value real samples and instruments have
    const char* extreme;  // a rare but real value at the edge of the range
};

// Every range takes the values of real samples, and none takes the entries
// that no sample has: zero or a negative amount, 1e30, or text after the
// number.
const RangeCase kRanges[] = {
    {"density", kDensityRange, "0.998234", "1.9"},
    {"viscosity", kViscosityPoiseRange, "0.01002", "14.9"},
    {"relative viscosity", kRelativeViscosityRange, "1", "1490"},
    {"vbar", kVbarRange, "0.73", "0.052"},
    {"molar mass", kMolarMassRange, "100000", "1e10"},
    {"rotor speed", kRotorSpeedRange, "50000", "1000"},
    {"radius", kRadiusRange, "6.5", "60"},
    {"duration", kDurationRange, "36000", "0"},
    {"path length", kPathLengthRange, "1.2", "0.01"},
    {"extinction", kExtinctionRange, "43824", "1e10"},
    {"hydration", kHydrationRange, "0.3", "0"},
    {"frictional ratio", kFrictionalRatioRange, "1.2", "1"},
    {"concentration", kConcentrationRange, "0.5", "0"},
    {"molarity", kMolarityRange, "1", "7.5"},
    {"radial width", kRadialWidthRange, "0.002", "1.2"},
    {"diffusion coefficient", kDiffusionRange, "6.1", "230"},
    {"compressibility", kCompressibilityRange, "4.6", "15"},
    {"photophysics rate", kPhotophysicsRateRange, "0.5", "100"},
    {"limiting signal level", kLimitingSignalLevelRange, "70", "0"},
    {"detection power", kDetectionPowerRange, "1.3", "0.01"},
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicalRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PhysicalRanges, TakeRealValuesAndRefuseImpossibleOnes) {
    const RangeCase c = GetParam();
    const NumberField field = PhysicalField(c.name, c.range);
    EXPECT_EQ(NumberRefusal(field, c.typical), "");
    EXPECT_EQ(NumberRefusal(field, c.extreme), "");
    for (const char* bad : {"1e30", "-1", "5 junk", "5\x01\x07", "nan", ""}) {
        const std::string refusal = NumberRefusal(field, bad);
        // rfind with position 0 matches only at the start of the text, so this is a prefix test.
        EXPECT_EQ(refusal.rfind(std::string(c.name) + " must be finite", 0), 0u) << bad;
    }
    // Zero must be refused only where the range leaves it out: density starts at 0.5 and is
    // checked, duration takes 0 and is skipped.
    if (c.range.low >= 0 && !(c.range.low == 0 && c.range.lowIncluded)) {
        EXPECT_NE(NumberRefusal(field, "0"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Prompts, PhysicalRanges, ::testing::ValuesIn(kRanges));

TEST(PhysicalRanges, TheRefusalSaysTheRange) {
    // An included lower bound reads "at least", an excluded one "above", as the radius shows.
    EXPECT_EQ(NumberRefusal(PhysicalField("the buffer density", kDensityRange), "0"),
              "the buffer density must be finite, at least 0.5 and at most 3");
    EXPECT_EQ(NumberRefusal(PhysicalField("the radius", kRadiusRange), "0"),
              "the radius must be finite, above 0 and at most 100");
}

}  // namespace
