// A saved analysis restored over scans whose read depends on the analysis
// gives what the saving session had. From the program's start-up, for each
// kind of scans whose read depends on the analysis in place: the analysis
// chosen, the scans loaded, Run and saved as a Fit saves it; then the choice
// undone as another session would meet the scans, and the same scans loaded
// taking the offer of the saved analysis, or loaded without it and the file
// dropped on the window: the scans' times, the signal as read, the noise
// fits, the cell, the limits and the fitted points, the initial condition
// and the next Run are the saving session's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/commands/model_data_kinds.h"
#include "app/data_states_fixture.h"
#include "app/dialogs/lamm_options_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/tmp_params_file.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/absorbance_scan_header.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace restored_analysis_read_test {

using platform::headless::Event;

// Scans whose read depends on the analysis, and the choice of the saving
// session that the read meets.
struct ReadCase {
    const char* name;
    DataState kind;  // velocity, equilibrium or electrophoresis scans
    char type;       // R absorbance, P interference, I intensity
    int points;      // of 121 at 0.01 cm from 6.0 cm
    double w2tAhead;
    enum Choice { TimesFromW2t, ExponentialModel, TypedCell, None } choice;
};

const ReadCase kCases[] = {
    {"velocity scans on times from w2t", DataState::Velocity, 'R', 121, 1.1,
     ReadCase::TimesFromW2t},
    {"electrophoresis scans on times from w2t", DataState::Electrophoresis, 'R', 121, 1.1,
     ReadCase::TimesFromW2t},
    {"interference equilibrium scans under the exponential model", DataState::Equilibrium, 'P', 121,
     1.0, ReadCase::ExponentialModel},
    {"intensity scans", DataState::Velocity, 'I', 121, 1.0, ReadCase::None},
    {"scans cut at 6.9 cm in a typed cell", DataState::Velocity, 'R', 91, 1.0, ReadCase::TypedCell},
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// What the read of the scans on the analysis leaves, and the next Run.
struct ReadValues {
    std::vector<double> times;  // in time order
    std::uint8_t timesFromW2t = 0;
    std::uint8_t interference = 0, absorbance = 0, intensity = 0;
    double signalPerConc = 0;
    std::uint8_t tiNoise = 0, riNoise = 0;
    float cell[4] = {};
    std::vector<int> fitFirst, fitLast;
    int gridFirst = 0, gridLast = 0;
    std::uint8_t constantInitial = 0, measuredInitial = 0;
    int model = 0;
    bool modelMarked = false;  // its item in the Model menu
    float rmsd = 0;
    std::vector<std::vector<float>> fits;
    bool operator==(const ReadValues&) const = default;

    // The values now; the Run's rmsd and fits are added by the caller.
    static ReadValues Now() {
        ReadValues v;
        for (int k = 1; k <= nScans; ++k) {
            v.times.push_back(pScanHeaders[piScanOrder[k]].dTime);
            v.fitFirst.push_back(piFitFirst[k]);
            v.fitLast.push_back(piFitLast[k]);
        }
        v.timesFromW2t = bTimesFromW2t;
        v.interference = bInterferenceData;
        v.absorbance = bAbsorbanceData;
        v.intensity = bIntensityData;
        v.signalPerConc = dSignalPerConc;
        v.tiNoise = FitControl.bFitTINoise;
        v.riNoise = bFitRINoise;
        v.cell[0] = Meniscus.fValue;
        v.cell[1] = Bottom.fValue;
        v.cell[2] = FitLeftLim;
        v.cell[3] = FitRightLim;
        v.gridFirst = iGridFitFirst;
        v.gridLast = iGridFitLast;
        v.constantInitial = bConstantInitialDist;
        v.measuredInitial = bExpInitialDist;
        v.model = SelectedModel() ? SelectedModel()->id : 0;
        v.modelMarked = platform::mainWindow().isChecked(v.model);
        return v;
    }
};

void PrintTo(const ReadValues& v, std::ostream* os) {
    *os << "times";
    for (const double t : v.times) {
        *os << " " << t;
    }
    *os << "; from w2t " << int{v.timesFromW2t} << "; interference " << int{v.interference}
        << ", absorbance " << int{v.absorbance} << ", intensity " << int{v.intensity} << ", signal "
        << v.signalPerConc << ", noise " << int{v.tiNoise} << int{v.riNoise} << "; cell "
        << v.cell[0] << " " << v.cell[1] << ", limits " << v.cell[2] << " " << v.cell[3]
        << ", grid " << v.gridFirst << "-" << v.gridLast << "; fitted points";
    for (std::size_t k = 0; k < v.fitFirst.size(); ++k) {
        *os << " " << v.fitFirst[k] << "-" << v.fitLast[k];
    }
    *os << "; initial condition const " << int{v.constantInitial} << " / exp "
        << int{v.measuredInitial} << "; model " << v.model << (v.modelMarked ? " marked" : "")
        << "; rmsd " << v.rmsd;
}

class RestoredAnalysisRead : public DataStatesFixture,
                             public testing::WithParamInterface<ReadCase> {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
        folder_ = session.programFolder() + "/run/";
        std::filesystem::create_directories(folder_);
        kept_ = session.programFolder() + "/~kept.params";
    }

    // The case's five scans, written once, loaded with the load command of
    // their kind; the offer of a saved analysis beside them taken or not.
    void LoadTheScans(bool takeTheOffer) {
        const ReadCase& c = GetParam();
        if (paths_.empty()) {
            for (int s = 1; s <= 5; ++s) {
                std::vector<float> radius(c.points + 1), signal(c.points + 1), third(c.points + 1);
                const float boundary = 6.25f + 0.6f * static_cast<float>(s - 1) / 5.0f;
                for (int k = 1; k <= c.points; ++k) {
                    radius[k] = 6.0f + 0.01f * static_cast<float>(k - 1);
                    const float sigmoid =
                        0.05f + 0.9f / (1.0f + std::exp(-(radius[k] - boundary) / 0.04f));
                    // Intensity scans hold the sample's intensity in their
                    // third column, which the load reads as the data.
                    signal[k] = c.type == 'I' ? 1.0f : sigmoid;
                    third[k] = c.type == 'I' ? sigmoid : 0.01f;
                }
                ScanHeader header = AbsorbanceScanHeader(600.0 * s, 1);
                header.cType = c.type;
                header.dW2t *= c.w2tAhead;
                paths_.push_back(folder_ + "scan" + std::to_string(s) +
                                 (c.type == 'P'   ? ".ip1"
                                  : c.type == 'I' ? ".ri1"
                                                  : ".ra1"));
                ASSERT_TRUE(WriteScanFile(paths_.back().c_str(), c.points, radius.data(),
                                          signal.data(), third.data(), "read on the analysis", 0,
                                          &header));
            }
        }
        bCheckTimeStamps = 0;
        session.choose(paths_);
        if (c.kind != DataState::Equilibrium) {
            session.enterShown();
        }
        session.answer(takeTheOffer ? platform::IdYes : platform::IdNo, "load previous analysis?");
        Run(c.kind == DataState::Electrophoresis ? 290
            : c.kind == DataState::Equilibrium   ? 515
                                                 : 200);
        session.dropPendingAnswers();
        ASSERT_EQ(nScans, 5) << session.transcriptText();
        ASSERT_EQ(LoadedDataKind(), KindOf(c.kind));
    }

    // The choice of the saving session (or, undone, of the other session).
    void Choose(bool saving) {
        switch (GetParam().choice) {
            case ReadCase::TimesFromW2t:
                session.dialog([saving](platform::Transfer& r) {
                    LammField(r, 620).checked = saving;
                    LammField(r, 621).checked = !saving;
                });
                session.answer(platform::IdNo, "save new parameters as default?");
                Run(611);
                break;
            case ReadCase::ExponentialModel:
                Run(saving ? 284 : 198);
                break;
            case ReadCase::TypedCell:
                session.dialog([saving](platform::Transfer& record) {
                    ParamsText(record, 435) = saving ? "5.99" : "6.0";
                    ParamsText(record, 437) = saving ? "7.25" : "7.0";
                });
                Run(212);
                break;
            case ReadCase::None:
                break;
        }
        session.dropPendingAnswers();
        session.clearTranscript();
    }

    // The Run now: its rmsd and every fitted point, with the read's values.
    ReadValues RunNow() {
        ReadValues values = ReadValues::Now();
        session.clearTranscript();
        Run(213);
        session.dropPendingAnswers();
        values.rmsd = FitControl.fRmsd;
        for (int i = 1; i <= nScans; ++i) {
            values.fits.emplace_back(ppFit[i] + 1, ppFit[i] + 1 + pnPoints[i]);
        }
        session.clearTranscript();
        return values;
    }

    // The saving session: the scans loaded, the choice made, the scans
    // loaded again on it, Run, and the analysis saved as a Fit saves it,
    // kept.
    ReadValues SaveTheAnalysis() {
        LoadTheScans(false);
        Choose(true);
        LoadTheScans(false);
        const ReadValues saved = RunNow();
        EXPECT_TRUE(TmpSaveBestParams(&Main(), false));
        std::filesystem::copy_file(szTmpParamsPath, kept_,
                                   std::filesystem::copy_options::overwrite_existing);
        return saved;
    }

    void PutTheSavedFileBesideTheScans() const {
        std::filesystem::copy_file(kept_, szTmpParamsPath,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void RemoveTheFileBesideTheScans() const {
        std::error_code ignored;
        std::filesystem::remove(szTmpParamsPath, ignored);
    }

    // The kept file dropped on the window, the switch to it taken.
    void DropTheKeptFile() {
        session.clearTranscript();
        session.answer(platform::IdYes, "switch to parameter file");
        platform::Message drop;
        drop.kind = platform::Msg::DropFiles;
        drop.files = {kept_};
        session.post(drop);
        session.dispatchPending(Main());
        session.dropPendingAnswers();
        for (const Event& box : session.events(Event::Kind::Box)) {
            EXPECT_EQ(box.text.find("not taken"), std::string::npos) << box.text;
        }
    }

    std::string folder_;
    std::string kept_;
    std::vector<std::string> paths_;
};

TEST_P(RestoredAnalysisRead, GivesWhatTheSavingSessionHad) {
    const ReadCase& c = GetParam();
    const ReadValues saved = SaveTheAnalysis();
    ASSERT_FALSE(HasFatalFailure());
    // The scans hold what they were meant to, read as the saving session
    // reads them.
    switch (c.choice) {
        case ReadCase::TimesFromW2t:
            ASSERT_EQ(saved.timesFromW2t, 1);
            // Electrophoresis scans keep their recorded times.
            ASSERT_NEAR(saved.times.front(), c.kind == DataState::Electrophoresis ? 600.0 : 660.0,
                        0.05);
            break;
        case ReadCase::ExponentialModel:
            ASSERT_EQ(saved.model, 284);
            ASSERT_EQ(saved.interference, 0) << "the exponential model reads them as absorbance";
            ASSERT_EQ(saved.absorbance, 1);
            break;
        case ReadCase::TypedCell:
            ASSERT_EQ(saved.cell[0], 5.99f);
            ASSERT_EQ(saved.cell[1], 7.25f);
            ASSERT_LE(saved.cell[3], 6.9f);
            break;
        case ReadCase::None:
            ASSERT_EQ(saved.intensity, 1);
            ASSERT_EQ(saved.constantInitial, 1);
            break;
    }
    ASSERT_GT(saved.rmsd, 0);

    for (const bool byDrop : {false, true}) {
        SCOPED_TRACE(byDrop ? "dropped" : "offered by the load");
        // Another session's analysis: the choice undone, the scans read on it.
        Choose(false);
        RemoveTheFileBesideTheScans();
        ASSERT_NO_FATAL_FAILURE(LoadTheScans(false));
        const ReadValues other = ReadValues::Now();
        if (c.choice == ReadCase::TimesFromW2t && c.kind == DataState::Velocity) {
            ASSERT_NE(other.times, saved.times);
        }
        if (c.choice == ReadCase::ExponentialModel) {
            ASSERT_EQ(other.interference, 1);
        }
        if (c.choice == ReadCase::TypedCell) {
            ASSERT_NE(other.cell[0], saved.cell[0]);
        }
        if (byDrop) {
            DropTheKeptFile();
        } else {
            PutTheSavedFileBesideTheScans();
            session.clearTranscript();
            ASSERT_NO_FATAL_FAILURE(LoadTheScans(true));
        }
        EXPECT_EQ(RunNow(), saved);
    }
}

INSTANTIATE_TEST_SUITE_P(ScansReadOnTheAnalysis, RestoredAnalysisRead, testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* ch = info.param.name; *ch; ++ch) {
                                 if (std::isalnum(static_cast<unsigned char>(*ch))) {
                                     name += *ch;
                                 }
                             }
                             return name;
                         });

}  // namespace restored_analysis_read_test
