// What a model's selection writes beyond its own slots comes back when
// another model is chosen: from the program's start-up with velocity scans
// loaded by Load New Files, every model of the Model menu is chosen after
// c(s) and left for c(s) again. Every global that a selection changes is the
// selection's own (its flags, slots, grid and solver, named below with the
// reason) or a setting it parked for the next model, and each parked setting
// is as before once c(s) is chosen again. The user's path through the
// electrophoresis model: c(s) Run, 291, c(s) Run gives the bottom back and
// the same Run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/commands/parked_model_settings.h"
#include "app/program_startup_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "fitting/rmsd.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/globals_kept_entries.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Session;

// The globals a selection writes as the model it selects: named with why.
const std::map<std::string_view, std::string_view> kSelectionsOwn = {
    // The model flags and the selection's bookkeeping.
    {"bModelDiscreteSpecies", "model flag"},
    {"bModelMonomerDimer", "model flag"},
    {"bModelMonomerTrimer", "model flag"},
    {"bModelSelfAssoc148", "model flag"},
    {"bModelSelfAssoc124", "model flag"},
    {"bModelHeteroAB", "model flag"},
    {"bModelNonidealSingle", "model flag"},
    {"bModelNonidealMultiple", "model flag"},
    {"bModelZone", "model flag"},
    {"bModelLinearGeometry", "model flag"},
    {"bModelExternalLoading", "model flag"},
    {"bModelGeometry282", "model flag"},
    {"bModelElectrophoresis", "model flag"},
    {"bModelContinuous", "model flag"},
    {"bModelContinuousInS", "model flag"},
    {"bModelWormlike", "model flag"},
    {"bModelFixFf0FloatVbar", "model flag"},
    {"bModelScalingLaw", "model flag"},
    {"bModelFMScaling", "model flag"},
    {"bModelContiSInvariantD", "model flag"},
    {"bModelLinearRods", "model flag"},
    {"bModelConformational", "model flag"},
    {"bModelCsFf0", "model flag"},
    {"bModelCsFf0Discrete", "model flag"},
    {"bModelBimodal", "model flag"},
    {"bModelBimodalPlusDiscrete", "model flag"},
    {"bModelContiSPlusDiscrete", "model flag"},
    {"bDiscreteComponentByMass", "model flag"},
    {"bModelContiSMsTable", "model flag"},
    {"bModelHybrid", "model flag"},
    {"bHybridDiscreteComponent", "model flag"},
    {"bModelLsgStarPlusDiscrete", "model flag"},
    {"bModelContiSDiscreteFromEst", "model flag"},
    {"bModelContiV", "model flag"},
    {"bModelZoneContiS", "model flag"},
    {"bModelZoneLsgStar", "model flag"},
    {"bModelLsGStar", "model flag"},
    {"bModelElectroLsgV", "model flag"},
    {"bModelCMInvariantD", "model flag"},
    {"bModelPowerLaw", "model flag"},
    {"bModelVbarM", "model flag"},
    {"bModelVanHoldeWeischet", "model flag"},
    {"bLsgAreaExtrapolation", "model flag"},
    {"bModelSedEq", "model flag"},
    {"bNonidealComponent1", "model flag: the interacting first component"},
    {"bSuppressDistributionPlot", "model flag: the f(M) scaling law shows no distribution"},
    {"bVhwFlotation", "the transform's answer: sedimentation or flotation"},
    {"bShowLsgExtrapolationPlot", "the transform's answer: the s(app) plot"},
    {"bExtrapolationPlotShown", "the transform's plot"},
    {"ContiModelsLeft", "the record of the models left, this mechanism's own"},
    // The model's parameters: its slots and what mirrors them.
    {"ModelParams", "the slots"},
    {"DiscreteSpecies", "the species the slots hold"},
    {"pExtraValue", "slots 16-19"},
    {"pExtraFloated", "slots 16-19"},
    {"ExtraSlot20", "slot 20"},
    {"ExtraSlot21", "slot 21"},
    {"ExtraSlot22", "slot 22"},
    {"LamellaWidth", "the zone model's slot 23"},
    {"ExtraParams", "slots 25-34"},
    {"AssocParams", "the association and nonideal models' own set"},
    {"ReactingSystemParams", "the reacting models' own set"},
    {"bConstantInitialDist", "the model's initial distribution"},
    {"bExpInitialDist", "the model's initial distribution"},
    {"FitControl.bParamsAsM", "the meaning of the slots, M or D, with its menu mark"},
    {"Meniscus.bFloated", "slot 13's fit switch: a model starts with its parameters fixed"},
    {"Bottom.bFloated", "slot 14's fit switch: a model starts with its parameters fixed"},
    {"Baseline.bFloated", "slot 15's fit switch: a model starts with its parameters fixed"},
    // The continuous models' grid and the values their slots mirror.
    {"fContiMin", "the grid range"},
    {"fContiMax", "the grid range"},
    {"fContiResolution", "the grid resolution"},
    {"fContiConfidenceLevel", "the model's confidence level"},
    {"fConfidenceLevel", "the model's confidence level"},
    {"fContiFf0", "slot 11"},
    {"bContiFf0Floated", "slot 11"},
    {"bContiFloatVbar", "slot 3's fit switch"},
    {"bContiFloatHydration", "slot 4's fit switch"},
    {"fInvariantD", "slot 3 of c(s) with invariant D"},
    {"bInvariantDFloated", "slot 3 of c(s) with invariant D"},
    {"fCvD", "slot 3 of c(v)"},
    {"bCvDFloated", "slot 3 of c(v)"},
    {"fScalingKs", "the scaling law's slots"},
    {"fScalingBs", "the scaling law's slots"},
    {"nGsFractions", "the transform's resolution"},
    {"dPowerLawA", "the answer to 278's question: its relation"},
    {"dPowerLawB", "the answer to 278's question: its relation"},
    {"dVbarOfMOffset", "the answer to 279's question: its relation"},
    {"dVbarOfMIncrement", "the answer to 279's question: its relation"},
    {"iVbarOfMScale", "the answer to 279's question: its relation"},
    // The solver the model is computed with.
    {"bAutoFEAlgorithm", "the model's solver"},
    {"bClaverie", "the model's solver"},
    {"bMovingHat", "the model's solver"},
    {"bAutoSGrid", "the model's solver"},
    {"bContiGridSizeOverride", "the continuous models' grid size"},
    {"LammSolverState", "the continuous models' grid size"},
    // Switched with a box that says so, and switched back by the models
    // that need the other: the regularization and the time base.
    {"bRegTikhonov", "switched with a note; the s models' base step switches back, saying so"},
    {"bRegMaxEnt", "switched with a note; the s models' base step switches back, saying so"},
    {"bTimesFromW2t", "switched on with a note; switched off by the reset, saying so"},
    {"bAutoTimesFromW2t", "switched on with a note; switched off by the reset, saying so"},
    // The oil of the external loading cell, which 281 asks for.
    {"fOilVolume", "the answer to 281's question"},
    // What the display and the run keep for themselves.
    {"bDataChanged", "the kernels are made again"},
};

// A model of the Model menu with the answers it asks for on velocity scans
// and the settings its selection parks there, from c(s) with the user's
// choices of the test.
struct MenuModel {
    int command;
    std::function<void(Session&)> answers = [](Session&) {};
    std::vector<std::string> parks = {};
};

// A model that asks nothing.
void NothingAsked(Session&) {}

const std::vector<std::string> kNoiseFits = {"FitControl.bFitTINoise", "bFitRINoise"};
// The time base switched on gives the rotor acceleration back with it.
const std::vector<std::string> kSimulatedAcceleration = {"bRampRotorSpeed"};

const std::vector<MenuModel>& MenuModels() {
    static const std::vector<MenuModel> models = {
        {198},
        {280},
        {281, [](Session& s) { s.enterShown(); }},
        {282},
        {291, NothingAsked, {"Bottom", "ModelParams.pValue[kBottomSlot]"}},
        {501, NothingAsked, kSimulatedAcceleration},
        {197},
        {229},
        {520},
        {228},
        {227},
        {893},
        {246},
        {267, NothingAsked, {"bLinearBaseline", "bLinearAmplitudes"}},
        {284, NothingAsked, kNoiseFits},
        {523, NothingAsked, kNoiseFits},
        {235},
        {277},
        {278, [](Session& s) { s.enterShown().enterShown(); }},
        {279, [](Session& s) { s.enterShown().enterShown().enterShown(); }},
        {288, NothingAsked, kSimulatedAcceleration},
        {539, NothingAsked, kSimulatedAcceleration},
        {950},
        {511},
        {510, NothingAsked, kSimulatedAcceleration},
        {514},
        {548},
        {870},
        {531},
        {602},
        {872},
        {887,
         [](Session& s) { s.answer(platform::IdNo, "enter new s(M) power-law calibration?"); }},
        {603},
        {595},
        {598},
        {585},
        {521},
        {587},
        {526},
        {292,
         [](Session& s) {
             s.answer(platform::IdYes, "van Holde-Weischet for sedimentation?")
                 .enter("10")
                 .answer(platform::IdNo, "show plot with extrapolation");
         },
         kNoiseFits},
        {293,
         [](Session& s) { s.answer(platform::IdNo, "show plot with extrapolation"); },
         {"bRegShowBoth"}},
        // Light-scattering and electrophoresis models refuse the scans.
        {513},
        {503},
        {522},
        {502},
        {536},
        {890},
    };
    return models;
}

// The bytes of a plain record.
template <typename T>
std::string BytesOf(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Every plain global of state/ and the fitting limits by name, bytes for
// bytes; the records whose fields belong to different owners by field (the
// rest of the record under its own name), the cell's parameters by value and
// fit switch.
std::map<std::string, std::string> GivenBackSettingsSnapshot() {
    std::map<std::string, std::string> globals;
    for (const globalskept::GlobalEntry& global : globalskept::EveryDeclaredGlobal()) {
        if (global.kind == globalskept::Kind::Bytes &&
            std::string_view(global.header).starts_with("state/")) {
            globals[global.name] =
                std::string(static_cast<const char*>(global.address), global.size);
        }
    }
    globals["FitLeftLim"] = BytesOf(FitLeftLim);
    globals["FitRightLim"] = BytesOf(FitRightLim);
    FitControlRecord control = FitControl;
    globals["FitControl.bParamsAsM"] = BytesOf(control.bParamsAsM);
    globals["FitControl.bFitTINoise"] = BytesOf(control.bFitTINoise);
    control.bParamsAsM = 0;
    control.bFitTINoise = 0;
    globals["FitControl"] = BytesOf(control);
    for (const auto& [name, param] :
         {std::pair<std::string, const FitParam*>{"Meniscus", &Meniscus},
          {"Bottom", &Bottom},
          {"Baseline", &Baseline}}) {
        globals.erase(name);
        globals[name + ".fValue"] = BytesOf(param->fValue);
        globals[name + ".bFloated"] = BytesOf(param->bFloated);
    }
    return globals;
}

// A setting parked by its name, or a field of a record parked whole.
bool Parked(const std::vector<std::string>& parked, const std::string& name) {
    const std::string record = name.substr(0, name.find('.'));
    return std::find(parked.begin(), parked.end(), name) != parked.end() ||
           std::find(parked.begin(), parked.end(), record) != parked.end();
}

std::set<std::string> Changed(const std::map<std::string, std::string>& before,
                              const std::map<std::string, std::string>& after) {
    std::set<std::string> changed;
    for (const auto& [name, bytes] : before) {
        if (after.at(name) != bytes) {
            changed.insert(name);
        }
    }
    return changed;
}

class ModelMovesGivenBack : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        HelpMessagesOff();
    }

    // The two species' velocity scans by Load New Files, then c(s).
    void LoadScansAndChooseCofS() {
        velocity_data::Make({.scans = 8, .interval = 600, .points = 150, .spacing = 0.008});
        const fs::path folder = fs::path(session.programFolder()) / "scans";
        fs::create_directories(folder);
        const std::vector<std::string> files =
            velocity_data::WriteScansAndFree(folder.string() + "/");
        session.choose(files).enter("1");
        Command(200);
        ASSERT_EQ(nScans, 8) << session.transcriptText();
        Command(275);
        ASSERT_EQ(bModelContinuousInS, 1);
        session.clearTranscript();
    }

    std::vector<float> Fits() const {
        std::vector<float> fits;
        for (int i = 1; i <= nScans; ++i) {
            fits.insert(fits.end(), ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1);
        }
        return fits;
    }
};

TEST_F(ModelMovesGivenBack, CofSAfterTheElectrophoresisModelRunsOnTheCellsBottom) {
    ASSERT_NO_FATAL_FAILURE(LoadScansAndChooseCofS());
    Command(213);
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    const FitParam bottom = Bottom;
    const float bottomSlot = ModelParams.pValue[kBottomSlot];
    const std::vector<float> fits = Fits();
    const float rmsd = CalculateRmsd();
    ASSERT_GT(Bottom.fValue, Meniscus.fValue + fElectrophoresisLength + 0.2f)
        << "the column's end is not the cell's bottom";

    Command(291);
    ASSERT_EQ(bModelElectrophoresis, 1);
    EXPECT_FLOAT_EQ(Bottom.fValue, Meniscus.fValue + fElectrophoresisLength);
    EXPECT_EQ(SettingsTheModelMoved(),
              (std::vector<std::string>{"Bottom", "ModelParams.pValue[kBottomSlot]"}));

    session.clearTranscript();
    Command(275);
    EXPECT_EQ(bModelElectrophoresis, 0);
    EXPECT_EQ(Bottom.fValue, bottom.fValue);
    EXPECT_EQ(Bottom.bFloated, bottom.bFloated);
    EXPECT_EQ(ModelParams.pValue[kBottomSlot], bottomSlot);
    EXPECT_TRUE(SettingsTheModelMoved().empty());
    Command(213);
    EXPECT_TRUE(Fits() == fits) << "the second Run is the first";
    EXPECT_EQ(CalculateRmsd(), rmsd);
}

// Each model chosen after c(s) and left for c(s) again.
TEST_F(ModelMovesGivenBack, EveryModelParksWhatItWritesBeyondItsSlotsAndItComesBack) {
    ASSERT_NO_FATAL_FAILURE(LoadScansAndChooseCofS());
    // The user's own choices of the fit as the Parameters dialog leaves
    // them, which models that need others change: the time-invariant noise
    // fitted and the radial-invariant not (so that a model switching both
    // on or both off changes one), the linear part of the discrete fits on.
    FitControl.bFitTINoise = 1;
    bFitRINoise = 0;
    bLinearBaseline = 1;
    bLinearAmplitudes = 1;
    for (const MenuModel& model : MenuModels()) {
        SCOPED_TRACE(model.command);
        const std::map<std::string, std::string> before = GivenBackSettingsSnapshot();
        session.clearTranscript();
        model.answers(session);
        Command(model.command);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const std::vector<std::string> parked = SettingsTheModelMoved();
        EXPECT_EQ(parked, model.parks);
        const std::set<std::string> changed = Changed(before, GivenBackSettingsSnapshot());
        for (const std::string& name : changed) {
            EXPECT_TRUE(kSelectionsOwn.count(name) != 0 || Parked(parked, name))
                << name << " is written by the selection and not parked for the next model";
        }
        for (const std::string& name : parked) {
            EXPECT_EQ(kSelectionsOwn.count(name), 0u) << name << " is the model's own";
        }

        session.clearTranscript();
        Command(275);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(bModelContinuousInS, 1);
        EXPECT_TRUE(SettingsTheModelMoved().empty());
        const std::map<std::string, std::string> back = GivenBackSettingsSnapshot();
        for (const auto& [name, bytes] : before) {
            if (Parked(parked, name) && kSelectionsOwn.count(name) == 0) {
                EXPECT_EQ(back.at(name), bytes) << name << " is not given back";
            }
        }
    }
}

}  // namespace
