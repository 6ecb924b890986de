// The buffer-mismatch commands as a user works them: the dialog of 552 with
// its signed signal, derived D, refused entries and notes; the models it
// refuses; the species slot it takes in the discrete model; and 576, which
// subtracts the simulated buffer from the data and switches the model off.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/buffer_sed_dialog.h"
#include "app/shell_fixture.h"
#include "app/wiring/simulation_hook_install.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/simulation_hooks.h"
#include "lamm/global_solver_hooks.h"
#include "models/buffer_sed_model.h"
#include "state/buffer_sed_params.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using platform::IdCancel;
using platform::Transfer;
using platform::headless::Event;

class BufferSedCommands : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        BufferSedParams = BufferSedParamsRecord{};
        bInterferenceNoteShown = 1;
        FitControl.bParamsAsM = 0;
        session.clearTranscript();
    }
    void TearDown() override {
        BufferSedParams = buffer_;
        bInterferenceNoteShown = note_;
        fRT = rt_;
    }
    // The boxes shown, without the note on the temperature assumed while no
    // scans are loaded (unless asked for).
    std::vector<std::string> Boxes(bool withTemperature = false) const {
        std::vector<std::string> texts;
        for (const Event& e : session.events(Event::Kind::Box)) {
            if (withTemperature || e.text != "assuming t = 20 'C") {
                texts.push_back(e.text + " | " + e.caption);
            }
        }
        return texts;
    }
    // The dialog answered with OK after `edit`.
    void Dialog(std::function<void(Transfer&)> edit) {
        session.dialog(std::move(edit));
        Command(552);
    }
    static platform::TransferField& F(Transfer& r, int id) {
        static const int order[] = {553, 554, 555, 556, 557, 558, 559, 560, 561, 562,
                                    563, 564, 565, 566, 567, 568, 569, 570, 571};
        for (std::size_t i = 0; i < std::size(order); ++i) {
            if (order[i] == id) {
                return r.fields[i];
            }
        }
        throw std::logic_error("no such control");
    }
    // The record the dialog showed the last time.
    Transfer Shown() const { return session.events(Event::Kind::Dialog).back().before; }

    modeltest::ModelGlobalsGuard modelGuard;
    BufferSedParamsRecord buffer_ = BufferSedParams;
    std::uint8_t note_ = bInterferenceNoteShown;
    float rt_ = fRT;
};

// A signed signal keeps its size and gives the side of the excess; the
// dialog shows it signed again.
TEST_F(BufferSedCommands, NegativeSignalIsTheReferenceSide) {
    Dialog([](Transfer& r) {
        F(r, 553).checked = true;
        F(r, 560).text = "-5";
    });
    EXPECT_EQ(BufferSedParams.bBufferMismatchOn, 1);
    EXPECT_EQ(BufferSedParams.dBufferSignal, 5.0);
    EXPECT_EQ(BufferSedParams.dSignalSign, -1.0);
    EXPECT_EQ(BufferSedParams.bExcessInReference, 1);
    EXPECT_EQ(BufferSedParams.bExcessInSample, 0);
    EXPECT_TRUE(menu().isChecked(552));
    session.dialog([](Transfer&) {}, IdCancel);
    Command(552);
    Transfer shown = Shown();
    EXPECT_EQ(F(shown, 560).text, "-5.000 ");
}

// By molar mass, without scans: RT for 20 C with its note, and D derived.
TEST_F(BufferSedCommands, MolarMassGivesD) {
    FitControl.bParamsAsM = 1;
    nScans = 0;
    Dialog([](Transfer& r) {
        F(r, 556).text = "60";
        F(r, 558).text = "0.21";
    });
    EXPECT_EQ(session.events(Event::Kind::Dialog).back().dialog.id, 575);
    EXPECT_NEAR(BufferSedParams.dBufferDiffSample, 85.26, 0.005);
    EXPECT_FLOAT_EQ(fRT, 2.436002e10f);
    EXPECT_EQ(Boxes(true), std::vector<std::string>{
                               "assuming t = 20 'C | Corrections for Buffer Sedimentation"});
}

TEST_F(BufferSedCommands, InvalidEntriesKeepTheDialogOpenAndAreNamed) {
    struct Case {
        int id;
        const char* text;
        const char* refusal;
    };
    for (const Case& c :
         {Case{556, "-1", "buffer D (sample side) must be finite, at least 0 and at most 100000"},
          Case{568, "x", "reference D must be finite, at least 0 and at most 100000"},
          Case{558, "abc",
               "buffer s (sample side) must be finite, at least -1000000 and at most 1000000"},
          Case{560, "", "buffer signal must be finite, at least -1e+07 and at most 1e+07"},
          Case{563, "nan", "meniscus difference (s-r) must be finite, at least -10 and at most 10"},
          Case{565, "1e400",
               "relative concentration s/r must be finite, at least 0 and at most 1000"},
          Case{570, "s", "reference s must be finite, at least -1000000 and at most 1000000"}}) {
        session.clearTranscript();
        session.dialog([&](Transfer& r) {
            F(r, 553).checked = true;
            F(r, c.id).text = c.text;
        });
        session.dialog([](Transfer&) {}, IdCancel);
        Command(552);
        EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("Invalid Entry\n") + c.refusal +
                                                    " | Input Error"})
            << c.id;
        EXPECT_EQ(BufferSedParams.bBufferMismatchOn, 0) << c.id;
    }
    // Every spelling of zero is a number, also in the fields not below 0.
    session.clearTranscript();
    session.dialog([](Transfer& r) {
        F(r, 553).checked = true;
        F(r, 556).text = "-0";
        F(r, 563).text = ".0";
    });
    Command(552);
    EXPECT_EQ(BufferSedParams.bBufferMismatchOn, 1);
}

TEST_F(BufferSedCommands, TwoDimensionalModelsRefuseTheDialog) {
    for (std::uint8_t* flag : {&bModelCsFf0, &bModelCsFf0Discrete}) {
        session.clearTranscript();
        *flag = 1;
        Command(552);
        *flag = 0;
        EXPECT_EQ(Boxes(), std::vector<std::string>{
                               "c(s,ff0) model does not work in buffer mismatch mode | ERROR"});
        EXPECT_TRUE(session.events(Event::Kind::Dialog).empty());
        EXPECT_EQ(BufferSedParams.bBufferMismatchOn, 0);
    }
}

TEST_F(BufferSedCommands, IncompatibleModelsSwitchTheModelOff) {
    std::uint8_t* flags[] = {&bModelLsgStarPlusDiscrete,
                             &bModelHybrid,
                             &bModelContiSPlusDiscrete,
                             &bModelContiSDiscreteFromEst,
                             &bModelContiSMsTable,
                             &bEquilibriumData,
                             &bDlsData,
                             &bExpInitialDist,
                             &bLsgAreaExtrapolation,
                             &bModelVanHoldeWeischet,
                             &bModelZone,
                             &bModelZoneContiS,
                             &bModelZoneLsgStar,
                             &bModelExternalLoading,
                             &bModelElectrophoresis,
                             &bModelElectroLsgV,
                             &bModelContiV,
                             &bInhomogeneousSolvent};
    for (std::uint8_t* flag : flags) {
        session.clearTranscript();
        BufferSedParams.bBufferMismatchOn = 0;
        *flag = 1;
        Dialog([](Transfer& r) { F(r, 553).checked = true; });
        *flag = 0;
        EXPECT_EQ(Boxes(), std::vector<std::string>{
                               "buffer sedimentation model is incompatible with this "
                               "model\nswitching buffer sedimentation off | Attention"});
        EXPECT_EQ(BufferSedParams.bBufferMismatchOn, 0);
        EXPECT_FALSE(menu().isChecked(552));
    }
}

// The note on data other than interference data comes once per run.
TEST_F(BufferSedCommands, InterferenceNoteOnce) {
    bInterferenceNoteShown = 0;
    bInterferenceData = 0;
    const std::string note =
        "Note: buffer sedimentation model is intended only for interference data | Attention";
    Dialog([](Transfer& r) { F(r, 553).checked = true; });
    Dialog([](Transfer& r) { F(r, 553).checked = false; });
    Dialog([](Transfer& r) { F(r, 553).checked = true; });
    int notes = 0;
    for (const std::string& box : Boxes()) {
        notes += box == note;
    }
    EXPECT_EQ(notes, 1);
}

// In the discrete model species 4 becomes the buffer: a species there is
// switched off after the note, the slot's concentration (beside a species
// of fixed concentration) floats with the signal, its M or D and s never.
TEST_F(BufferSedCommands, DiscreteModelGivesSlotFourToTheBuffer) {
    bModelDiscreteSpecies = 1;
    DiscreteSpecies.pPresent[1] = 1;
    DiscreteSpecies.pSpeciesConc[1] = 0.5f;
    // The start species' concentration is floated, and solved linearly.
    DiscreteSpecies.pConcFloated[1] = 0;
    bLinearAmplitudes = 0;
    DiscreteSpecies.pS[4] = 3;
    DiscreteSpecies.pMOrD[4] = 50;
    DiscreteSpecies.pSFloated[4] = 1;
    ModelParams.pFloated[8] = 1;
    Dialog([](Transfer& r) {
        F(r, 553).checked = true;
        F(r, 560).text = "-2";
    });
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Note: Component 4 of non-interacting model cannot be used with buffer "
                           "sedimentation model.\nSwitching off Component 4. | Attention"});
    const DiscreteSpeciesRecord& d = DiscreteSpecies;
    EXPECT_EQ(d.pPresent[4], 1);
    EXPECT_EQ(d.pS[4], 0);
    EXPECT_EQ(d.pMOrD[4], 0);
    EXPECT_EQ(d.pSpeciesConc[4], -2.0f);
    EXPECT_EQ(d.pConcFloated[4], 1);
    EXPECT_EQ(d.pSFloated[4], 0);
    EXPECT_EQ(ModelParams.pFloated[8], 0);
    EXPECT_EQ(ModelParams.pFloated[12], 1);
    Dialog([](Transfer& r) { F(r, 553).checked = false; });
    EXPECT_EQ(d.pPresent[4], 0);
    EXPECT_EQ(ModelParams.pFloated[12], 0);
}

TEST_F(BufferSedCommands, UnusedOptionsLoseTheirFloatFlags) {
    Dialog([](Transfer& r) {
        F(r, 553).checked = true;
        F(r, 562).checked = false;
        F(r, 564).checked = F(r, 566).checked = true;
        F(r, 567).checked = false;
        F(r, 569).checked = F(r, 571).checked = true;
        F(r, 563).text = "0.03";
    });
    const BufferSedParamsRecord& b = BufferSedParams;
    EXPECT_EQ(b.bFloatMeniscusDifference + b.bFloatRelativeConc + b.bFloatDorMbReference +
                  b.bFloatSedReference,
              0);
    EXPECT_DOUBLE_EQ(b.dMeniscusDifference, 0.03);
}

// A continuous model floats the signal unless both noises are fitted.
TEST_F(BufferSedCommands, ContinuousModelFloatsTheSignalWithoutBothNoises) {
    bModelContinuous = 1;
    FitControl.bFitTINoise = 1;
    bFitRINoise = 0;
    Dialog([](Transfer& r) {
        F(r, 553).checked = true;
        F(r, 561).checked = false;
    });
    EXPECT_EQ(BufferSedParams.bFloatBufferSignal, 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "fixed buffer concentration in c(s) only implemented with TI and RI "
                           "noise - floating c now | Attention"});
    bFitRINoise = 1;
    session.clearTranscript();
    Dialog([](Transfer& r) { F(r, 561).checked = false; });
    EXPECT_EQ(BufferSedParams.bFloatBufferSignal, 0);
    EXPECT_TRUE(Boxes().empty());
}

// 576: the data lose the simulated buffer (sample minus reference), the
// model is off and the view zoomed to the data.
TEST_F(BufferSedCommands, SubtractionRemovesTheBufferFromTheData) {
    modeltest::Keep<SimulationHooksRecord> hooks{SimulationHooks};
    InstallSimulationHooks();
    velocity_data::MakeFromSignal({.scans = 6, .points = 500, .spacing = 0.0025, .noise = 0}, [] {
        return std::vector<std::vector<double>>(nScans + 1,
                                                std::vector<double>(pnPoints[1] + 1, 1.0));
    });
    bWizardMessages = 1;
    BufferSedParams.bBufferMismatchOn = 1;
    BufferSedParams.dBufferSignal = 10;
    const std::vector<float> before(ppData[6] + 1, ppData[6] + 501);
    Command(576);
    EXPECT_EQ(BufferSedParams.bBufferMismatchOn, 0);
    EXPECT_FALSE(menu().isChecked(552));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes()[0].find("This operation subtracts the current estimate of the buffer"),
              std::string::npos);
    // The plateau of the buffer (10 units) is gone; near the bottom the
    // sedimented buffer is more than its loading.
    const int middle = 250;
    EXPECT_NEAR(before[middle - 1] - ppData[6][middle], 10.0, 0.5);
    EXPECT_GT(before[490] - ppData[6][491], 10.0);
    FreeDataSet();
}

}  // namespace
