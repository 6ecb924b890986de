// A Fit that floats the fluorescence signal's change with time from the
// values the drift prompt (Signal Magnification Drift With Time, 910) starts
// with, on scans of one species whose signal rises with time: the rate of
// the exponential photophysics from 0 per hour with its level from 100 %
// (the rate on the bound of its range, where the level does nothing), and
// the linear drift of a c(s) fit from 0 %/h. Each optimizer moves the value
// off its start and reaches the fit it reaches from a start inside the
// range, near the rise the scans were made with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/params_dialog.h"
#include "app/one_species_scans.h"
#include "app/species_one_typed.h"
#include "data/data_set.h"
#include "numerics/physical_ranges.h"
#include "state/fluorescence_options.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/run_fit_scenario.h"

namespace {

using platform::IdNo;
using platform::IdYes;

const std::vector<double> kRiseTimes = {600, 1200, 1800, 2400, 3000};  // s

// The optimizers by their menu items.
struct DriftOptimizer {
    const char* name;
    int item;
};
constexpr DriftOptimizer kDriftOptimizers[] = {{"simplex", 826}, {"Marquardt-Levenberg", 824}};

// What a Fit left.
struct DriftFitResult {
    float value;  // the rate (per hour) or the linear drift (fraction per hour)
    float level;
    float rmsd;
};

class DriftFitStart : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
        // The written scans carry no time stamps to check.
        bCheckTimeStamps = 0;
    }

    // Fluorescence scans of the species whose signal grows as
    // (1 + growth t/h), loaded by Load New Files; meniscus, bottom and
    // fitting limits placed as a user drags them. The loaded plateaus hold
    // the growth: each scan's is the species' radially diluted one times it.
    void LoadRisingScans(double growthPerHour) {
        const std::string folder = session.programFolder() + "/rising/";
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        for (const std::string& name :
             one_species::WriteScans(folder, kRiseTimes, 'F', growthPerHour)) {
            paths.push_back(folder + name);
        }
        session.choose(paths).enterShown();
        Run(200);
        ASSERT_EQ(nScans, int(kRiseTimes.size())) << session.transcriptText();
        ASSERT_EQ(bFluorescenceData, 1);
        const double s = one_species::SOfMass(one_species::kMass) * 1e-13;
        const double omega2 = std::pow(50000 * M_PI / 30, 2);
        for (int k = 1; k <= nScans; ++k) {
            const double t = pScanHeaders[k].dTime;
            // 7.0 cm lies on the plateau of every scan.
            const int j = int(std::lround((7.0 - ppRadius[k][1]) / 0.01)) + 1;
            ASSERT_NEAR(ppRadius[k][j], 7.0f, 1e-4f);
            EXPECT_NEAR(ppData[k][j],
                        std::exp(-2 * s * omega2 * t) * (1 + growthPerHour * t / 3600), 1e-3)
                << t;
        }
        one_species::PlaceCellAndFitLimits();
        session.clearTranscript();
    }

    // The species as it was made in the discrete model's Parameters, by D
    // and s, nothing of it floated.
    void EnterTheSpecies() {
        if (FitControl.bParamsAsM) {
            Run(217);
        }
        char d[32], s[32];
        std::snprintf(d, sizeof d, "%.5f", one_species::DOfMass(one_species::kMass) * 1e7);
        std::snprintf(s, sizeof s, "%.5f", one_species::SOfMass(one_species::kMass));
        session.dialog([&](platform::Transfer& record) { TypeSpeciesOneAlone(record, "1", d, s); });
        Run(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    }

    // The optimizer chosen by its menu item, and a Fit.
    DriftFitResult Fit(const DriftOptimizer& optimizer,
                       float FluorescenceSignalOptionsRecord::*value) {
        session.answer(IdNo, "save as default setting?");
        Run(optimizer.item);
        Run(215);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
        return {f.*value, f.fExpLevel, FitControl.fRmsd};
    }

    // The exponential model alone, rate and level floated from the entries.
    void FloatPhotophysics(const char* rate, const char* level) {
        session.answer(IdNo, "use linear temporal magnification drift?")
            .answer(IdYes, "use exponential photophysics model?")
            .enter(rate)
            .enter(level)
            .answer(IdYes, "fit limiting signal level?")
            .answer(IdYes, "fit temporal magnification drift?");
        Run(910);
    }

    // The linear drift alone, floated from the entry (%/h).
    void FloatLinearDrift(const char* drift) {
        session.answer(IdYes, "use linear temporal magnification drift?")
            .enter(drift)
            .answer(IdYes, "fit temporal magnification drift?")
            .answer(IdNo, "use exponential photophysics model?");
        Run(910);
    }
};

// The signal rises as 1 + 2.5 t/h: the exponential model follows it with its
// level near the most it takes, 1000 %, and a rate near 0.3 per hour.
TEST_F(DriftFitStart, ThePhotophysicsRateLeavesZeroAndFitsAsFromInsideItsRange) {
    constexpr double kGrowth = 2.5;
    ASSERT_NO_FATAL_FAILURE(LoadRisingScans(kGrowth));
    ASSERT_NO_FATAL_FAILURE(EnterTheSpecies());
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    const FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    bool fromStartup = true;
    for (const DriftOptimizer& optimizer : kDriftOptimizers) {
        SCOPED_TRACE(optimizer.name);
        session.clearTranscript();
        FloatPhotophysics("0", "100");
        if (fromStartup) {
            // The prompt's own start values.
            ASSERT_EQ(Prompts("rate [per h]").size(), 1u) << session.transcriptText();
            EXPECT_EQ(Prompts("rate [per h]")[0].initial, "0.000000e+00");
            EXPECT_EQ(Prompts("limiting signal level [%]")[0].initial, "100.000000");
            fromStartup = false;
        }
        ASSERT_EQ(f.fExpRatePerHour, 0.0f);
        ASSERT_EQ(f.fExpLevel, 1.0f);
        const DriftFitResult fromZero =
            Fit(optimizer, &FluorescenceSignalOptionsRecord::fExpRatePerHour);

        FloatPhotophysics("1", "100");
        const DriftFitResult fromOne =
            Fit(optimizer, &FluorescenceSignalOptionsRecord::fExpRatePerHour);

        EXPECT_GT(fromZero.value, 0.1f) << session.transcriptText();
        EXPECT_LE(fromZero.value, float(kPhotophysicsRateRange.high));
        EXPECT_GE(fromZero.level, kLeastExpLevel);
        EXPECT_LE(fromZero.level, kMostExpLevel);
        EXPECT_LE(fromZero.rmsd, 1.02f * fromOne.rmsd);
        EXPECT_NEAR(fromZero.value, fromOne.value, 0.05f * fromOne.value);
        // The fitted signal factor follows the rise the scans were made with
        // at every scan's time.
        for (const double t : kRiseTimes) {
            const double h = t / 3600;
            const double factor =
                fromZero.level + (1 - fromZero.level) * std::exp(-fromZero.value * h);
            EXPECT_NEAR(factor, 1 + kGrowth * h, 0.04 * (1 + kGrowth * h)) << t;
        }
    }
}

// The signal rises as 1 + 0.5 t/h; a c(s) fit on 20 points over 0-10 S
// (the one species lies in it; 100 points give the same drift to 0.2 %)
// floats the linear drift.
TEST_F(DriftFitStart, TheLinearDriftOfCofSLeavesZeroAndFitsAsFromInsideItsRange) {
    constexpr double kGrowth = 0.5;
    ASSERT_NO_FATAL_FAILURE(LoadRisingScans(kGrowth));
    Run(275);
    ASSERT_EQ(bModelContinuousInS, 1) << session.transcriptText();
    session.dialog([](platform::Transfer& record) {
        runfittest::EnterCofS(record);
        ParamsText(record, 407) = "10";
        ParamsText(record, 405) = "20";
    });
    Run(212);
    ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    for (const DriftOptimizer& optimizer : kDriftOptimizers) {
        SCOPED_TRACE(optimizer.name);
        session.clearTranscript();
        FloatLinearDrift("0");
        ASSERT_EQ(FluorescenceSignalOptions.fLinearDriftPerHour, 0.0f);
        const DriftFitResult fromZero =
            Fit(optimizer, &FluorescenceSignalOptionsRecord::fLinearDriftPerHour);
        FloatLinearDrift("50");
        const DriftFitResult fromHalf =
            Fit(optimizer, &FluorescenceSignalOptionsRecord::fLinearDriftPerHour);

        EXPECT_NEAR(fromZero.value, fromHalf.value, 0.02f * fromHalf.value)
            << session.transcriptText();
        EXPECT_LE(fromZero.rmsd, 1.01f * fromHalf.rmsd);
        // Near the 50 %/h the scans were made with; the distribution's
        // loadings take up what the drift leaves of the first scan's factor.
        EXPECT_NEAR(fromZero.value, kGrowth, 0.15 * kGrowth);
    }
}

}  // namespace
