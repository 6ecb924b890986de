// "Inhomogeneous Solvent" (542) as a user works it: the dialog's record
// filled from the settings and read back, the refused entries, the files it
// asks for, the notes it gives once, and the species moved to standard
// conditions (water at 20 C) when the model is switched on and back when it
// is switched off, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/commands/inhomogeneous_solvent_command.h"
#include "app/dialogs/inhomogeneous_solvent_dialog.h"
#include "app/shell_fixture.h"
#include "app/static_gradient_record.h"
#include "app/window/program_paths.h"
#include "fitting/model_params_transfer.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/one_species_solvent.h"

namespace {

using platform::IdCancel;
using platform::Transfer;
using platform::headless::Event;

constexpr double kRhoW = 0.99823;

// s20,w of s in a solvent of relative viscosity f and density rho for vbar.
double StandardS(double s, double f, double vbar, double rho) {
    return s * f * (1 - vbar * kRhoW) / (1 - vbar * rho);
}

class InhomogeneousSolventCommand : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        solventtest::StartFromOneSpeciesInKnownSolvent();
        session.clearTranscript();
    }
    void TearDown() override {
        LocalSolventParams = solvent_;
        SolventGradientParams = gradient_;
        bInhomogeneousSolvent = on_;
        bTruncateGrid = truncate_;
        szDensityFile = densityPath_;
        szViscosityFile = viscosityPath_;
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const Event& e : session.events(Event::Kind::Box)) {
            texts.push_back(e.text + " | " + e.caption);
        }
        return texts;
    }
    void Dialog(std::function<void(Transfer&)> edit) {
        session.dialog(std::move(edit));
        Command(kInhomogeneousSolventCommand);
    }
    // The static gradient of a solvent of density 1.1 g/ml and 1.2 times
    // water's viscosity, switched on or off.
    void StaticGradient(bool on) {
        Dialog([on](Transfer& r) { FillStaticGradient(r, on, "0.73"); });
    }
    static Transfer Shown(const platform::headless::Session& s) {
        return s.events(Event::Kind::Dialog).back().before;
    }

    modeltest::ModelGlobalsGuard modelGuard;
    LocalSolventParamsRecord solvent_ = LocalSolventParams;
    SolventGradientParamsRecord gradient_ = SolventGradientParams;
    std::uint8_t on_ = bInhomogeneousSolvent;
    std::uint8_t truncate_ = bTruncateGrid;
    std::string densityPath_ = szDensityFile, viscosityPath_ = szViscosityFile;
};

// 4 S in a solvent of f 1.2 and density 1.1 with vbar 0.73 is 6.61 S at
// standard conditions; switched off it is 4 S again.
TEST_F(InhomogeneousSolventCommand, SwitchingOnMovesToStandardConditionsAndBack) {
    StaticGradient(true);
    const DiscreteSpeciesRecord& d = DiscreteSpecies;
    EXPECT_EQ(bInhomogeneousSolvent, 1);
    EXPECT_TRUE(menu().isChecked(542));
    EXPECT_NEAR(d.pS[1], StandardS(4, 1.2, 0.73, 1.1), 1e-4);
    EXPECT_NEAR(d.pS[1], 6.61, 0.005);
    EXPECT_NEAR(d.pMOrD[1], 6.0, 1e-5);
    EXPECT_FLOAT_EQ(ModelParams.pValue[5], d.pS[1]);
    EXPECT_FLOAT_EQ(SolutionParams.fBufferDensity, 0.99823f);
    EXPECT_FLOAT_EQ(SolutionParams.fVRho, 0.73f * 0.99823f);
    EXPECT_FLOAT_EQ(SolutionParams.fRelViscosity, 1.0f);
    EXPECT_EQ(LocalSolventParams.bAtStandardConditions, 1);
    EXPECT_NEAR(LocalSolventParams.fRelativeViscosity, 1.2, 1e-6);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"changing s and D (and M) to standard conditions! | "});

    session.clearTranscript();
    StaticGradient(false);
    EXPECT_EQ(bInhomogeneousSolvent, 0);
    EXPECT_FALSE(menu().isChecked(542));
    EXPECT_NEAR(d.pS[1], 4.0, 1e-5);
    EXPECT_NEAR(d.pMOrD[1], 5.0, 1e-5);
    EXPECT_FLOAT_EQ(SolutionParams.fBufferDensity, 1.1f);
    EXPECT_NEAR(SolutionParams.fRelViscosity, 1.2, 1e-6);
    EXPECT_EQ(LocalSolventParams.bAtStandardConditions, 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "changing s and D (and M) back to experimental conditions! | "});
}

// In a solvent where vbar x density is 1 the macromolecule does not
// sediment and s20,w cannot be worked out: the model stays off and the
// species keep their values.
TEST_F(InhomogeneousSolventCommand, NeutralBuoyancyIsRefused) {
    Dialog([](Transfer& r) {
        DensgradField(r, 857).checked = true;
        DensgradField(r, 838).text = "0.8";
        DensgradField(r, 842).text = "1.25";
    });
    EXPECT_EQ(bInhomogeneousSolvent, 0);
    EXPECT_FALSE(menu().isChecked(542));
    EXPECT_EQ(DiscreteSpecies.pS[1], 4.0f);
    EXPECT_EQ(LocalSolventParams.bAtStandardConditions, 0);
    EXPECT_TRUE(session.shownBox("its s cannot be converted to standard conditions"));
}

// Reopened while on, the dialog changes settings without a second move.
TEST_F(InhomogeneousSolventCommand, ReopeningWhileOnConvertsOnce) {
    StaticGradient(true);
    const float s = DiscreteSpecies.pS[1];
    session.clearTranscript();
    StaticGradient(true);
    EXPECT_EQ(DiscreteSpecies.pS[1], s);
    EXPECT_TRUE(Boxes().empty());
}

// A D of 0 or less is 0 at standard conditions and back.
TEST_F(InhomogeneousSolventCommand, ADOfZeroOrLessBecomesZero) {
    DiscreteSpeciesRecord& d = DiscreteSpecies;
    d.pPresent[2] = d.pPresent[3] = 1;
    d.pMOrD[2] = -1.0f;
    d.pMOrD[3] = 0.0f;
    d.pS[2] = d.pS[3] = 2.0f;
    CollectModelParams();
    StaticGradient(true);
    EXPECT_EQ(d.pMOrD[2], 0.0f);
    EXPECT_EQ(d.pMOrD[3], 0.0f);
    d.pMOrD[2] = -3.0f;
    CollectModelParams();
    StaticGradient(false);
    EXPECT_EQ(d.pMOrD[2], 0.0f);
    EXPECT_EQ(d.pMOrD[3], 0.0f);
}

// Species given by M: s and D move, and M = s RT / ((1 - vbar rho) D) is the
// same at both conditions.
TEST_F(InhomogeneousSolventCommand, MolarMassesStayWhileSAndDMove) {
    FitControl.bParamsAsM = 1;
    DiscreteSpecies.pMOrD[1] = 50000.0f;
    CollectModelParams();
    StaticGradient(true);
    EXPECT_EQ(FitControl.bParamsAsM, 1);
    EXPECT_NEAR(DiscreteSpecies.pS[1], StandardS(4, 1.2, 0.73, 1.1), 1e-4);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], 50000.0, 5.0);
    StaticGradient(false);
    EXPECT_NEAR(DiscreteSpecies.pS[1], 4.0, 1e-5);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], 50000.0, 5.0);
}

// A c(s) model keeps its grid; its density and viscosity slots follow the
// solvent, and the grid minimum set aside comes back.
TEST_F(InhomogeneousSolventCommand, ContinuousModelKeepsItsGridAndSolventSlots) {
    bModelDiscreteSpecies = 0;
    bModelContinuous = bModelContinuousInS = 1;
    float* v = ModelParams.pValue;
    v[1] = 0.5f;
    v[5] = 15.0f;
    v[9] = 100.0f;
    v[2] = 0.68f;
    v[3] = 0.73f;
    v[7] = 1.1f;
    v[12] = 0.012024f;
    v[11] = 1.2f;
    ApplyModelParams();
    StaticGradient(true);
    EXPECT_NEAR(v[7], 0.99823, 1e-6);
    EXPECT_NEAR(v[12], 0.01002, 1e-7);
    CollectModelParams();  // as the Parameters command does before its dialog
    EXPECT_NEAR(v[7], 0.99823, 1e-6);
    EXPECT_FLOAT_EQ(v[5], 15.0f);
    StaticGradient(false);
    EXPECT_NEAR(v[7], 1.1, 1e-6);
    EXPECT_NEAR(v[12], 0.012024, 1e-6);
    EXPECT_FLOAT_EQ(v[5], 15.0f);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(fContiMin, 0.5f);
    CollectModelParams();
    EXPECT_NEAR(v[7], 1.1, 1e-6);
    EXPECT_FALSE(session.shownBox("standard conditions cannot be changed"));
}

// The record shows the settings in their formats.
TEST_F(InhomogeneousSolventCommand, TheRecordShowsTheSettings) {
    SolventGradientParams.bCsClCosolute = 1;
    SolventGradientParams.bNonidealCosolute = 1;
    session.dialog([](Transfer&) {}, IdCancel);
    Command(kInhomogeneousSolventCommand);
    const Transfer r = Shown(session);
    EXPECT_EQ(session.events(Event::Kind::Dialog).back().caption,
              "Inhomogeneous Solvent Parameters");
    EXPECT_EQ(DensgradField(r, 838).text, "0.7300");
    EXPECT_EQ(DensgradField(r, 841).text, "4.5910");
    EXPECT_EQ(DensgradField(r, 842).text, "0.998230");
    EXPECT_EQ(DensgradField(r, 843).text, "0.0100");
    EXPECT_EQ(DensgradField(r, 845).text, "0.7300");
    EXPECT_EQ(DensgradField(r, 846).text, "1.500");
    EXPECT_EQ(DensgradField(r, 864).text, "0.200");
    EXPECT_EQ(DensgradField(r, 865).text, "30.00");
    EXPECT_EQ(DensgradField(r, 851).text, "50");
    EXPECT_EQ(DensgradField(r, 848).text, szSettingsFolder + "dnonid.dat");
    EXPECT_EQ(DensgradField(r, 849).text, szSettingsFolder + "snonid.dat");
    EXPECT_EQ(DensgradField(r, 854).text, szDensityFile);
    EXPECT_EQ(DensgradField(r, 862).text, szTempFolder);
    EXPECT_TRUE(DensgradField(r, 840).checked);
    EXPECT_FALSE(DensgradField(r, 863).checked);
    EXPECT_TRUE(DensgradField(r, 847).checked);
    EXPECT_TRUE(DensgradField(r, 850).checked);
    for (int id : {858, 859, 860, 861}) {
        EXPECT_FALSE(DensgradField(r, id).checked) << id;
    }
}

// Cancel leaves every setting and species as it was.
TEST_F(InhomogeneousSolventCommand, CancelChangesNothing) {
    const DiscreteSpeciesRecord species = DiscreteSpecies;
    session.dialog(
        [](Transfer& r) {
            DensgradField(r, 857).checked = true;
            DensgradField(r, 842).text = "1.3";
            DensgradField(r, 844).checked = true;
            DensgradField(r, 840).checked = false;
        },
        IdCancel);
    Command(kInhomogeneousSolventCommand);
    EXPECT_EQ(bInhomogeneousSolvent, 0);
    EXPECT_EQ(LocalSolventParams.fSolventDensity, 0.99823f);
    EXPECT_EQ(LocalSolventParams.bDynamicGradient, 0);
    EXPECT_EQ(SolventGradientParams.bCosoluteActive, 0);
    EXPECT_EQ(DiscreteSpecies.pS[1], species.pS[1]);
    EXPECT_EQ(SolutionParams.fBufferDensity, 1.1f);
    EXPECT_FALSE(menu().isChecked(542));
    EXPECT_TRUE(Boxes().empty());
}

// Entries that are no numbers from 0 to their bound (a viscosity of 3e38
// poise would make the solvent infinitely viscous relative to water), and a
// co-solute grid under 3 points, keep the dialog open with the field named,
// with the model on or off: the entries are read back either way.
TEST_F(InhomogeneousSolventCommand, InvalidEntriesKeepTheDialogOpen) {
    struct Case {
        int id;
        const char* text;
    };
    for (const Case& c :
         {Case{838, "abc"}, Case{841, "-1"}, Case{842, ""}, Case{843, "x"}, Case{845, "-0.1"},
          Case{846, "q"}, Case{864, "-"}, Case{865, "D"}, Case{851, "2"}, Case{851, "2.9"},
          Case{851, "-5"}, Case{843, "3e38"}, Case{838, "11"}, Case{846, "1e30"}}) {
        session.clearTranscript();
        session.dialog([&](Transfer& r) {
            DensgradField(r, 857).checked = true;
            DensgradField(r, c.id).text = c.text;
        });
        session.dialog([](Transfer&) {}, IdCancel);
        Command(kInhomogeneousSolventCommand);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.id;
        EXPECT_EQ(boxes[0].rfind("Invalid Entry", 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find("| Input Error"), std::string::npos) << boxes[0];
        EXPECT_EQ(bInhomogeneousSolvent, 0) << c.id;
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
    const int grid = SolventGradientParams.nCosoluteGridPoints;
    for (const Case& c : {Case{838, "nan"}, Case{851, "x"}, Case{851, "1e30"}}) {
        session.clearTranscript();
        session.dialog([&](Transfer& r) { DensgradField(r, c.id).text = c.text; });
        session.dialog([](Transfer&) {}, IdCancel);
        Command(kInhomogeneousSolventCommand);
        ASSERT_EQ(Boxes().size(), 1u) << c.id << " with the model off";
        EXPECT_EQ(Boxes()[0].rfind("Invalid Entry", 0), 0u) << Boxes()[0];
        EXPECT_EQ(SolutionParams.fVbar, 0.73f);
        EXPECT_EQ(SolventGradientParams.nCosoluteGridPoints, grid);
        EXPECT_EQ(bInhomogeneousSolvent, 0);
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
}

// Values the dialog shows rounded, or beyond what a user may type (as a
// settings file leaves them), are kept exactly by OK when their fields are
// left alone, with one refusal box for a field typed out of its range.
TEST_F(InhomogeneousSolventCommand, OkKeepsUntouchedValuesExactly) {
    SolutionParams.fVbar = 0.73123457f;
    fSolvatedVbar = 0.74987654f;
    nCosoluteGridEntry = 2;
    LocalSolventParams.fSolventDensity = 0.99823456f;
    LocalSolventParams.fSolventViscosity = 0.0012345679f;
    LocalSolventParams.dCompressibility = 4.5912345e-4;
    SolventGradientParams.dCosoluteLoading = 1.2345678;
    SolventGradientParams.dCosoluteSed = 0.23456789;
    SolventGradientParams.dCosoluteDiff = 3.0123456e-6;
    const LocalSolventParamsRecord solvent = LocalSolventParams;
    const SolventGradientParamsRecord gradient = SolventGradientParams;

    Dialog([](Transfer& r) { DensgradField(r, 852).checked = true; });
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    EXPECT_EQ(SolventGradientParams.bPlotCosoluteData, 1);
    EXPECT_EQ(SolutionParams.fVbar, 0.73123457f);
    EXPECT_EQ(fSolvatedVbar, 0.74987654f);
    EXPECT_EQ(nCosoluteGridEntry, 2);
    EXPECT_EQ(LocalSolventParams.fSolventDensity, solvent.fSolventDensity);
    EXPECT_EQ(LocalSolventParams.fSolventViscosity, solvent.fSolventViscosity);
    EXPECT_EQ(LocalSolventParams.dCompressibility, solvent.dCompressibility);
    EXPECT_EQ(SolventGradientParams.dCosoluteLoading, gradient.dCosoluteLoading);
    EXPECT_EQ(SolventGradientParams.dCosoluteSed, gradient.dCosoluteSed);
    EXPECT_EQ(SolventGradientParams.dCosoluteDiff, gradient.dCosoluteDiff);

    session.clearTranscript();
    session.dialog([](Transfer& r) { DensgradField(r, 851).text = "1"; });
    session.dialog([](Transfer&) {}, IdCancel);
    Command(kInhomogeneousSolventCommand);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].rfind("Invalid Entry\nradial grid size must be", 0), 0u) << Boxes()[0];
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// The radios of the co-solute: CsCl is a nonideal co-solute; a grid entry
// is taken to its integer part.
TEST_F(InhomogeneousSolventCommand, CsClRadioIsNonideal) {
    Dialog([](Transfer& r) {
        DensgradField(r, 840).checked = false;
        DensgradField(r, 844).checked = true;
        DensgradField(r, 863).checked = false;
        DensgradField(r, 850).checked = true;
        DensgradField(r, 851).text = "80.7";
    });
    const SolventGradientParamsRecord& g = SolventGradientParams;
    EXPECT_EQ(g.bNonidealCosolute, 1);
    EXPECT_EQ(g.bCsClCosolute, 1);
    EXPECT_EQ(g.bCosoluteActive, 1);
    EXPECT_EQ(LocalSolventParams.bDynamicGradient, 1);
    EXPECT_EQ(LocalSolventParams.bCompressibleSolvent, 0);
    EXPECT_EQ(g.nCosoluteGridPoints, 80);
    EXPECT_EQ(nCosoluteGridEntry, 80);
}

// The solvated vbar is the buoyancy's only with the dynamic gradient.
TEST_F(InhomogeneousSolventCommand, BuoyancyVbarFollowsTheGradient) {
    struct Case {
        bool dynamic;
        float expected;
    };
    for (const Case& c : {Case{true, 0.75f}, Case{false, 0.72f}}) {
        Dialog([&](Transfer& r) {
            DensgradField(r, 838).text = "0.72";
            DensgradField(r, 845).text = "0.75";
            DensgradField(r, 840).checked = !c.dynamic;
            DensgradField(r, 844).checked = c.dynamic;
        });
        EXPECT_EQ(LocalSolventParams.fBuoyancyVbar, c.expected) << c.dynamic;
        EXPECT_EQ(fSolvatedVbar, 0.75f);
        EXPECT_FLOAT_EQ(SolutionParams.fVRho, 0.72f * 1.1f);
    }
}

// A cancelled file dialog for a new D(c) or s(c) file is said, and makes a
// nonideal co-solute ideal unless CsCl is chosen.
TEST_F(InhomogeneousSolventCommand, CancelledCoefficientFilePick) {
    struct Case {
        int id;
        bool cscl;
        const char* message;
        std::uint8_t nonideal;
    };
    for (const Case& c : {Case{858, false, "Could Not Open New NONIDEAL D(c) Data File", 0},
                          Case{859, false, "Could Not Open New NONIDEAL s(c) Data File", 0},
                          Case{858, true, "Could Not Open New NONIDEAL D(c) Data File", 1},
                          Case{860, false, "Could Not Open New DENSITY(c) Data File", 1},
                          Case{861, false, "Could Not Open New VISCOSITY(c) Data File", 1}}) {
        session.clearTranscript();
        const std::string dPath = SolventGradientParams.szDiffCoefficientFile;
        session.dialog([&](Transfer& r) {
            DensgradField(r, 863).checked = false;
            DensgradField(r, 847).checked = !c.cscl;
            DensgradField(r, 850).checked = c.cscl;
            DensgradField(r, c.id).checked = true;
        });
        session.cancel();
        Command(kInhomogeneousSolventCommand);
        EXPECT_EQ(Boxes(), std::vector<std::string>{std::string(c.message) + " | Error"}) << c.id;
        EXPECT_EQ(SolventGradientParams.bNonidealCosolute, c.nonideal) << c.id;
        EXPECT_EQ(SolventGradientParams.szDiffCoefficientFile, dPath);
        EXPECT_EQ(session.events(Event::Kind::OpenDialog).size(), 1u);
    }
    EXPECT_EQ(session.events(Event::Kind::OpenDialog).back().caption,
              "Select VISCOSITY(c) Data File");
}

// A chosen density file replaces the stored path and its coefficients.
TEST_F(InhomogeneousSolventCommand, ChosenDensityFileIsRead) {
    const std::string path = session.programFolder() + "/cscl_density.dat";
    std::ofstream(path) << "0.99823\n132.7\n0.5\n";
    session.dialog([](Transfer& r) { DensgradField(r, 860).checked = true; });
    session.choose({path});
    Command(kInhomogeneousSolventCommand);
    EXPECT_EQ(szDensityFile, path);
    const LocalSolventParamsRecord& l = LocalSolventParams;
    ASSERT_EQ(l.nDensityCoefficients, 3);
    EXPECT_FLOAT_EQ(l.pDensityCoefficients[1], 0.99823f);
    EXPECT_FLOAT_EQ(l.pDensityCoefficients[2], 132.7f);
    EXPECT_FLOAT_EQ(l.pDensityCoefficients[3], 0.5f);
    const Event pick = session.events(Event::Kind::OpenDialog).back();
    EXPECT_EQ(pick.caption, "Select DENSITY(c) Data File");
    EXPECT_EQ(pick.filters, (std::vector<std::string>{"dat files (*.dat*)", "All Files (*.*)"}));
}

// With the dynamic gradient the solvent's density and viscosity are the
// laws' at the loading concentration, whatever was entered, and "add H2O
// compressibility" replaces the entered compressibility by water's.
TEST_F(InhomogeneousSolventCommand, DynamicGradientTakesTheSolventFromTheLaws) {
    // rho = B1 + 1e-2 B3 c, eta = eta_w (A1 + 1e-2 A3 c) at c = 1.5 M.
    std::ofstream(szDensityFile) << "1.0\n0\n13.0\n";
    std::ofstream(szViscosityFile) << "1.0\n0\n10.0\n";
    struct Case {
        bool addWater;
        double compressibility;
    };
    for (const Case& c : {Case{false, 9e-4}, Case{true, 4.591e-4}}) {
        LocalSolventParams = LocalSolventParamsRecord{};
        Dialog([&](Transfer& r) {
            DensgradField(r, 840).checked = false;
            DensgradField(r, 844).checked = true;
            DensgradField(r, 841).text = "9";
            DensgradField(r, 842).text = "1.3";
            DensgradField(r, 843).text = "0.05";
            DensgradField(r, 846).text = "1.5";
            DensgradField(r, 856).checked = c.addWater;
        });
        const LocalSolventParamsRecord& l = LocalSolventParams;
        EXPECT_NEAR(l.fSolventDensity, 1.0 + 0.13 * 1.5, 1e-6) << c.addWater;
        EXPECT_NEAR(l.fRelativeViscosity, 1.0 + 0.1 * 1.5, 1e-6);
        EXPECT_NEAR(l.fSolventViscosity, 0.001002 * 1.15, 1e-9);
        EXPECT_EQ(l.bAddWaterCompressibility, c.addWater);
        EXPECT_NEAR(l.dCompressibility, c.compressibility, 1e-12);
        EXPECT_EQ(l.nDensityCoefficients, 3);
    }
}

// Switching off frees the coefficients and stops floating vbar.
TEST_F(InhomogeneousSolventCommand, SwitchingOffFreesCoefficientsAndVbarFit) {
    Dialog([](Transfer& r) {
        DensgradField(r, 857).checked = true;
        DensgradField(r, 839).checked = true;
    });
    EXPECT_EQ(FitControl.bFitVbar, 1);
    LocalSolventParams.pDensityCoefficients = {0, 1.0};
    LocalSolventParams.nDensityCoefficients = 1;
    Dialog([](Transfer& r) { DensgradField(r, 857).checked = false; });
    EXPECT_EQ(FitControl.bFitVbar, 0);
    EXPECT_EQ(LocalSolventParams.nDensityCoefficients, 0);
    EXPECT_TRUE(LocalSolventParams.pDensityCoefficients.empty());
}

// The notes on the gradient and on the truncated grid come once per run.
TEST_F(InhomogeneousSolventCommand, NotesOncePerRun) {
    bTruncateGridNoteShown = bDynamicGradientNoteShown = bCompressibleSolventNoteShown = 0;
    bTruncateGrid = 1;
    const std::string truncate =
        "make sure Lamm equation option 'dyanmically trucate grid' \nis not used when "
        "macromolecular flotation near meniscus can occur | ";
    const std::string compressible =
        "this is only implemented for regular Lamm equation models and ls-g*(s)\nlike discrete "
        "noninteracting species (boundary and analytical zone centrifugation)\nc(s) and c(M) "
        "distributions | Attention";
    const std::string dynamic =
        "this is only implemented for regular Lamm equation models\nlike discrete "
        "noninteracting species (boundary and analytical zone centrifugation)\nc(s) and c(M) "
        "distributions | Attention";
    const std::string toStandard = "changing s and D (and M) to standard conditions! | ";
    StaticGradient(true);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{truncate, compressible, toStandard}));
    StaticGradient(false);
    session.clearTranscript();
    StaticGradient(true);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{toStandard}));
    StaticGradient(false);
    // Water's laws, so that the dynamic gradient finds its files.
    std::ofstream(szDensityFile) << "0.99823\n";
    std::ofstream(szViscosityFile) << "1.0\n";
    session.clearTranscript();
    Dialog([](Transfer& r) {
        DensgradField(r, 857).checked = true;
        DensgradField(r, 840).checked = false;
        DensgradField(r, 844).checked = true;
    });
    EXPECT_EQ(Boxes(), (std::vector<std::string>{dynamic, toStandard}));
}

// "Set v*rho" (218) while the model is on: with the co-solute the vbar of
// the sequence and the apparent vbar are asked for after a note, else the
// vbar and the vbar at 20 C; the buffer, water at 20 C while the species sit
// at standard conditions, cannot be changed; and the fit of vbar is asked.
TEST_F(InhomogeneousSolventCommand, SetVRhoUnderTheModelKeepsTheBufferAndAsksForTheVbarFit) {
    const std::string note =
        "note: vbar at standard conditions and apparent vbar will be different \n(due to "
        "different chemical composition of solvent, causing hydration or preferential "
        "solvation) | INHOMOGENEOUS SOLVENT";
    const std::string fixed =
        "buffer conditions cannot be changed - if this is necessary switch off inhomogeneous "
        "solvent | Error";
    const std::string question =
        "fit for partial specific volume of macromolecule? | INHOMOGENEOUS SOLVENT";
    const struct {
        const char* name;
        bool cosolute;
        platform::Answer fitVbar;
        std::vector<std::string> prompts;
        std::vector<std::string> boxes;
    } cases[] = {
        {"static gradient",
         false,
         platform::IdNo,
         {"partial spec. volume = ", "partial spec. volume at 20C = "},
         {fixed, question}},
        {"sedimenting co-solute",
         true,
         platform::IdYes,
         {"vbar (sequence) = ", "apparent vbar = "},
         {note, fixed, question}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog([&](Transfer& r) {
            DensgradField(r, 857).checked = true;
            DensgradField(r, 838).text = "0.73";
            DensgradField(r, 840).checked = !c.cosolute;
            DensgradField(r, 844).checked = c.cosolute;
            DensgradField(r, 863).checked = true;
            DensgradField(r, 845).text = "0.75";
            DensgradField(r, 842).text = "1.1";
            DensgradField(r, 843).text = "0.012024";
        });
        ASSERT_EQ(bInhomogeneousSolvent, 1);
        ASSERT_EQ(SolventGradientParams.bCosoluteActive, c.cosolute ? 1 : 0);
        const float water = SolutionParams.fBufferDensity;
        ASSERT_FLOAT_EQ(water, 0.99823f);
        session.clearTranscript();
        session.enter("0.72").enter("0.76").answer(c.fitVbar, "fit for partial specific volume");
        Command(218);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        std::vector<std::string> prompts;
        for (const Event& e : session.events(Event::Kind::Prompt)) {
            prompts.push_back(e.text);
            EXPECT_EQ(e.caption, "SET V*RHO") << e.text;
        }
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_FLOAT_EQ(SolutionParams.fVbar, 0.72f);
        EXPECT_EQ(SolutionParams.fBufferDensity, water);
        EXPECT_FLOAT_EQ(SolutionParams.fVRho, 0.72f * water);
        EXPECT_EQ(FitControl.bFitVbar, c.fitVbar == platform::IdYes ? 1 : 0);
        if (c.cosolute) {
            EXPECT_FLOAT_EQ(LocalSolventParams.fBuoyancyVbar, 0.76f);
            EXPECT_FLOAT_EQ(fSolvatedVbar, 0.76f);
        } else {
            EXPECT_FLOAT_EQ(SolutionParams.fVbar20, 0.76f);
        }
        Dialog([](Transfer& r) { DensgradField(r, 857).checked = false; });
        ASSERT_EQ(bInhomogeneousSolvent, 0);
        session.clearTranscript();
    }
}

}  // namespace
