// The reading of boundary-element output, the extrapolation of its diffusion
// coefficients to an infinitely fine triangulation and the s-value that
// follows, against values computed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/calculators/boundary_element_results.h"

namespace {

constexpr double kResultsD0 = 6.0e-7;

// D of a model with N triangles that converges as D0 (1 + 2/N).
float ConvergingD(double n, double offset = 0) {
    return static_cast<float>(kResultsD0 * (1.0 + 2.0 / n) + offset);
}

// One record as the programs write it: the triangle count after the patch
// marker, further lines, then the exact translational diffusion coefficient.
std::string ResultsRecord(const std::string& triangles, const std::string& diffusion) {
    return "  Number of Surface Patches  " + triangles +
           "\n  Radius of gyration   12.3\n  DTT(EXACT) = " + diffusion + "   cm2/s\n";
}
std::string ResultsRecord(int triangles, float diffusion) {
    char d[32];
    std::snprintf(d, sizeof d, "%.7e", double(diffusion));
    return ResultsRecord(std::to_string(triangles), d);
}

std::vector<BoundaryElementModel> Models(const std::vector<int>& triangles,
                                         const std::vector<float>& d) {
    std::vector<BoundaryElementModel> models;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        models.push_back({float(triangles[i]), d[i]});
    }
    return models;
}

// What is read from text of each shape: records in order of their triangle
// counts, the largest first; the words after the markers however spaced;
// the records that give no usable count or D left out.
TEST(ParseBoundaryElementOutput, ReadsTheRecordsTheTextHolds) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<BoundaryElementModel> expected;
    };
    const Case cases[] = {
        {"three records, sorted largest first",
         ResultsRecord(500, 6.1e-7f) + ResultsRecord(2000, 6.02e-7f) +
             ResultsRecord(1000, 6.05e-7f),
         Models({2000, 1000, 500}, {6.02e-7f, 6.05e-7f, 6.1e-7f})},
        {"lines ending in CR LF", "Number of Surface Patches 800\r\nDTT(EXACT) = 5.5E-07\r\n",
         Models({800}, {5.5e-7f})},
        {"the number right after the equals sign",
         "Number of Surface Patches 800\nDTT(EXACT) =5.5E-07\n", Models({800}, {5.5e-7f})},
        {"patch marker at the end of the text", "header\nNumber of Surface Patches", {}},
        {"patch marker without a D after it",
         ResultsRecord(900, 6e-7f) + "Number of Surface Patches 40\n", Models({900}, {6e-7f})},
        {"D marker at the end of the text", "Number of Surface Patches 800\nDTT(EXACT) =", {}},
        {"a count that is no number",
         ResultsRecord("many", "6.0E-07") + ResultsRecord(300, 6.2e-7f), Models({300}, {6.2e-7f})},
        {"a D that is no number, zero, negative or huge",
         ResultsRecord("100", "nan?") + ResultsRecord("200", "0") + ResultsRecord("300", "-6e-7") +
             ResultsRecord("400", "1e30") + ResultsRecord(500, 6.3e-7f),
         Models({500}, {6.3e-7f})},
        {"a count below one triangle",
         ResultsRecord("0.5", "6e-7") + ResultsRecord("1e60", "6e-7"),
         {}},
        {"no record at all", "BEST output without results\n", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BoundaryElementModel> models = ParseBoundaryElementOutput(c.text);
        ASSERT_EQ(models.size(), c.expected.size());
        for (std::size_t i = 0; i < models.size(); ++i) {
            EXPECT_EQ(models[i].triangles, c.expected[i].triangles);
            EXPECT_FLOAT_EQ(models[i].diffusion, c.expected[i].diffusion);
        }
    }
}

TEST(ParseBoundaryElementOutput, ReadsOnlyTheFirstHundredRecords) {
    std::string text;
    for (int i = 1; i <= 120; ++i) {
        text += ResultsRecord(i * 10, ConvergingD(i * 10));
    }
    const std::vector<BoundaryElementModel> models = ParseBoundaryElementOutput(text);
    ASSERT_EQ(models.size(), 100u);
    EXPECT_EQ(models.front().triangles, 1000.0f);
    EXPECT_EQ(models.back().triangles, 10.0f);
}

// D = D0 (1 + 2/N) is a straight line in 1/N: its extrapolation gives D0
// whatever the number of models; a model far off the line of the finer ones
// is dropped; one model and equal triangle counts give the value and the
// mean D.
TEST(ExtrapolateDiffusion, FindsTheInfiniteTriangulationLimit) {
    struct Case {
        const char* name;
        std::vector<int> triangles;  // largest first
        std::vector<float> d;
        double d0;
        double tolerance;  // relative
        int used;
    };
    const Case cases[] = {
        {"one model: its D", {2000}, {6.006e-7f}, 6.006e-7, 1e-7, 1},
        {"two models on the line",
         {2000, 500},
         {ConvergingD(2000), ConvergingD(500)},
         kResultsD0,
         1e-5,
         2},
        {"three models on the line",
         {4000, 1000, 250},
         {ConvergingD(4000), ConvergingD(1000), ConvergingD(250)},
         kResultsD0,
         1e-5,
         3},
        {"six models on the line",
         {16000, 8000, 4000, 2000, 1000, 500},
         {ConvergingD(16000), ConvergingD(8000), ConvergingD(4000), ConvergingD(2000),
          ConvergingD(1000), ConvergingD(500)},
         kResultsD0,
         1e-5,
         -1},
        // The four finest scatter by 2e-11 about the line (their own fit,
        // by hand, ends at 5.99997e-7 with a residual sum of 1.5e-21, and
        // without the fourth the sum is still 0.97 of it); the coarsest lies
        // 1 % above: dropped, and no further model.
        {"a coarse model far off the line",
         {8000, 4000, 2000, 1000, 250},
         {ConvergingD(8000, 2e-11), ConvergingD(4000, -4e-11), ConvergingD(2000, 2e-11),
          ConvergingD(1000), float(1.01 * ConvergingD(250))},
         5.999974e-7,
         1e-5,
         4},
        {"equal triangle counts: the mean D", {1000, 1000}, {6.0e-7f, 6.2e-7f}, 6.1e-7, 1e-6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiffusionExtrapolation fit = ExtrapolateDiffusion(Models(c.triangles, c.d));
        EXPECT_NEAR(fit.d0, c.d0, c.tolerance * c.d0);
        if (c.used > 0) {
            EXPECT_EQ(fit.used, c.used);
        } else {
            EXPECT_GE(fit.used, 3);
        }
    }
    EXPECT_EQ(ExtrapolateDiffusion({}).used, 0);
}

// s = M D (1 - vbar rho_water) / (R T) in water at 20 C, with R and T as
// the physical constants: for 100000 Da, vbar 0.73 and D = 6e-7 cm^2/s,
// 1e5 * 6e-7 * (1 - 0.73 * 0.99823) / (8.31451e7 * 293.15) * 1e13 = 6.678237 S.
TEST(StandardSValue, IsTheSvedbergEquationInWaterAt20C) {
    EXPECT_NEAR(StandardSValue(1e5, 0.73, 6e-7), 6.678237, 1e-6);
    EXPECT_NEAR(StandardSValue(1e5, 0.73, 6e-7),
                1e5 * 6e-7 * (1 - 0.73 * 0.99823) / (8.31451e7 * 293.15) * 1e13, 1e-9);
    EXPECT_DOUBLE_EQ(StandardSValue(5e4, 0.73, 6e-7), 0.5 * StandardSValue(1e5, 0.73, 6e-7));
    EXPECT_NEAR(StandardSValue(1e5, 1.0 / 0.99823, 6e-7), 0.0, 1e-12);  // neutral buoyancy
}

}  // namespace
