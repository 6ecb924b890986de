// A Fit that floats the fluorescence signal's linear drift, or the rate and
// limiting level of its exponential photophysics, from the program's
// start-up, on scans whose signal grows far faster than any detector drifts:
// the fit keeps each value within the range its prompt (Signal Magnification
// Drift With Time, 910) and the fluorescence tools (FloTools) take, so that
// both, offered the fitted values, take them back as they stand, and the fit
// text says which value ended on its bound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/checked_dialog.h"
#include "app/dialogs/flo_tools_dialog.h"
#include "data/scan_file.h"
#include "fitting/fit_info_text.h"
#include "state/fluorescence_options.h"
#include "state/preference_settings.h"
#include "tests/support/absorbance_scan_header.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

constexpr int kScans = 5;
constexpr int kDriftPoints = 121;
constexpr double kScanInterval = 600;  // s
// Fluorescence scans of a sigmoid boundary, ten minutes apart, whose
// plateau grows with time as (1 + growthPerHour t/h).
std::vector<std::string> WriteGrowingScans(const std::string& folder, float growthPerHour) {
    std::vector<std::string> paths;
    for (int s = 1; s <= kScans; ++s) {
        const double time = kScanInterval * s;
        const float growth = 1.0f + growthPerHour * static_cast<float>(time / 3600);
        const float boundary = 6.25f + 0.1f * static_cast<float>(s - 1);
        std::vector<float> radius(kDriftPoints + 1), signal(kDriftPoints + 1),
            third(kDriftPoints + 1);
        for (int k = 1; k <= kDriftPoints; ++k) {
            radius[k] = 6.0f + 0.01f * static_cast<float>(k - 1);
            signal[k] = 0.05f + 0.9f * growth / (1.0f + std::exp(-(radius[k] - boundary) / 0.04f));
            third[k] = 0.01f;
        }
        ScanHeader header = AbsorbanceScanHeader(time, 1);
        header.cType = 'F';
        paths.push_back(folder + "growing" + std::to_string(s) + ".ra1");
        EXPECT_TRUE(WriteScanFile(paths.back().c_str(), kDriftPoints, radius.data(), signal.data(),
                                  third.data(), "growing signal", 0, &header));
    }
    return paths;
}

class FittedDriftPrompt : public DataStatesFixture {
  protected:
    // Loads the growing scans, checking that they hold the growth they were
    // made with: the last plateau is (1 + g 50/60) / (1 + g 10/60) of the
    // first.
    void LoadGrowingScans(float growthPerHour) {
        bWizardMessages = 0;
        bCheckTimeStamps = 0;
        const std::string folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
        const std::vector<std::string> paths = WriteGrowingScans(folder, growthPerHour);
        session.choose(paths).enterShown();
        Run(200);
        ASSERT_EQ(nScans, kScans) << session.transcriptText();
        ASSERT_EQ(bFluorescenceData, 1);
        const float first = ppData[1][pnPoints[1]];
        const float last = ppData[kScans][pnPoints[kScans]];
        EXPECT_NEAR((last - 0.05f) / (first - 0.05f),
                    (1 + growthPerHour * 5.0f / 6) / (1 + growthPerHour * 1.0f / 6), 0.05f);
    }

    // The fit text the window shows.
    static std::string FitText() {
        std::string text;
        for (const FitInfoLine& line : ComposeFitInfoLines()) {
            text += line.text + "\n";
        }
        return text;
    }
};

// The signal grows by 400 %/h, four times what the drift's prompt takes.
TEST_F(FittedDriftPrompt, TheDriftPromptTakesTheFittedDriftBack) {
    ASSERT_NO_FATAL_FAILURE(LoadGrowingScans(4.0f));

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
    // The fit text says whether the drift ended on its bound.
    const std::string text = FitText();
    EXPECT_EQ(text.find("%/h (floating) at its bound of 100 %/h") != std::string::npos,
              fitted == 1.0f)
        << text;
}

// The signal rises as 1 + 2.5 t/h: the exponential model follows it with a
// limiting level far above the tenfold rise its fields take unless the fit
// holds the level within them.
TEST_F(FittedDriftPrompt, ThePromptAndFloToolsTakeTheFittedPhotophysicsBack) {
    ASSERT_NO_FATAL_FAILURE(LoadGrowingScans(2.5f));
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    session.clearTranscript();
    session.answer(IdNo, "use linear temporal magnification drift?")
        .answer(IdYes, "use exponential photophysics model?")
        .enter("0.5")
        .enter("150")
        .answer(IdYes, "fit limiting signal level?")
        .answer(IdYes, "fit temporal magnification drift?");
    Run(910);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(f.bFitExpRate & f.bFitExpLevel, 1);

    session.clearTranscript();
    Run(215);
    const float rate = f.fExpRatePerHour;
    const float level = f.fExpLevel;
    // The rise pulls the level above the initial signal, and no further
    // than the most its fields take, 1000 %; the rate stays within its own
    // range. The fit text says of each whether it ended on its bound.
    EXPECT_GT(level, 1.0f) << session.transcriptText();
    EXPECT_LE(level, 10.0f) << session.transcriptText();
    EXPECT_GE(rate, 0.0f) << session.transcriptText();
    EXPECT_LE(rate, 3600.0f) << session.transcriptText();
    const std::string text = FitText();
    EXPECT_EQ(
        text.find("Alim = 1000.0000 % (floating) at its bound of 1000 %") != std::string::npos,
        level == 10.0f)
        << text;
    EXPECT_EQ(text.find("1/h (floating) at its bound") != std::string::npos,
              rate == 0.0f || rate == 3600.0f)
        << text;

    // FloTools shows the fitted values; typed into its fields as shown, each
    // is taken, and OK keeps them.
    session.clearTranscript();
    session.dialog([](platform::Transfer&) {});
    Run(915);
    const std::vector<Event> shown = session.events(Event::Kind::Dialog);
    ASSERT_EQ(shown.size(), 1u) << session.transcriptText();
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    platform::Transfer blank = shown[0].before;
    for (const int id : {834, 450}) {
        FloToolBoxField(blank, id).text.clear();
    }
    EXPECT_EQ(DeclaredFieldsRefusal(shown[0].dialog, blank, shown[0].before), "");
    EXPECT_NEAR(f.fExpLevel, level, 5e-6f);
    EXPECT_NEAR(f.fExpRatePerHour, rate, 5e-4f);

    // The prompt offers them and takes them back as shown.
    session.clearTranscript();
    session.answer(IdNo, "use linear temporal magnification drift?")
        .answer(IdYes, "use exponential photophysics model?")
        .enterShown()
        .enterShown()
        .answer(IdYes, "fit limiting signal level?")
        .answer(IdYes, "fit temporal magnification drift?");
    Run(910);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    ASSERT_EQ(Prompts("limiting signal level [%]").size(), 1u) << session.transcriptText();
    EXPECT_NEAR(f.fExpLevel, level, 5e-6f);
    EXPECT_NEAR(f.fExpRatePerHour, rate, 5e-4f);
}

}  // namespace
