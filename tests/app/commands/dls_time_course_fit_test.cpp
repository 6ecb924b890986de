// The I(Rh,t) time course of light-scattering records from the program's
// start-up: its distributions come from Run, window by window. A Fit after
// Parameters answered OK untouched says once why it does not act and leaves
// the records and the program as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/model_menu_walk.h"
#include "app/dialogs/params_dialog.h"
#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/run_outcome.h"
#include "tests/support/dls_text.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

class DlsTimeCourseFit : public StartedProgramFixture {
  protected:
    // count records of one decay, a minute apart, loaded with load DLS Data.
    void LoadRecords(int count) {
        const std::string folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        for (int k = 1; k <= count; ++k) {
            DlsTestFile file;
            file.time = 60.0 * k;
            file.rows.clear();
            for (double lag = 1e-6; lag < 1e-2; lag *= 1.5) {
                file.rows.emplace_back(lag, std::exp(-lag / 2e-4));
            }
            paths.push_back(folder + "m" + std::to_string(k) + ".dlsdat");
            file.Write(paths.back());
        }
        session.choose(paths);
        Run(298);
        ASSERT_EQ(nScans, count) << session.transcriptText();
        ASSERT_EQ(bDlsData, 1);
        session.clearTranscript();
    }
    void SelectTimeCourse() {
        modelmenu::ModelQuestions(522)(session);
        Run(522);
        session.dropPendingAnswers();
        ASSERT_EQ(bModelDlsRhTime, 1) << session.transcriptText();
        session.clearTranscript();
    }
    void ParametersOkUntouched() {
        session.dialog([](platform::Transfer&) {});
        Run(212);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
        session.clearTranscript();
    }
    std::vector<Event> BoxesOfFit() {
        session.clearTranscript();
        Run(215);
        session.dropPendingAnswers();
        return session.events(Event::Kind::Box);
    }

    modeltest::ModelGlobalsGuard modelGuard;
};

// Two and six records: the Fit says in one box that Run computes the
// course, and computes nothing.
TEST_F(DlsTimeCourseFit, RefusedAtOnceNamingRun) {
    for (const int records : {2, 6}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        ASSERT_NO_FATAL_FAILURE(LoadRecords(records));
        ASSERT_NO_FATAL_FAILURE(SelectTimeCourse());
        ASSERT_NO_FATAL_FAILURE(ParametersOkUntouched());
        const std::vector<float> first(ppData[1] + 1, ppData[1] + 1 + pnPoints[1]);
        const std::vector<Event> boxes = BoxesOfFit();
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, "FIT");
        EXPECT_EQ(boxes[0].text,
                  "the time course of I(Rh,t) is computed by Run, window by window: Fit has "
                  "nothing to fit");
        EXPECT_EQ(bFitRefused, 1);
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
        EXPECT_EQ(nScans, records);
        EXPECT_EQ(std::vector<float>(ppData[1] + 1, ppData[1] + 1 + pnPoints[1]), first);
        FreeDataSet();
    }
}

}  // namespace
