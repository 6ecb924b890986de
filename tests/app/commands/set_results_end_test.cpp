// What a set yields ends with the set, from the program's start-up. After a
// Run of each kind on one run's scans Exclude Worst Scan (591) removes the
// scan its residuals make the worst; Load New Files of another run's scans
// (not yet Run) then leaves nothing of the first set's results: Exclude Worst
// Scan (591) and Show Last Fit Info Again (517) refuse, no fit information
// waits for the next paint, and the labels of its peaks and the
// extrapolation plot of its van Holde-Weischet analysis are gone. A Run of
// the new set in a folder where ScanRms.dat cannot be written still finds
// its worst scan by its own residuals, and 591 removes that one. A note
// about the kind of data loaded is said once for each set.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/sigmoid_scans_at_startup.h"
#include "app/window/peak_labels.h"
#include "data/data_set.h"
#include "platform/headless/headless.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "plot/residual_histogram.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

using platform::headless::Event;

// What a Run of the kind shows beside its fits, which a load must end.
enum class Shows { FitsOnly, PeakLabels, ExtrapolationPlot };

struct RunKind {
    const char* name;
    // The command that selects the model (0 keeps the one a load selects)
    // and the answers to its questions.
    int model;
    void (*answers)(platform::headless::Session&);
    Shows shows;
};

// van Holde-Weischet of a sedimenting boundary at resolution 6, with its
// extrapolation plot.
void VanHoldeWeischetAnswers(platform::headless::Session& session) {
    session.answer(platform::IdYes, "van Holde-Weischet for sedimentation?")
        .enter("6")
        .answer(platform::IdYes, "show plot with extrapolation of s(app)");
}

class SetResultsEndWithTheSet : public SigmoidScansAtStartup {
  protected:
    // Five sigmoid scans of a run in their own folder beside the program,
    // scan `worst` with a ripple of 0.3 that no model of a boundary fits.
    std::vector<std::string> WriteRun(const std::string& name, int worst) {
        const std::string folder = session.programFolder() + "/" + name + "/";
        std::filesystem::create_directories(folder);
        const auto ripple = [worst](int s, float r) {
            return s == worst ? 0.3f * std::sin(60.0f * r) : 0.0f;
        };
        std::vector<std::string> paths;
        for (const std::string& scan : WriteSigmoidScans(folder, 5, 'R', ripple)) {
            paths.push_back(folder + scan);
        }
        return paths;
    }

    void LoadNewFiles(const std::vector<std::string>& paths) {
        // The sigmoid scans carry no time stamps to check.
        bCheckTimeStamps = 0;
        session.choose(paths).enterShown();
        Run(200);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, 5);
    }

    void RunModel() {
        session.clearTranscript();
        Run(213);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    }

    // The scan (stored index) of the largest rms of data minus fit inside
    // its fitting window, the first of equal ones in time order.
    static int WorstByResiduals() {
        int worst = 0;
        double largest = 0;
        for (int p = 1; p <= nScans; ++p) {
            const int s = piScanOrder[p];
            int first = 0, last = 0;
            ScanFitWindow(s, &first, &last);
            double sum = 0;
            for (int k = first; k <= last; ++k) {
                const double d = double(ppData[s][k]) - double(ppFit[s][k]);
                sum += d * d;
            }
            const double rms = std::sqrt(sum / (last - first + 1));
            if (rms > largest) {
                largest = rms;
                worst = s;
            }
        }
        return worst;
    }

    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int p = 1; p <= nScans; ++p) {
            names.push_back(ppFileNames[piScanOrder[p]]);
        }
        return names;
    }

    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
};

TEST_F(SetResultsEndWithTheSet, ALoadEndsThemAndTheNewSetsRunFindsItsOwnWorstScan) {
    bWizardMessages = 0;
    const RunKind kinds[] = {
        {"discrete species", 0, nullptr, Shows::FitsOnly},
        {"c(s)", 275, nullptr, Shows::PeakLabels},
        {"van Holde-Weischet", 292, VanHoldeWeischetAnswers, Shows::ExtrapolationPlot},
    };
    for (const RunKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string tag = "model" + std::to_string(kind.model);
        const std::vector<std::string> runA = WriteRun(tag + "_runA", 4);
        const std::vector<std::string> runB = WriteRun(tag + "_runB", 2);
        // Run B's folder holds a folder of the rms file's name.
        std::filesystem::create_directories(session.programFolder() + "/" + tag +
                                            "_runB/ScanRms.dat");

        ASSERT_NO_FATAL_FAILURE(LoadNewFiles(runA));
        if (kind.answers) {
            kind.answers(session);
        }
        if (kind.model != 0) {
            Run(kind.model);
        }
        ASSERT_NO_FATAL_FAILURE(RunModel());
        ASSERT_EQ(WorstByResiduals(), 4) << "the rippled scan fits worst";
        EXPECT_EQ(iWorstRmsScan, 4);
        session.clearTranscript();
        Run(591);
        EXPECT_TRUE(session.shownBox("removing scan4.ra1")) << session.transcriptText();
        EXPECT_EQ(LoadedNames(),
                  (std::vector<std::string>{"scan1.ra1", "scan2.ra1", "scan3.ra1", "scan5.ra1"}));
        if (kind.shows == Shows::PeakLabels) {
            Run(608);
            ASSERT_GT(nPeakLabels, 0) << session.transcriptText();
        }
        if (kind.shows == Shows::ExtrapolationPlot) {
            ASSERT_TRUE(pExtrapolationPlot);
            ASSERT_EQ(bExtrapolationPlotShown, 1);
        }

        ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << "the set read again is Run again";

        ASSERT_NO_FATAL_FAILURE(LoadNewFiles(runB));
        EXPECT_EQ(bFitInfoPending, 0) << "the Run's fit information for the new set";
        EXPECT_EQ(nPeakLabels, 0) << "labels of the first set's peaks";
        EXPECT_FALSE(bPeakButtonsValid);
        EXPECT_FALSE(pExtrapolationPlot) << "painted in place of the new set's data";
        EXPECT_EQ(bExtrapolationPlotShown, 0);
        session.clearTranscript();
        Run(591);
        ASSERT_EQ(Boxes().size(), 1u) << session.transcriptText();
        EXPECT_EQ(Boxes()[0].text, "no worst scan is known yet: Run or Fit a model first");
        EXPECT_EQ(nScans, 5);
        session.clearTranscript();
        Run(517);
        ASSERT_EQ(Boxes().size(), 1u) << session.transcriptText();
        EXPECT_EQ(Boxes()[0].text, kNoFit);

        ASSERT_NO_FATAL_FAILURE(RunModel());
        // The failure is said the first time; the file is not tried again
        // while the program runs.
        EXPECT_EQ(session.shownBox("could not open ScanRms file " + szDataFolder + "ScanRms.dat"),
                  &kind == &kinds[0])
            << session.transcriptText();
        ASSERT_EQ(WorstByResiduals(), 2) << "the rippled scan fits worst";
        session.clearTranscript();
        Run(591);
        EXPECT_TRUE(session.shownBox("removing scan2.ra1")) << session.transcriptText();
        EXPECT_EQ(LoadedNames(),
                  (std::vector<std::string>{"scan1.ra1", "scan3.ra1", "scan4.ra1", "scan5.ra1"}));
        // The set read again is Run again: its worst scan is that Run's.
        ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
        EXPECT_EQ(iWorstRmsScan, WorstByResiduals());
    }
}

// The note that the buffer-sedimentation model is meant for interference
// data is said once for each set of other data: switched off and on again
// the model says nothing more about the same set, and the next set is told.
TEST_F(SetResultsEndWithTheSet, TheNoteAboutTheKindOfDataIsSaidOnceForEachSet) {
    const std::string note =
        "Note: buffer sedimentation model is intended only for interference data";
    const auto switchBufferSed = [this](bool on) {
        // The model's switch is the dialog's first control.
        session.dialog([on](platform::Transfer& r) { r.fields.at(0).checked = on; });
        Run(552);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    };
    const auto notes = [&] {
        int count = 0;
        for (const Event& box : Boxes()) {
            count += box.text == note;
        }
        return count;
    };
    ASSERT_NO_FATAL_FAILURE(LoadNewFiles(WriteRun("notes_runA", 0)));
    session.clearTranscript();
    for (const bool on : {true, false, true, false}) {
        ASSERT_NO_FATAL_FAILURE(switchBufferSed(on));
    }
    EXPECT_EQ(notes(), 1) << session.transcriptText();
    ASSERT_NO_FATAL_FAILURE(LoadNewFiles(WriteRun("notes_runB", 0)));
    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(switchBufferSed(true));
    EXPECT_EQ(notes(), 1) << session.transcriptText();
    ASSERT_NO_FATAL_FAILURE(switchBufferSed(false));
}

}  // namespace
