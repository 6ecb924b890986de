// Light-scattering records from the program's start-up: a correlation decay
// depends on each species' D and not on its s, so the defaults the load
// leaves float no s beside a D; the Parameters dialog, Run and Fit refuse
// such a pair with one text that names the box to untick; the fit's report
// speaks of lag times; Generate, which makes sedimentation scans, says at
// once why it does not act beside such records. The records keep their
// measured lag-time window where scans keep the meniscus and the bottom: no
// Parameters dialog of their models offers to fit it or to type it, a
// parameter file saved with scans is refused naming why, and Run and Fit
// refuse a fitted window the dialog's lag-time check refuses. Scans loaded
// after such records float every species' s as it was before the records'
// load unticked it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/entry_refusal.h"
#include "app/dialogs/model_menu_walk.h"
#include "app/dialogs/params_dialog.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "fitting/rmsd.h"
#include "fitting/tmp_params_file.h"
#include "numerics/hydrodynamics.h"
#include "numerics/scoped_value.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

constexpr const char* kSBesideD =
    "linear dependent floating parameters for modeling DLS data\n"
    "light-scattering data do not depend on s: untick the \"s\" box of species 1";

class LightScatteringDefaults : public DataStatesFixture {
  protected:
    // The boxes a command showed, each answered with its default.
    std::vector<Event> BoxesOf(int command) {
        session.clearTranscript();
        Run(command);
        session.dropPendingAnswers();
        return session.events(Event::Kind::Box);
    }
    // Parameters answered OK after edit (a refused dialog is cancelled); the
    // boxes it showed.
    std::vector<Event> ParametersOk(const std::function<void(Transfer&)>& edit) {
        session.clearTranscript();
        session.dialog(edit).dialog([](Transfer&) {}, platform::IdCancel);
        Run(212);
        session.dropPendingAnswers();
        return session.events(Event::Kind::Box);
    }

    // The Parameters dialog as it opens, cancelled.
    platform::DialogTemplate ParametersDialog() {
        session.clearTranscript();
        session.dialog([](Transfer&) {}, platform::IdCancel);
        Run(212);
        const std::vector<Event> shown = session.events(Event::Kind::Dialog);
        EXPECT_EQ(shown.size(), 1u) << session.transcriptText();
        return shown.empty() ? platform::DialogTemplate{} : shown[0].dialog;
    }
    void SelectModel(int model) {
        modelmenu::ModelQuestions(model)(session);
        Run(model);
        session.dropPendingAnswers();
        session.clearTranscript();
    }
    // The parameter file a fit of velocity scans leaves with meniscus and
    // bottom floated (their variation limits taken as offered), written by
    // the fit's writer; the scans are let go again.
    std::string ScansParamsFloatingTheCell() {
        EXPECT_NO_FATAL_FAILURE(Load(DataState::Velocity));
        session.dialog([](Transfer& r) {
            ParamsState(r, 434) = true;
            ParamsState(r, 436) = true;
        });
        for (int k = 0; k < 4; ++k) {
            session.enterShown();
        }
        Run(212);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
        EXPECT_EQ(Meniscus.bFloated, 1);
        EXPECT_EQ(Bottom.bFloated, 1);
        const std::string path = szTmpParamsPath;
        EXPECT_TRUE(TmpSaveBestParams(&Main(), false));
        FreeDataSet();
        return path;
    }
    // The file dropped on the window, and the switch to it taken.
    void DropParameterFile(const std::string& path) {
        session.clearTranscript();
        session.answer(platform::IdYes, "switch to parameter file");
        platform::Message drop;
        drop.kind = platform::Msg::DropFiles;
        drop.files = {path};
        session.post(drop);
        session.dispatchPending(Main());
        session.dropPendingAnswers();
    }
    // Replaces lines (counted from 0) of a text file.
    static void SetLines(const std::string& path, const std::map<int, std::string>& lines) {
        std::vector<std::string> text;
        {
            std::ifstream in(path);
            for (std::string line; std::getline(in, line);) {
                text.push_back(line);
            }
        }
        for (const auto& [index, line] : lines) {
            ASSERT_LT(static_cast<std::size_t>(index), text.size());
            text[static_cast<std::size_t>(index)] = line;
        }
        std::ofstream out(path, std::ios::trunc);
        for (const std::string& line : text) {
            out << line << "\n";
        }
    }
    static const platform::ControlTemplate& ControlOf(const platform::DialogTemplate& dialog,
                                                      int id) {
        for (const platform::ControlTemplate& c : dialog.controls) {
            if (c.id == id) {
                return c;
            }
        }
        ADD_FAILURE() << "no control " << id << " in \"" << dialog.title << "\"";
        static const platform::ControlTemplate none;
        return none;
    }

    static constexpr float kMeasuredFirst = -6.0f;
    static constexpr float kMeasuredLast = -4.0f;

    modeltest::ModelGlobalsGuard modelGuard;
};

// The defaults after the load: the dialog takes them untouched, Run draws
// the decay, and the Fit moves no species' s and reports lag times, neither
// an s nor a meniscus in cm.
TEST_F(LightScatteringDefaults, RunAndFitTheDecayAlone) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    EXPECT_TRUE(ParametersOk([](Transfer&) {}).empty()) << session.transcriptText();
    EXPECT_EQ(bParamsDialogAccepted, 1);

    EXPECT_TRUE(BoxesOf(213).empty()) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);

    float s[DiscreteSpeciesRecord::kSpecies + 1];
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        s[i] = DiscreteSpecies.pS[i];
    }
    for (const Event& box : BoxesOf(215)) {
        EXPECT_NE(box.caption, "Parameter Error") << session.transcriptText();
    }
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        EXPECT_EQ(DiscreteSpecies.pS[i], s[i]) << "species " << i;
    }

    session.clearTranscript();
    Run(204);
    const std::vector<Event> copies = session.events(Event::Kind::ClipboardText);
    ASSERT_EQ(copies.size(), 1u) << session.transcriptText();
    const std::string& report = copies[0].text;
    EXPECT_NE(report.find("D\t=\t"), std::string::npos) << report;
    EXPECT_NE(report.find("measured lag times "), std::string::npos) << report;
    EXPECT_NE(report.find("fitted lag times "), std::string::npos) << report;
    for (const char* gone : {"s\t=", " S", "meniscus", "bottom", " cm\t", " cm\n"}) {
        EXPECT_EQ(report.find(gone), std::string::npos) << gone << " in\n" << report;
    }
}

// A species' s ticked beside its D: the dialog refuses it naming the box;
// a parameter file that floats both (one saved with the records, species 1's
// D and s floated in it) dropped on the window is refused with the same text
// by Run and by Fit, which compute nothing.
TEST_F(LightScatteringDefaults, SBesideDRefusedNamingTheBox) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const std::vector<Event> refused = ParametersOk([](Transfer& r) {
        ParamsState(r, 403) = true;
        ParamsState(r, 404) = true;
    });
    ASSERT_EQ(refused.size(), 1u) << session.transcriptText();
    EXPECT_EQ(refused[0].caption, "Parameter Error");
    EXPECT_EQ(refused[0].text, kSBesideD);

    const std::string recordsParams = szTmpParamsPath;
    ASSERT_TRUE(TmpSaveBestParams(&Main(), false));
    // Lines 5 and 7 of the file: the floated boxes of species 1's D and s.
    SetLines(recordsParams, {{5, "1.000000"}, {7, "1.000000"}});
    DropParameterFile(recordsParams);
    ASSERT_EQ(ModelParams.pFloated[1], 1) << session.transcriptText();
    ASSERT_EQ(ModelParams.pFloated[5], 1) << session.transcriptText();

    for (const int command : {213, 215}) {
        SCOPED_TRACE(command);
        CurrentPlots.bFitCurvesValid = 0;
        const std::vector<Event> boxes = BoxesOf(command);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, "Parameter Error");
        EXPECT_EQ(boxes[0].text, kSBesideD);
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
    }
}

// Generate makes sedimentation scans: beside light-scattering records both
// of its commands say so at once, ask nothing and leave the records loaded.
TEST_F(LightScatteringDefaults, GenerateRefusedWithItsReason) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const struct {
        int command;
        const char* caption;
    } generators[] = {{214, "Generate Single"}, {647, "Generate Series"}};
    for (const auto& g : generators) {
        SCOPED_TRACE(g.caption);
        const std::vector<Event> boxes = BoxesOf(g.command);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, g.caption);
        EXPECT_EQ(boxes[0].text,
                  "light-scattering data are loaded, and the data generated are sedimentation "
                  "scans: load sedimentation scans first");
        EXPECT_TRUE(session.events(Event::Kind::Prompt).empty()) << session.transcriptText();
        EXPECT_TRUE(session.events(Event::Kind::Dialog).empty()) << session.transcriptText();
        EXPECT_EQ(bDlsData, 1);
        EXPECT_EQ(nScans, 3);
    }
}

// The dialogs of the models made for light-scattering records, and of the
// discrete species the load leaves selected (0): the window's fields are
// labelled as the lag times they hold, and neither has a floated box beside
// it.
TEST_F(LightScatteringDefaults, NoDialogOffersToFitTheWindow) {
    for (const int model : {0, 536, 890, 503, 502, 522}) {
        SCOPED_TRACE(model);
        ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
        if (model != 0) {
            SelectModel(model);
        }
        const platform::DialogTemplate dialog = ParametersDialog();
        EXPECT_EQ(FieldName(dialog, 435), "first log10 lag time (s)");
        EXPECT_EQ(FieldName(dialog, 437), "last log10 lag time (s)");
        EXPECT_FALSE(ControlOf(dialog, 435).hidden);
        EXPECT_FALSE(ControlOf(dialog, 437).hidden);
        EXPECT_TRUE(ControlOf(dialog, 434).hidden);
        EXPECT_TRUE(ControlOf(dialog, 436).hidden);
        for (const platform::ControlTemplate& c : dialog.controls) {
            if (c.kind == platform::Ctl::Check && !c.hidden) {
                EXPECT_EQ(c.text.find("lag time"), std::string::npos) << c.id;
                EXPECT_EQ(c.text.find("meniscus"), std::string::npos) << c.id;
                EXPECT_EQ(c.text.find("bottom"), std::string::npos) << c.id;
            }
        }
        FreeDataSet();
    }
}

// The file of a scans' fit, dropped on the records: refused in one box that names the file and why,
// changing nothing; a Fit then reports fitted lag times inside the measured ones.
TEST_F(LightScatteringDefaults, AScansParameterFileIsRefusedNamingWhy) {
    const std::string scansParams = ScansParamsFloatingTheCell();
    // A file of an older version, which names no kind of data: its window of
    // radii is what refuses it beside records.
    ASSERT_NO_FATAL_FAILURE(SetLines(scansParams, {{187, "0.000000"}}));
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const std::uint8_t byMass = FitControl.bParamsAsM;
    const float left = FitLeftLim;
    const float right = FitRightLim;

    DropParameterFile(scansParams);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "DROPPING FILES");
    EXPECT_EQ(boxes[0].text, "the parameter file is not taken: " + scansParams +
                                 " was saved with other data: first fitted log10 lag time (s) "
                                 "must be finite, at least -10 and at most 3");
    EXPECT_FLOAT_EQ(Meniscus.fValue, kMeasuredFirst);
    EXPECT_FLOAT_EQ(Bottom.fValue, kMeasuredLast);
    EXPECT_EQ(FitLeftLim, left);
    EXPECT_EQ(FitRightLim, right);
    EXPECT_EQ(FitControl.bParamsAsM, byMass);

    session.clearTranscript();
    Run(215);
    session.dropPendingAnswers();
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    session.clearTranscript();
    Run(204);
    const std::vector<Event> copies = session.events(Event::Kind::ClipboardText);
    ASSERT_EQ(copies.size(), 1u) << session.transcriptText();
    EXPECT_NE(copies[0].text.find("measured lag times 1e-06 s to 0.0001 s"), std::string::npos)
        << copies[0].text;
    EXPECT_NE(copies[0].text.find("fitted lag times 1e-06 s to 0.0001 s"), std::string::npos)
        << copies[0].text;
}

// The lag-time fields of the discrete dialog and of I(Rh) show the measured
// window and take no typing: OK keeps the window whatever the record holds.
TEST_F(LightScatteringDefaults, TheLagFieldsShowTheMeasuredWindow) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    for (const int model : {0, 503}) {
        SCOPED_TRACE(model);
        if (model != 0) {
            SelectModel(model);
        }
        const platform::DialogTemplate dialog = ParametersDialog();
        EXPECT_TRUE(ControlOf(dialog, 435).readOnly);
        EXPECT_TRUE(ControlOf(dialog, 437).readOnly);
        EXPECT_TRUE(ParametersOk([](Transfer& r) {
                        ParamsText(r, 435) = "-5";
                        ParamsText(r, 437) = "0";
                    }).empty())
            << session.transcriptText();
        EXPECT_FLOAT_EQ(Meniscus.fValue, kMeasuredFirst);
        EXPECT_FLOAT_EQ(Bottom.fValue, kMeasuredLast);
    }
}

// A fitted window held from elsewhere (the cell of scans, limits crossed,
// a window beside the measured one): Run and Fit refuse it with the
// dialog's check of a lag time, or naming both windows, and compute nothing.
TEST_F(LightScatteringDefaults, RunAndFitRefuseAWindowTheDialogWouldRefuse) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const struct {
        float left, right;
        const char* refusal;
    } windows[] = {
        {5.99f, 7.03f,
         "first fitted log10 lag time (s) must be finite, at least -10 and at most 3"},
        {-4.5f, -5.5f,
         "last fitted log10 lag time (s) must be finite, above first fitted log10 lag time (s) "
         "and at most 3"},
        {-3.0f, -2.0f,
         "the fitted window of log10 lag times (s), -3 to -2, lies outside the measured one, -6 "
         "to -4"},
    };
    for (const auto& w : windows) {
        const ScopedValue left(FitLeftLim, w.left);
        const ScopedValue right(FitRightLim, w.right);
        for (const int command : {213, 215}) {
            SCOPED_TRACE(std::string(w.refusal) + ", command " + std::to_string(command));
            CurrentPlots.bFitCurvesValid = 0;
            const std::vector<Event> boxes = BoxesOf(command);
            ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
            EXPECT_EQ(boxes[0].text, w.refusal);
            EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
        }
    }
}

// Velocity scans with species 1's s floated and species 2's fixed (as the
// user left them), two loads of light-scattering records in a row, which fix
// every s, then velocity scans again: each species' s floats as it did
// before the first of those loads, as the Parameters dialog shows it and the
// next Fit takes it.
TEST_F(LightScatteringDefaults, ScansAfterTheRecordsFloatSAsBefore) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    EXPECT_TRUE(ParametersOk([](Transfer& r) {
                    ParamsState(r, 404) = true;
                    ParamsState(r, 411) = false;
                }).empty())
        << session.transcriptText();
    std::vector<int> before;
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        before.push_back(DiscreteSpecies.pSFloated[i]);
    }
    ASSERT_EQ(before[0], 1);
    ASSERT_EQ(before[1], 0);

    for (int load = 1; load <= 2; ++load) {
        ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
        for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
            EXPECT_EQ(DiscreteSpecies.pSFloated[i], 0) << "load " << load << ", species " << i;
            EXPECT_EQ(ModelParams.pFloated[4 + i], 0) << "load " << load << ", species " << i;
        }
    }

    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        const int floated = before[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(DiscreteSpecies.pSFloated[i], floated) << "species " << i;
        EXPECT_EQ(ModelParams.pFloated[4 + i], floated) << "species " << i;
    }
    session.clearTranscript();
    session.dialog([](Transfer&) {}, platform::IdCancel);
    Run(212);
    const std::vector<Event> shown = session.events(Event::Kind::Dialog);
    ASSERT_EQ(shown.size(), 1u) << session.transcriptText();
    EXPECT_TRUE(ParamsState(shown[0].before, 404));
    EXPECT_FALSE(ParamsState(shown[0].before, 411));
}

// The records' load floats the loading and the baseline, and the Parameters
// dialog shows them floated: the first Run fits them as shown, giving the
// fits and rmsd of a Run after the dialog is answered OK with the values as
// the load set them.
TEST_F(LightScatteringDefaults, TheFirstRunFitsWhatTheDialogShowsFloated) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    session.dialog([](Transfer&) {}, platform::IdCancel);
    Run(212);
    const std::vector<Event> shown = session.events(Event::Kind::Dialog);
    ASSERT_EQ(shown.size(), 1u) << session.transcriptText();
    const Transfer asLoaded = shown[0].before;
    EXPECT_TRUE(ParamsState(asLoaded, 402)) << "species 1's loading";
    EXPECT_TRUE(ParamsState(asLoaded, 432)) << "the baseline";

    auto fits = [] {
        std::vector<float> all;
        for (int i = 1; i <= nScans; ++i) {
            all.insert(all.end(), ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1);
        }
        return all;
    };
    EXPECT_TRUE(BoxesOf(213).empty()) << session.transcriptText();
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1);
    const std::vector<float> firstRun = fits();
    const float firstRmsd = CalculateRmsd();

    EXPECT_TRUE(ParametersOk([&asLoaded](Transfer& r) { r = asLoaded; }).empty())
        << session.transcriptText();
    EXPECT_TRUE(BoxesOf(213).empty()) << session.transcriptText();
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_TRUE(fits() == firstRun) << "the first Run is not the Run after OK";
    EXPECT_EQ(CalculateRmsd(), firstRmsd);
}

// I(Rh) Run on the records, then the discrete Stokes radii: the species
// start from the records' own species, each D turned into its radius, not
// from the grid and solution values the distribution wrote into their
// slots; going through the Stokes radii into I(Rh) and back gives them the
// same radii again.
TEST_F(LightScatteringDefaults, StokesRadiiAfterADistributionStartFromTheSpecies) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const DiscreteSpeciesRecord loaded = DiscreteSpecies;
    const float celsius = SolutionParams.fTemperature - 273.15f;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SelectModel(503);
        ASSERT_EQ(bModelDlsRh, 1) << session.transcriptText();
        Run(213);
        ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
        SelectModel(536);
        ASSERT_EQ(bModelDlsStokesRadii, 1) << session.transcriptText();
        for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
            SCOPED_TRACE("species " + std::to_string(i));
            EXPECT_EQ(DiscreteSpecies.pSpeciesConc[i], loaded.pSpeciesConc[i]);
            if (loaded.pMOrD[i] > 0) {
                const float radius = StokesRadiusFromD(loaded.pMOrD[i] * 1e-7f, celsius) * 1e9f;
                EXPECT_FLOAT_EQ(DiscreteSpecies.pMOrD[i], radius);
                EXPECT_EQ(ModelParams.pValue[i], DiscreteSpecies.pMOrD[i]);
                EXPECT_EQ(DiscreteSpecies.pPresent[i], loaded.pPresent[i]);
            } else {
                EXPECT_EQ(DiscreteSpecies.pPresent[i], 0);
            }
        }
    }
}

}  // namespace
