// What a model's selection, dialog and Run write beyond its own slots comes
// back when another model is chosen: from the program's start-up with
// velocity scans loaded by Load New Files and a c(s) Run with the user's own
// range, resolution, frictional ratio, cell and fitting limits, every model
// of the Model menu is chosen, its Parameters answered OK untouched and Run,
// and left for c(s) again. Every global that a selection changes is the
// selection's own (its flags, slots, grid and solver, named below with the
// reason) or a setting it parked for the next model; after the second c(s)
// Run every global of the generated table is as after the first, save the
// round trip's own (named with the reason), and the Run is the first bit for
// bit. The user's path through the electrophoresis model: c(s) Run, 291,
// c(s) Run gives the bottom back and the same Run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/commands/parked_model_settings.h"
#include "app/dialogs/params_dialog.h"
#include "app/program_startup_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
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
    {"Meniscus.bFloated", "slot 13's fit switch: a model starts with its parameters fixed"},
    {"Bottom.bFloated", "slot 14's fit switch: a model starts with its parameters fixed"},
    {"Baseline.bFloated", "slot 15's fit switch: a model starts with its parameters fixed"},
    // The continuous models' grid and the values their slots mirror.
    {"fContiMin", "the grid range"},
    {"fContiMax", "the grid range"},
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
    // that need the other: the time base.
    {"bTimesFromW2t", "switched on with a note; switched off by the reset, saying so"},
    {"bAutoTimesFromW2t", "switched on with a note; switched off by the reset, saying so"},
    // The oil of the external loading cell, which 281 asks for.
    {"fOilVolume", "the answer to 281's question"},
    // What the display and the run keep for themselves.
    {"bDataChanged", "the kernels are made again"},
};

// The regularization, switched with a box that says so by the models that
// need Tikhonov-Phillips and switched back by the s models' base step,
// saying so; the f(M) model, left for c(s) by a change of flags alone,
// parks it.
const std::set<std::string> kSwitchedWithANote = {"bRegTikhonov", "bRegMaxEnt"};

// The globals that the round trip through a model and back to c(s) leaves
// other than the first c(s) Run left them, named with why.
const std::map<std::string, std::string_view> kRoundTripsOwn = {
    {"ContiModelsLeft", "the record of the models left: it now holds the model left"},
    // The slots c(s) holds no quantity in and the records of the models'
    // own parameters: the model left keeps its values there for its next
    // selection; c(s) neither shows nor reads them.
    {"ModelParams slot 6", "the discrete component's s of the models that have one"},
    {"ModelParams slot 8", "a species' value of the discrete and variant models"},
    {"ModelParams slot 10", "the discrete component's M of the models that have one"},
    {"ModelParams slot 16", "slots 16-19 of the models that have them"},
    {"ModelParams slot 17", "slots 16-19 of the models that have them"},
    {"ModelParams slot 18", "slots 16-19 of the models that have them"},
    {"ModelParams slot 20", "slot 20 of the models that have it"},
    {"ModelParams slot 21", "slot 21 of the models that have it"},
    {"ModelParams slot 23", "the zone models' lamella width"},
    {"DiscreteSpecies", "the species of the discrete models"},
    {"pExtraValue", "slots 16-19"},
    {"ExtraSlot20", "slot 20"},
    {"ExtraSlot21", "slot 21"},
    {"LamellaWidth", "the zone models' slot 23"},
    {"AssocParams", "the association and nonideal models' own set"},
    {"ReactingSystemParams", "the reacting models' own set"},
    {"dPowerLawA", "the answer to 278's question: its relation"},
    {"dPowerLawB", "the answer to 278's question: its relation"},
    {"dVbarOfMOffset", "the answer to 279's question: its relation"},
    {"dVbarOfMIncrement", "the answer to 279's question: its relation"},
    // The working values of a computation, which each sets before it reads
    // them, and what it leaves for its own text; a c(s) Run neither reads
    // them first nor shows them.
    {"LammSolverState", "the solver's rotor, time and step state (its settings compared apart)"},
    {"fSpeciesLoading", "the loadings the last discrete simulation used"},
    {"RegularizationLastStopPoll", "the clock of the regularization's last look for a key"},
    {"bFitRefreshed", "whether the fits were drawn since the last refresh of the clock"},
    {"nLastFitRefreshMs", "the clock of the last drawing of the fits during a fit"},
    {"dStepRate", "set by the step-function kernel's caller before each species"},
    {"dStepSpeciesS", "set by the step-function kernel's caller before each species"},
    {"iCurrentKernelComponent", "set by the kernels' caller before each component"},
    {"nLinearFitSpecies", "the species of the last linear amplitude fit"},
    {"piLinearFitSpecies", "the species of the last linear amplitude fit"},
    {"fRegAlphaAbs", "the alpha the last Tikhonov-Phillips regularization applied"},
    {"fRatioGap", "the ratio gap of the last Tikhonov-Phillips regularization"},
    {"fMeanLoading", "the area extrapolation's mean loading"},
    {"dRodMassPerLength", "the rod and chain mass searches' working value"},
    {"dRodTargetS", "the rod and chain mass searches' working value"},
    {"fWormTargetS", "the chain mass search's working value"},
    {"bWormChainSearch", "the chain mass search's report of an unbracketed root"},
};

// A model of the Model menu with the answers it asks for on velocity scans
// and the settings its selection parks there, from c(s) with the user's
// choices of the test.
struct MenuModel {
    int command;
    std::function<void(Session&)> answers = [](Session&) {};
    std::vector<std::string> parks = {};
    // Whether its Parameters and Run are reached on the scans, with the
    // answers its Run asks for, and whether Parameters shows a dialog.
    bool runs = true;
    std::function<void(Session&)> runAnswers = [](Session&) {};
    bool parametersDialog = true;
};

// A model that asks nothing.
void NothingAsked(Session&) {}

// The noise fits with the linear baseline derived from them.
const std::vector<std::string> kNoiseFits = {"FitControl.bFitTINoise", "bFitRINoise",
                                             "bLinearBaseline"};
// The parameterization of the discrete species, which the models that take
// M and s switch from the D and s the test's c(s) holds.
const std::vector<std::string> kParametrization = {"FitControl.bParamsAsM"};
// The linear solution of the loadings, which the models whose loadings are
// part of their simulation switch off.
const std::vector<std::string> kLinearLoadings = {"bLinearAmplitudes"};
// The confidence level and the resolution of a model's own set-up, with
// their slots.
const std::vector<std::string> kConfidence = {"fContiConfidenceLevel", "fConfidenceLevel",
                                              "ModelParams.pValue[kConfidenceSlot]"};
const std::vector<std::string> kResolution = {"fContiResolution",
                                              "ModelParams.pValue[kResolutionSlot]"};
// The time base switched on gives the rotor acceleration back with it; the
// ls-g*(s) models' own grid.
const std::vector<std::string> kLsgGrid = {
    "bRampRotorSpeed",  "fContiConfidenceLevel",
    "fConfidenceLevel", "ModelParams.pValue[kConfidenceSlot]",
    "fContiResolution", "ModelParams.pValue[kResolutionSlot]"};

const std::vector<MenuModel>& MenuModels() {
    static const std::vector<MenuModel> models = {
        {198},
        {280},
        {281, [](Session& s) { s.enterShown(); }},
        {282},
        {291,
         NothingAsked,
         {"Bottom", "ModelParams.pValue[kBottomSlot]", "FitLeftLim", "FitRightLim"}},
        {501, NothingAsked, kLsgGrid},
        {197, NothingAsked, kLinearLoadings},
        {229, NothingAsked, kLinearLoadings},
        {520, NothingAsked, {"FitControl.bParamsAsM", "bLinearAmplitudes"}},
        {228, NothingAsked, {"FitControl.bParamsAsM", "bLinearAmplitudes"}},
        {227, NothingAsked, kLinearLoadings},
        {893, NothingAsked, kLinearLoadings},
        {246},
        {267, NothingAsked, {"FitControl.bParamsAsM", "bLinearBaseline", "bLinearAmplitudes"}},
        {284, NothingAsked, kNoiseFits},
        {523, NothingAsked, kNoiseFits},
        {235},
        {277},
        {278, [](Session& s) { s.enterShown().enterShown(); }},
        {279, [](Session& s) { s.enterShown().enterShown().enterShown(); }},
        {288, NothingAsked, kLsgGrid},
        {539, NothingAsked, kLsgGrid},
        {950, NothingAsked, kResolution},
        {511, NothingAsked, kConfidence},
        {510, NothingAsked, kLsgGrid},
        {514},
        {548},
        {870},
        {531},
        {602},
        {872},
        {887,
         [](Session& s) { s.answer(platform::IdNo, "enter new s(M) power-law calibration?"); },
         {"bRegTikhonov", "bRegMaxEnt"}},
        {603},
        {595},
        {598},
        {585, NothingAsked, kParametrization},
        {521},
        {587, NothingAsked, kParametrization, true,
         [](Session& s) { s.answer(platform::IdNo, "Choose the table file?"); }},
        {526},
        {292,
         [](Session& s) {
             s.answer(platform::IdYes, "van Holde-Weischet for sedimentation?")
                 .enter("10")
                 .answer(platform::IdNo, "show plot with extrapolation");
         },
         {"FitControl.bFitTINoise", "bFitRINoise", "bLinearBaseline", "fContiResolution",
          "ModelParams.pValue[kResolutionSlot]"},
         true,
         NothingAsked,
         false},
        {293,
         [](Session& s) { s.answer(platform::IdNo, "show plot with extrapolation"); },
         {"fContiResolution", "ModelParams.pValue[kResolutionSlot]", "fContiConfidenceLevel",
          "fConfidenceLevel", "ModelParams.pValue[kConfidenceSlot]", "bRegShowBoth"}},
        // Light-scattering and electrophoresis models refuse the scans: c(s)
        // stays, and they have no Parameters or Run on them.
        {513, NothingAsked, {}, false},
        {503, NothingAsked, {}, false},
        {522, NothingAsked, {}, false},
        {502, NothingAsked, {}, false},
        {536, NothingAsked, {}, false},
        {890, NothingAsked, {}, false},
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

    // The two species' velocity scans written to their files, which the
    // test loads when the user would: four scans 300 s apart, since what is
    // given back and a Run repeated bit for bit depend neither on how many
    // scans there are nor on their time span.
    // The scans' headers say the run's temperature (C); each temperature's
    // scans have a folder of their own.
    std::vector<std::string> WriteScans(float temperature = 20) {
        // The simulation takes the species by D; the program's
        // parameterization stays as the user has it.
        const std::uint8_t asM = FitControl.bParamsAsM;
        velocity_data::Make({.scans = 4, .interval = 300, .points = 150, .spacing = 0.008});
        FitControl.bParamsAsM = asM;
        for (int i = 1; i <= nScans; ++i) {
            pScanHeaders[i].fTemperature = temperature;
        }
        const fs::path folder = fs::path(session.programFolder()) /
                                ("scans" + std::to_string(static_cast<int>(temperature)));
        fs::create_directories(folder);
        return velocity_data::WriteScansAndFree(folder.string() + "/");
    }

    // The scans by Load New Files, then c(s).
    void LoadScansAndChooseCofS(const std::vector<std::string>& files) {
        session.choose(files).enter("1");
        Command(200);
        ASSERT_EQ(nScans, 4) << session.transcriptText();
        Command(275);
        ASSERT_EQ(bModelContinuousInS, 1);
        session.clearTranscript();
    }
    // The same with the species by D and s, as the models of the Model menu
    // find them from the test's c(s).
    void LoadScansAndChooseCofS() {
        ASSERT_NO_FATAL_FAILURE(LoadScansAndChooseCofS(WriteScans()));
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        session.clearTranscript();
    }

    // The user's c(s): a range, resolution and frictional ratio typed, the
    // meniscus and bottom typed, the fitting limits dragged inside the cell.
    void CofSOfTheUser() {
        session.dialog([](platform::Transfer& r) {
            ParamsText(r, 406) = "0.5";
            ParamsText(r, 407) = "15";
            ParamsText(r, 405) = "30";
            ParamsText(r, 419) = "1.3";
            ParamsText(r, 435) = "6.01";
            ParamsText(r, 437) = "7.19";
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
        ASSERT_EQ(fContiMax, 15.0f);
        ASSERT_EQ(Bottom.fValue, 7.19f);
        FitLeftLim = 6.07f;
        ApplyLeftFitLimit();
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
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
              (std::vector<std::string>{"Bottom", "ModelParams.pValue[kBottomSlot]", "FitLeftLim",
                                        "FitRightLim"}));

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

// The round trip of the discrete species through a model that takes D and
// s: the model, chosen before the scans are loaded or after, and the
// parameterization, by M and s or by D and s, that the discrete model had
// before it.
struct RoundTrip {
    int model;
    // The species whose slots the model holds by D: the nonideal models
    // have one, the others keep their slots as they are.
    int speciesByD;
    bool scansFirst;
    bool byM;
    // The temperature (C) of the run loaded while the model is chosen; with
    // scans loaded before, a run at 20 C is not loaded again.
    int temperature = 20;
};

std::string RoundTripName(const testing::TestParamInfo<RoundTrip>& info) {
    return std::to_string(info.param.model) +
           (info.param.scansFirst ? "_ScansLoadedBefore" : "_ScansLoadedBetween") +
           (info.param.byM ? "_ByM" : "_ByD") + "_At" + std::to_string(info.param.temperature) +
           "C";
}

// The discrete species through a model that takes D and s, c(s) and the
// discrete model again: the slots hold D while the model is chosen, and the
// parameterization the discrete model had comes back with the values typed,
// with the menu mark of M and s. A run loaded while the model is chosen, at
// 20 C or at another temperature, changes neither D nor s: the M typed
// comes back as typed, not converted at the new run's RT.
class ParametrizationAfterARoundTrip : public ModelMovesGivenBack,
                                       public testing::WithParamInterface<RoundTrip> {};

TEST_P(ParametrizationAfterARoundTrip, TheDiscreteModelOpensAsItWasLeft) {
    const RoundTrip& trip = GetParam();
    const std::vector<std::string> files = WriteScans();
    const std::vector<std::string> between =
        trip.temperature == 20 ? files : WriteScans(float(trip.temperature));
    if (trip.scansFirst) {
        ASSERT_NO_FATAL_FAILURE(LoadScansAndChooseCofS(files));
    }
    Command(198);
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    if ((FitControl.bParamsAsM != 0) != trip.byM) {
        Command(217);
    }
    ASSERT_EQ(FitControl.bParamsAsM, trip.byM ? 1 : 0);
    ASSERT_EQ(platform::mainWindow().isChecked(217), trip.byM);
    // Two species typed by M and s, or by D and s (D in 1e-7 cm^2/s, M in
    // g/mol: neither can be taken for the other).
    const float first = trip.byM ? 50000.0f : 7.2f;
    const float second = trip.byM ? 150000.0f : 4.2f;
    ModelParams.pValue[1] = first;
    ModelParams.pValue[5] = 4.0f;
    ModelParams.pValue[2] = second;
    ModelParams.pValue[6] = 7.0f;
    ApplyModelParams();

    session.clearTranscript();
    Command(trip.model);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(FitControl.bParamsAsM, 0);
    EXPECT_FALSE(platform::mainWindow().isChecked(217));
    // RT at the scans' 20 C, or at the 20 C assumed without scans.
    const double rt = 8.314462618e7 * 293.15;
    EXPECT_NEAR(fRT, rt, 1e-3 * rt);
    // By M, D = s RT / ((1 - v*rho) M) with s in S and D in 1e-7 cm^2/s.
    const double buoyancy = 1.0 - SolutionParams.fVRho;
    ASSERT_GT(buoyancy, 0.1);
    const double d1 = trip.byM ? 4.0e-6 * fRT / (buoyancy * first) : first;
    EXPECT_NEAR(ModelParams.pValue[1], d1, 1e-5 * d1);
    const bool secondByD = trip.speciesByD >= 2;
    const double d2 = trip.byM && secondByD ? 7.0e-6 * fRT / (buoyancy * second) : second;
    EXPECT_NEAR(ModelParams.pValue[2], d2, 1e-5 * d2);

    if (trip.scansFirst && trip.temperature == 20) {
        Command(275);
    } else {
        ASSERT_NO_FATAL_FAILURE(LoadScansAndChooseCofS(between));
        const double rtOfTheRun = 8.314462618e7 * (273.15 + trip.temperature);
        EXPECT_NEAR(fRT, rtOfTheRun, 1e-3 * rtOfTheRun);
    }
    ASSERT_EQ(bModelContinuousInS, 1);
    EXPECT_EQ(FitControl.bParamsAsM, trip.byM ? 1 : 0);
    EXPECT_EQ(platform::mainWindow().isChecked(217), trip.byM);
    Command(198);
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_EQ(FitControl.bParamsAsM, trip.byM ? 1 : 0);
    EXPECT_EQ(platform::mainWindow().isChecked(217), trip.byM);
    EXPECT_EQ(ModelParams.pValue[1], first);
    EXPECT_EQ(ModelParams.pValue[5], 4.0f);
    EXPECT_EQ(ModelParams.pValue[2], second);
    EXPECT_EQ(ModelParams.pValue[6], 7.0f);
}

// The models that take D and s, the nonideal ones and electrophoresis, each
// in every order.
std::vector<RoundTrip> RoundTrips() {
    std::vector<RoundTrip> trips;
    for (const auto& [model, speciesByD] : {std::pair{227, 1}, {893, 1}, {291, 4}}) {
        for (const bool scansFirst : {true, false}) {
            for (const bool byM : {true, false}) {
                trips.push_back({model, speciesByD, scansFirst, byM});
            }
        }
        // A run at 4 C or 30 C loaded between, after scans at 20 C or none.
        for (const int temperature : {4, 30}) {
            trips.push_back({model, speciesByD, true, true, temperature});
            trips.push_back({model, speciesByD, false, true, temperature});
        }
    }
    return trips;
}

INSTANTIATE_TEST_SUITE_P(ModelsByD, ParametrizationAfterARoundTrip, testing::ValuesIn(RoundTrips()),
                         RoundTripName);

// Every global of the generated table as it is now: the plain records byte
// for byte, the records of strings, vectors and hooks by a copy compared with
// their own ==. The pointers and owners the guard watches are compared
// through what they hold: the Run's fits.
class EveryGlobalNow {
  public:
    EveryGlobalNow() {
        const std::vector<globalskept::GlobalEntry>& entries = globalskept::EveryDeclaredGlobal();
        bytes_.resize(entries.size());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const globalskept::GlobalEntry& e = entries[k];
            const bool copied = e.kind == globalskept::Kind::Copy && e.same != nullptr;
            copies_.emplace_back(copied ? e.copy(e.address) : nullptr, e.drop);
            if (e.kind == globalskept::Kind::Bytes) {
                bytes_[k].assign(static_cast<const char*>(e.address), e.size);
            }
        }
    }

    // The globals that differ now, by name; the records whose fields belong
    // to different owners by field, as GivenBackSettingsSnapshot names them.
    std::set<std::string> DifferingNow() const {
        const std::vector<globalskept::GlobalEntry>& entries = globalskept::EveryDeclaredGlobal();
        std::set<std::string> differing;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const globalskept::GlobalEntry& e = entries[k];
            if (e.kind == globalskept::Kind::Bytes &&
                bytes_[k] != std::string_view(static_cast<const char*>(e.address), e.size)) {
                differing.insert(e.name);
            } else if (copies_[k] && !e.same(e.address, copies_[k].get())) {
                differing.insert(e.name);
            }
        }
        const LammSolverStateRecord& solver = LammSolverState;
        for (const auto& [name, now, then] :
             {std::tuple<const char*, double, double>{"LammSolverState.nGridPoints",
                                                      solver.nGridPoints, solver_.nGridPoints},
              {"LammSolverState.nGridSize", solver.nGridSize, solver_.nGridSize},
              {"LammSolverState.dMaxDcOverC", solver.dMaxDcOverC, solver_.dMaxDcOverC},
              {"LammSolverState.bFaxenApproximation", solver.bFaxenApproximation,
               solver_.bFaxenApproximation}}) {
            if (now != then) {
                differing.insert(name);
            }
        }
        if (differing.erase("ModelParams") != 0) {
            for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
                if (BytesOf(ModelParams.pValue[slot]) != slots_[2 * slot] ||
                    BytesOf(ModelParams.pFloated[slot]) != slots_[2 * slot + 1]) {
                    differing.insert("ModelParams slot " + std::to_string(slot));
                }
            }
        }
        for (const std::string& field : Changed(fields_, GivenBackSettingsSnapshot())) {
            if (field.find('.') != std::string::npos) {
                differing.erase(field.substr(0, field.find('.')));
                differing.insert(field);
            }
        }
        return differing;
    }

  private:
    std::vector<std::string> bytes_;
    std::vector<std::unique_ptr<void, void (*)(void*)>> copies_;
    std::map<std::string, std::string> fields_ = GivenBackSettingsSnapshot();
    // The solver's settings among its working state.
    LammSolverStateRecord solver_ = LammSolverState;
    std::vector<std::string> slots_ = [] {
        std::vector<std::string> slots(2 * ModelParamsRecord::kSlots + 2);
        for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
            slots[2 * slot] = BytesOf(ModelParams.pValue[slot]);
            slots[2 * slot + 1] = BytesOf(ModelParams.pFloated[slot]);
        }
        return slots;
    }();
};

// Each model after a c(s) Run with the user's own settings: chosen, its
// Parameters answered OK untouched and Run, then c(s) chosen and Run again.
// The selection parks what it writes beyond its slots; after the second Run
// every global of the table is as after the first, save the selections' own,
// and the second Run is the first bit for bit.
TEST_F(ModelMovesGivenBack, EveryModelParksWhatItWritesBeyondItsSlotsAndItComesBack) {
    ASSERT_NO_FATAL_FAILURE(LoadScansAndChooseCofS());
    ASSERT_NO_FATAL_FAILURE(CofSOfTheUser());
    Command(213);
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    for (const MenuModel& model : MenuModels()) {
        SCOPED_TRACE(model.command);
        const std::vector<float> fits = Fits();
        const EveryGlobalNow afterCofS;
        const std::map<std::string, std::string> before = GivenBackSettingsSnapshot();
        session.clearTranscript();
        model.answers(session);
        Command(model.command);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        const std::vector<std::string> parked = SettingsTheModelMoved();
        EXPECT_EQ(parked, model.parks);
        const std::set<std::string> changed = Changed(before, GivenBackSettingsSnapshot());
        for (const std::string& name : changed) {
            EXPECT_TRUE(kSelectionsOwn.count(name) != 0 || Parked(parked, name) ||
                        kSwitchedWithANote.count(name) != 0)
                << name << " is written by the selection and not parked for the next model";
        }
        for (const std::string& name : parked) {
            EXPECT_EQ(kSelectionsOwn.count(name), 0u) << name << " is the model's own";
        }
        if (model.runs) {
            session.clearTranscript();
            if (model.parametersDialog) {
                session.dialog([](platform::Transfer&) {});
            }
            Command(212);
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            session.dropPendingAnswers();
            session.clearTranscript();
            model.runAnswers(session);
            Command(213);
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            session.dropPendingAnswers();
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
        Command(213);
        ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
        for (const std::string& name : afterCofS.DifferingNow()) {
            EXPECT_EQ(kRoundTripsOwn.count(name), 1u) << name << " is not as the first Run left it";
        }
        EXPECT_TRUE(Fits() == fits) << "the second Run is not the first";
    }
}

}  // namespace
