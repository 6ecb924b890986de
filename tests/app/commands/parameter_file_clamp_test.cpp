// A parameter file is checked by the rule the load applies to the same
// values: its cell and limits as the load's clamp leaves them. From the
// program's start-up, the analysis saved on velocity scans (radii 6.0 to
// 7.2 cm) with a meniscus and bottom typed (5.99 and 7.25 cm) and limits from
// the first radius to 7.16 cm is offered by the load of scans of the same
// run cut a little inside those limits, and of the same scans binned by Set
// radial resolution (590) at 0.01 cm: it is taken, the cell kept, the limits
// clamped to the scans as a load clamps them, and an untouched OK in
// Parameters taken afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cell_checks.h"
#include "app/data_states_fixture.h"
#include "app/dialogs/params_dialog.h"
#include "app/fit_limit_drag.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/tmp_params_file.h"
#include "state/model_params.h"
#include "tests/support/absorbance_scan_header.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace parameter_file_clamp_test {

using platform::headless::Event;

// The same run's scans over a part of the radii: from the first to the last
// radius, at 0.002 cm.
struct CutScans {
    const char* name;
    float first;
    float last;
};

constexpr CutScans kCuts[] = {
    {"cut to 6.022-7.18 cm", 6.022f, 7.18f},
    {"cut to 6.0-7.12 cm", 6.0f, 7.12f},
    {"cut to 6.022-7.12 cm", 6.022f, 7.12f},
};

constexpr float kTypedMeniscus = 5.99f;
constexpr float kTypedBottom = 7.25f;
constexpr float kTypedRight = 7.16f;

class ParameterFileClampedAsTheLoad : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
    }

    // Five scans of the run over the radii given, at 0.002 cm, as
    // "<name>k.ra1" in the folder.
    static std::vector<std::string> WriteTheRun(const std::string& folder, const CutScans& cut,
                                                const std::string& name) {
        std::vector<std::string> paths;
        const int points = static_cast<int>(std::lround((cut.last - cut.first) / 0.002f)) + 1;
        for (int s = 1; s <= 5; ++s) {
            std::vector<float> radius(points + 1), signal(points + 1), third(points + 1, 0.01f);
            const float boundary = 6.25f + 0.6f * static_cast<float>(s - 1) / 5.0f;
            for (int k = 1; k <= points; ++k) {
                radius[k] = cut.first + 0.002f * static_cast<float>(k - 1);
                signal[k] = 0.05f + 0.9f / (1.0f + std::exp(-(radius[k] - boundary) / 0.04f));
            }
            ScanHeader header = AbsorbanceScanHeader(600.0 * s, 1);
            paths.push_back(folder + name + std::to_string(s) + ".ra1");
            EXPECT_TRUE(WriteScanFile(paths.back().c_str(), points, radius.data(), signal.data(),
                                      third.data(), "the same run", 0, &header));
        }
        return paths;
    }

    // The whole run's scans (6.0 to 7.2 cm at 0.002 cm) loaded, the cell
    // typed, the limits dragged to the first radius and 7.16 cm, the
    // analysis saved as a Fit saves it and kept beside it.
    void SaveTheTypedAnalysis() {
        folder_ = session.programFolder() + "/run/";
        std::filesystem::create_directories(folder_);
        bCheckTimeStamps = 0;
        session.choose(WriteTheRun(folder_, {"whole", 6.0f, 7.2f}, "scan")).enterShown();
        Run(200);
        ASSERT_EQ(nScans, 5) << session.transcriptText();
        session.dialog([](platform::Transfer& record) {
            ParamsText(record, 435) = "5.99";
            ParamsText(record, 437) = "7.25";
        });
        Run(212);
        session.dropPendingAnswers();
        ASSERT_EQ(Meniscus.fValue, kTypedMeniscus) << session.transcriptText();
        ASSERT_EQ(Bottom.fValue, kTypedBottom);
        ASSERT_NO_FATAL_FAILURE(fitlimitdrag::DragRightFitLimit(session, Main(), kTypedRight));
        ASSERT_NO_FATAL_FAILURE(fitlimitdrag::DragLeftFitLimit(session, Main(), ppRadius[1][1]));
        session.dropPendingAnswers();
        ASSERT_NEAR(FitRightLim, kTypedRight, 2e-3);
        ASSERT_NEAR(FitLeftLim, ppRadius[1][1], 1e-5);
        left_ = FitLeftLim;
        right_ = FitRightLim;
        ASSERT_TRUE(TmpSaveBestParams(&Main(), false));
        saved_ = szTmpParamsPath;
        std::filesystem::copy_file(saved_, session.programFolder() + "/typed.params");
        session.clearTranscript();
    }

    // The scans at paths loaded with the saved analysis beside them and its
    // offer taken.
    void LoadTakingTheOffer(const std::vector<std::string>& paths) {
        std::filesystem::copy_file(session.programFolder() + "/typed.params", saved_,
                                   std::filesystem::copy_options::overwrite_existing);
        session.choose(paths).enterShown();
        session.answer(platform::IdYes, "load previous analysis?");
        Run(200);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        session.dropPendingAnswers();
        ASSERT_EQ(nScans, static_cast<int>(paths.size())) << session.transcriptText();
    }

    // The file was taken: the typed cell kept, the saved limits clamped to
    // the scans as the load clamps them, no refusal, an untouched OK taken.
    void ExpectTakenAndClamped() {
        for (const Event& box : session.events(Event::Kind::Box)) {
            EXPECT_EQ(box.text.find("cannot be offered"), std::string::npos) << box.text;
        }
        EXPECT_EQ(Meniscus.fValue, kTypedMeniscus);
        EXPECT_EQ(Bottom.fValue, kTypedBottom);
        float lastFirst = 0, shortestEnd = 1e9f;
        for (int i = 1; i <= nScans; ++i) {
            lastFirst = std::max(lastFirst, ppRadius[i][1]);
            shortestEnd = std::min(shortestEnd, ppRadius[i][pnPoints[i]]);
        }
        EXPECT_EQ(FitLeftLim, std::max(left_, lastFirst));
        EXPECT_EQ(FitRightLim, std::min(right_, shortestEnd));
        cellchecks::ExpectUntouchedParametersOkTaken(session,
                                                     [this](int command) { Run(command); });
    }

    std::string folder_;
    std::string saved_;
    float left_ = 0;
    float right_ = 0;
};

TEST_F(ParameterFileClampedAsTheLoad, IsTakenBesideScansCutALittleInsideItsLimits) {
    ASSERT_NO_FATAL_FAILURE(SaveTheTypedAnalysis());
    for (const CutScans& cut : kCuts) {
        SCOPED_TRACE(cut.name);
        ASSERT_NO_FATAL_FAILURE(LoadTakingTheOffer(WriteTheRun(folder_, cut, "cut")));
        ASSERT_NEAR(ppRadius[1][1], cut.first, 1e-4);
        ASSERT_NEAR(ppRadius[1][pnPoints[1]], cut.last, 1e-3);
        ExpectTakenAndClamped();
        session.clearTranscript();
    }
}

TEST_F(ParameterFileClampedAsTheLoad, IsTakenBesideTheSameScansAtAnotherRadialResolution) {
    ASSERT_NO_FATAL_FAILURE(SaveTheTypedAnalysis());
    std::vector<std::string> paths;
    for (int k = 1; k <= nScans; ++k) {
        paths.push_back(ppFilePaths[k]);
    }
    session.enter("0.01")
        .answer(platform::IdNo, "save as startup default?")
        .answer(platform::IdYes, "reload now?");
    Run(590);
    session.dropPendingAnswers();
    ASSERT_EQ(fRadialResolution, 0.01f) << session.transcriptText();
    // Binned, the first radius lies beyond the left limit saved on it.
    ASSERT_GT(ppRadius[1][1], left_ + 1e-4f) << session.transcriptText();
    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(LoadTakingTheOffer(paths));
    ExpectTakenAndClamped();
}

}  // namespace parameter_file_clamp_test
