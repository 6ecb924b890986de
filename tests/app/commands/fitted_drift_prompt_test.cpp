// A Fit that floats the fluorescence signal's linear drift, from the
// program's start-up, on scans whose signal grows far faster than any
// detector drifts: the fit keeps the drift within the range its prompt
// (Signal Magnification Drift With Time, 910) takes, so that the prompt,
// offered the fitted value, takes it back as it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/scan_file.h"
#include "state/fluorescence_options.h"
#include "state/preference_settings.h"
#include "tests/support/absorbance_scan_header.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

constexpr int kScans = 5;
constexpr int kPoints = 121;
constexpr double kScanInterval = 600;  // s
// The signal of the scans grows by this share of the first plateau per
// hour: 400 %/h, four times what the drift's prompt takes.
constexpr float kGrowthPerHour = 4.0f;

// Fluorescence scans of a sigmoid boundary, ten minutes apart, whose
// plateau grows with time as (1 + 4 t/h).
std::vector<std::string> WriteGrowingScans(const std::string& folder) {
    std::vector<std::string> paths;
    for (int s = 1; s <= kScans; ++s) {
        const double time = kScanInterval * s;
        const float growth = 1.0f + kGrowthPerHour * static_cast<float>(time / 3600);
        const float boundary = 6.25f + 0.1f * static_cast<float>(s - 1);
        std::vector<float> radius(kPoints + 1), signal(kPoints + 1), third(kPoints + 1);
        for (int k = 1; k <= kPoints; ++k) {
            radius[k] = 6.0f + 0.01f * static_cast<float>(k - 1);
            signal[k] = 0.05f + 0.9f * growth / (1.0f + std::exp(-(radius[k] - boundary) / 0.04f));
            third[k] = 0.01f;
        }
        ScanHeader header = AbsorbanceScanHeader(time, 1);
        header.cType = 'F';
        paths.push_back(folder + "growing" + std::to_string(s) + ".ra1");
        EXPECT_TRUE(WriteScanFile(paths.back().c_str(), kPoints, radius.data(), signal.data(),
                                  third.data(), "growing signal", 0, &header));
    }
    return paths;
}

class FittedDriftPrompt : public DataStatesFixture {};

TEST_F(FittedDriftPrompt, TheDriftPromptTakesTheFittedDriftBack) {
    bWizardMessages = 0;
    bCheckTimeStamps = 0;
    const std::string folder = session.programFolder() + "/data/";
    std::filesystem::create_directories(folder);
    const std::vector<std::string> paths = WriteGrowingScans(folder);
    session.choose(paths).enterShown();
    Run(200);
    ASSERT_EQ(nScans, kScans) << session.transcriptText();
    ASSERT_EQ(bFluorescenceData, 1);
    // The data hold the growth they were made with: the last plateau is
    // (1 + 4 * 50/60) / (1 + 4 * 10/60) of the first.
    const float first = ppData[1][pnPoints[1]];
    const float last = ppData[kScans][pnPoints[kScans]];
    EXPECT_NEAR((last - 0.05f) / (first - 0.05f), (1 + 4 * 5.0f / 6) / (1 + 4 * 1.0f / 6), 0.05f);

    session.clearTranscript();
    session.answer(IdYes, "use linear temporal magnification drift?")
        .enter("0")
        .answer(IdYes, "fit temporal magnification drift?")
        .answer(IdNo, "use exponential photophysics model?");
    Run(910);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(FluorescenceSignalOptions.bFitLinearDrift, 1);

    session.clearTranscript();
    Run(215);
    const float fitted = FluorescenceSignalOptions.fLinearDriftPerHour;
    EXPECT_TRUE(std::isfinite(fitted)) << session.transcriptText();
    // The growth pulls the drift up against the most the prompt takes,
    // 100 %/h, and no further.
    EXPECT_LE(fitted, 1.0f) << session.transcriptText();
    EXPECT_GT(fitted, 0.99f) << session.transcriptText();

    session.clearTranscript();
    session.answer(IdYes, "use linear temporal magnification drift?")
        .enterShown()
        .answer(IdYes, "fit temporal magnification drift?")
        .answer(IdNo, "use exponential photophysics model?");
    Run(910);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    const std::vector<Event> offered = Prompts("(df/dt) [%/h]");
    ASSERT_EQ(offered.size(), 1u) << session.transcriptText();
    // Taken as shown, to the digits the prompt shows.
    EXPECT_NEAR(FluorescenceSignalOptions.fLinearDriftPerHour, fitted, 1e-6f);
}

}  // namespace
