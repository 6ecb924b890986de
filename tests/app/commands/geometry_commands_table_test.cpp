// The commands of the other cells, zone loading, electrophoresis, the discrete
// light-scattering models, the Run with approximate boundaries and the time
// and speed tools, with their distributions and the load of electrophoresis
// scans, one row each, as a user reaches them from the menu: coming from a
// discrete and from a continuous model, with sedimentation-velocity,
// light-scattering and electrophoresis data loaded. Each row says what the
// command refuses and with which words, which model flags it sets, where it
// puts the solver, whether the loadings (slots 9-12) are zeroed or kept, what
// it fits, its check mark and menu item, the Parameters dialog the model then
// shows with the controls of its own (and opens on Ctrl+P), and whether Run
// then produces fits or a distribution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/kind_analysis.h"
#include "app/model_run_fixture.h"
#include "app/window/command_table.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "fitting/model_params_transfer.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "tests/support/run_fit_scenario.h"

namespace {

using platform::Transfer;
using platform::headless::Event;
using platform::headless::Session;

constexpr const char* kDiscreteTitle = "noninteracting species model";
constexpr const char* kZoneTitle = "analytical zone centrifugation for non-interacting species";
constexpr const char* kElectrophoresisTitle =
    "constant force in linear geometry (electrophoresis model) with v (um/sec)";

enum class Data { Velocity, LightScattering, Electrophoresis };

// Where a model command leaves the Lamm solver: the fixed grid without the
// automatic choice, the moving hat without it, none of them (kernels in
// closed form), or as it was.
enum class Solver { Unchanged, FixedGrid, MovingHat, None };
// The solver switches as they stand.
struct SolverSwitches {
    std::uint8_t automatic = bAutoFEAlgorithm;
    std::uint8_t movingHat = bMovingHat;
    std::uint8_t fixedGrid = bClaverie;
    bool operator==(const SolverSwitches&) const = default;
};
// What a command does with the loadings of slots 9-12; a distribution holds
// its resolution, its frictional ratio and the solvent's viscosity in 9, 11
// and 12.
enum class Loadings { Untouched, Zeroed, Kept, Distribution };
// The kind of model a command leaves selected.
enum class ModelKind { Discrete, Distribution };

// A control the dialog shows, with its caption.
struct Shown {
    int id;
    const char* text;
};

struct Dialog {
    int resource;
    const char* title;
    std::vector<Shown> shows = {};
};

struct GeometryCommandCase {
    int id;
    bool menuItem;       // a Model or Data menu item stands for the command
    bool helpTest;       // in help mode it shows the help instead of acting
    std::uint8_t* flag;  // the model flag set, none for the data tools
    bool refusesDls;
    Solver solver;
    Loadings loadings;
    Dialog byM;
    Dialog byD;
    bool toDAndS;                           // the model needs species by D and s
    std::function<void(Session&)> answers;  // to the command's own questions
    bool runs;                              // Run then produces fits or a distribution
    // What else the model sets up, beyond the common columns.
    std::function<void()> setUp;
    ModelKind kind = ModelKind::Discrete;
    std::vector<std::uint8_t*> alsoSet = {};  // further flags the command sets
    int checkedItem = 0;                      // the item checked after it, when not its own
    bool needsElectrophoresisData = false;    // refuses any other data
    // The notes the command shows on sedimentation or electrophoresis data.
    std::function<std::vector<std::string>(Data)> notes = nullptr;
    bool runRefusedOnElectrophoresisData = false;
    // Refuses any but light-scattering data; Run on those produces fits.
    bool needsDlsData = false;
    std::vector<int> alsoFitted = {};  // the slots fitted beyond the zone's and c(v)'s
    // It runs the selected model itself, whose automatic choice may switch
    // the solver.
    bool runsModel = false;
};

constexpr const char* kCvTitle =
    "Continuous c(v) for linear geometry (Electrophoretic Mobility Distribution)";
constexpr const char* kLsgVTitle = "least-squares g*(s) for linear force (electrophoresis)";
constexpr const char* kZoneCsTitle =
    "Analytical Zone Centrifugation Sedimentation Coefficient Distribution c(s)";
constexpr const char* kZoneLsgTitle = "least-squares g*(s) for analytical zone centrifugation ";
// The lamella in species 4's s field and box.
constexpr Shown kLamella{428, "lamella (cm)"};
constexpr Shown kFitLamella{425, "fit lamella"};
constexpr Shown kColumnLength{436, "column length (cm)"};

// The scan files of the velocity data, which the electrophoresis load reads
// again.
std::vector<std::string> gScanFiles;

void NoAnswers(Session&) {}

std::vector<std::string> NoNotes(Data) {
    return {};
}

// The ls-g*(s) kinds take the scans' times from w^2t on sedimentation data.
std::vector<std::string> TimesFollowW2tOnSedimentationData(Data data) {
    if (data != Data::Velocity) {
        return {};
    }
    return {"switching on times from w^2t option"};
}

constexpr const char* kNotForDls = "this model is not implemented for DLS data";
constexpr const char* kNeedsDls = "need DLS data for this analysis";

constexpr const char* kGeometryTikhonovNote =
    "Please Note: Switching now to Tikhonov-Phillips Regularization";

// The column ends its length after the meniscus.
void ExpectColumnEndsAfterMeniscus() {
    EXPECT_FLOAT_EQ(Bottom.fValue, 6.4f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[14], 6.4f);
}

// The lamella width fitted in slot 23.
void ExpectLamellaFitted() {
    EXPECT_FLOAT_EQ(ModelParams.pValue[23], 0.05f);
    EXPECT_EQ(LamellaWidth.bFloated, 1);
}

// A distribution of the zone's cell: one dialog by M and by D that shows
// the lamella, which it fits; Run is refused on electrophoresis data.
GeometryCommandCase ZoneDistributionRow(int id, std::uint8_t* flag, Solver solver, int resource,
                                        const char* title, std::vector<std::uint8_t*> alsoSet,
                                        std::function<std::vector<std::string>(Data)> notes) {
    const Dialog dialog{resource, title, {kLamella, kFitLamella}};
    return {id,
            true,
            true,
            flag,
            true,
            solver,
            Loadings::Distribution,
            dialog,
            dialog,
            false,
            NoAnswers,
            true,
            ExpectLamellaFitted,
            ModelKind::Distribution,
            std::move(alsoSet),
            0,
            false,
            std::move(notes),
            true};
}

// A menu item that leaves the model alone, with or without the help test;
// one that runs the model, runs it as it is.
GeometryCommandCase ModelLeftAloneRow(int id, bool helpTest, std::function<void(Session&)> answers,
                                      bool runsModel = false) {
    // Each works on scans and refuses light-scattering records.
    GeometryCommandCase row{id,
                            true,
                            helpTest,
                            nullptr,
                            true,
                            Solver::Unchanged,
                            Loadings::Untouched,
                            {0, nullptr},
                            {0, nullptr},
                            false,
                            std::move(answers),
                            false,
                            nullptr};
    row.runsModel = runsModel;
    return row;
}

const GeometryCommandCase kRows[] = {
    {280,
     true,
     true,
     &bModelLinearGeometry,
     true,
     Solver::FixedGrid,
     Loadings::Zeroed,
     {306, kDiscreteTitle},
     {400, kDiscreteTitle},
     false,
     NoAnswers,
     true,
     nullptr},
    {281,
     true,
     true,
     &bModelExternalLoading,
     true,
     Solver::FixedGrid,
     Loadings::Zeroed,
     {306, kDiscreteTitle},
     {400, kDiscreteTitle},
     false,
     [](Session& s) { s.enter("0.005"); },
     true,
     [] { EXPECT_FLOAT_EQ(fOilVolume, 0.005f); }},
    {282,
     false,
     false,
     &bModelGeometry282,
     false,
     Solver::FixedGrid,
     Loadings::Zeroed,
     {306, kDiscreteTitle},
     {400, kDiscreteTitle},
     false,
     NoAnswers,
     true,
     nullptr},
    {291,
     true,
     true,
     &bModelElectrophoresis,
     true,
     Solver::FixedGrid,
     Loadings::Zeroed,
     {306, kDiscreteTitle},
     {322, kElectrophoresisTitle, {kColumnLength}},
     true,
     NoAnswers,
     true,
     ExpectColumnEndsAfterMeniscus},
    // Electrophoresis scans loaded: the data marked, then the model above.
    {290,
     false,
     true,
     &bModelElectrophoresis,
     false,
     Solver::FixedGrid,
     Loadings::Zeroed,
     {306, kDiscreteTitle},
     {322, kElectrophoresisTitle, {kColumnLength}},
     true,
     [](Session& s) { s.choose(gScanFiles).enter("1"); },
     true,
     ExpectColumnEndsAfterMeniscus,
     ModelKind::Discrete,
     {&bAltScanFormat, &bModelDiscreteSpecies},
     291},
    {513,
     true,
     true,
     &bModelContiV,
     true,
     Solver::FixedGrid,
     Loadings::Distribution,
     {328, kCvTitle, {{420, "D (1e-7 cm^2/s)"}, {417, "fit D"}}},
     {328, kCvTitle, {{420, "D (1e-7 cm^2/s)"}, {417, "fit D"}}},
     false,
     NoAnswers,
     true,
     [] {
         EXPECT_FLOAT_EQ(ModelParams.pValue[3], fCvD);
         EXPECT_EQ(ModelParams.pFloated[3], bCvDFloated);
     },
     ModelKind::Distribution,
     {&bModelCMInvariantD, &bModelElectrophoresis, &bModelContinuous},
     0,
     true,
     NoNotes},
    {501,
     true,
     true,
     &bModelElectroLsgV,
     true,
     Solver::None,
     Loadings::Distribution,
     {323, kLsgVTitle},
     {323, kLsgVTitle},
     false,
     NoAnswers,
     true,
     nullptr,
     ModelKind::Distribution,
     {&bModelLsGStar},
     0,
     false,
     TimesFollowW2tOnSedimentationData},
    {246,
     true,
     true,
     &bModelZone,
     false,
     Solver::MovingHat,
     Loadings::Kept,
     {316, kZoneTitle, {{446, "invert band (buffer lamella over sample)"}, kLamella, kFitLamella}},
     {317, kZoneTitle, {kLamella, kFitLamella}},
     false,
     NoAnswers,
     true,
     [] {
         // A constant loading in the lamella, which takes species 4's place
         // and alone is fitted.
         EXPECT_EQ(bConstantInitialDist, 1);
         EXPECT_EQ(bExpInitialDist, 0);
         EXPECT_EQ(DiscreteSpecies.pPresent[4], 0);
         EXPECT_EQ(DiscreteSpecies.pPresent[1], 1);
         EXPECT_FLOAT_EQ(ModelParams.pValue[23], 0.05f);
         EXPECT_EQ(ModelParams.pFloated[23], 1);
         EXPECT_EQ(LamellaWidth.bFloated, 1);
     }},
    ZoneDistributionRow(511, &bModelZoneContiS, Solver::MovingHat, 326, kZoneCsTitle,
                        {&bModelZone, &bModelContinuous, &bModelContinuousInS},
                        [](Data) { return std::vector<std::string>{kGeometryTikhonovNote}; }),
    {536,
     true,
     false,
     &bModelDlsStokesRadii,
     false,
     Solver::Unchanged,
     Loadings::Kept,
     {306, kDiscreteTitle},
     {339, "Discrete Stokes Radii"},
     true,
     [](Session& s) { s.enter("0.01002"); },
     true,
     [] {
         // The baseline is fitted; a species without a radius is off.
         EXPECT_EQ(Baseline.bFloated, 1);
         for (int i = 1; i <= 4; ++i) {
             EXPECT_EQ(DiscreteSpecies.pPresent[i], DiscreteSpecies.pMOrD[i] > 0) << i;
         }
     },
     ModelKind::Discrete,
     {},
     0,
     false,
     nullptr,
     false,
     true,
     {15}},
    {890,
     true,
     false,
     &bModelDlsCumulants,
     false,
     Solver::Unchanged,
     Loadings::Kept,
     {306, kDiscreteTitle},
     {891, "Cumulant Analysis"},
     true,
     NoAnswers,
     true,
     [] {
         // One decay with its loading fitted; the cumulants of species 2
         // and 3 start at 0.
         EXPECT_EQ(Baseline.bFloated, 1);
         EXPECT_EQ(DiscreteSpecies.pConcFloated[1], 1);
         EXPECT_EQ(DiscreteSpecies.pPresent[1], 1);
         for (int i = 2; i <= 4; ++i) {
             EXPECT_EQ(DiscreteSpecies.pPresent[i], 0) << i;
             EXPECT_EQ(ModelParams.pValue[i], 0.0f) << i;
             EXPECT_EQ(DiscreteSpecies.pMOrD[i], 0.0f) << i;
         }
     },
     ModelKind::Discrete,
     {},
     0,
     false,
     nullptr,
     false,
     true,
     {9, 15}},
    // The Run with approximate boundaries runs the model as it is.
    ModelLeftAloneRow(530, false, NoAnswers, true),
    ZoneDistributionRow(510, &bModelZoneLsgStar, Solver::None, 327, kZoneLsgTitle,
                        {&bModelZone, &bModelLsGStar}, TimesFollowW2tOnSedimentationData),
    // The time and speed tools leave the model alone; here the questions
    // are declined.
    ModelLeftAloneRow(922, true,
                      [](Session& s) { s.answer(platform::IdNo, "using #1").enter("0"); }),
    ModelLeftAloneRow(947, true, [](Session& s) { s.cancel(); }),
};

// The model selected before the command, with its check mark (c(s) is
// refused for light-scattering data: its flags stand for a distribution
// model left from before).
struct StartModel {
    const char* name;
    int item;
    std::function<void()> select;
};
const StartModel kStartModels[] = {
    {"discrete species", 198, [] { bModelDiscreteSpecies = 1; }},
    {"c(s)", 275,
     [] {
         bModelContinuous = 1;
         bModelContinuousInS = 1;
     }},
};

class GeometryCommandsTable : public ModelRunFixture {
  protected:
    void SetUp() override {
        ModelRunFixture::SetUp();
        szSdistPath = folder + "sdist.dat";
    }

    // The velocity scans, with their files kept for the electrophoresis load.
    void LoadVelocityScans() {
        ASSERT_NO_FATAL_FAILURE(ModelRunFixture::LoadVelocityScans());
        gScanFiles.clear();
        for (int k = 1; k <= nScans; ++k) {
            gScanFiles.push_back(folder + ppFileNames[k]);
        }
    }

    // The same scans loaded again as electrophoresis data.
    void LoadElectrophoresisScans() {
        ASSERT_NO_FATAL_FAILURE(LoadVelocityScans());
        session.choose(gScanFiles).enter("1");
        Command(290);
        ASSERT_EQ(bAltScanFormat, 1) << session.transcriptText();
        ASSERT_EQ(nScans, 3);
    }

    // The start model chosen by its command, every species on with a
    // loading, every parameter floated, the solver on the automatic choice.
    void StartFrom(const StartModel& from) {
        // Set with the data loaded: a load of another kind brings that
        // kind's own analysis.
        bCvDFloated = 1;
        bContiFf0Floated = 0;
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        from.select();
        for (const StartModel& other : kStartModels) {
            menu().checkItem(other.item, other.item == from.item);
        }
        for (int i = 1; i <= 4; ++i) {
            DiscreteSpecies.pPresent[i] = 1;
            DiscreteSpecies.pSpeciesConc[i] = 0.25f * static_cast<float>(i);
        }
        LamellaWidth = ExtraPair{0, 0.05f};
        fElectrophoresisLength = 0.4f;
        // Light-scattering records keep the lag-time window their load set.
        if (!bDlsData) {
            Meniscus.fValue = 6.0f;
            Bottom.fValue = 7.2f;
        }
        FitControl.bParamsAsM = 1;
        // The baseline as at start-up: the records' load solves it linearly,
        // and with no kind's analysis parked nothing gives that back.
        bLinearBaseline = 0;
        bAutoFEAlgorithm = bClaverie = 1;
        bMovingHat = 0;
        bConstantInitialDist = 0;
        bExpInitialDist = 1;
        bTimesFromW2t = 0;
        CollectModelParams();
        // c(s) holds the partial specific volume in slot 3.
        SolutionParams.fVbar = 0.73f;
        if (bModelContinuous) {
            ModelParams.pValue[3] = SolutionParams.fVbar;
        }
        for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
            ModelParams.pFloated[slot] = 1;
        }
        session.clearTranscript();
    }

    void ExpectChosen(const GeometryCommandCase& row, const StartModel& from, Data data,
                      const ModelParamsRecord& before, const SolverSwitches& solverBefore);
    void ExpectRunProducesFits();
    void ExpectRunProducesDistribution();
};

void GeometryCommandsTable::ExpectChosen(const GeometryCommandCase& row, const StartModel& from,
                                         Data data, const ModelParamsRecord& before,
                                         const SolverSwitches& solverBefore) {
    ASSERT_NE(row.flag, nullptr);
    // Without scans the switch to D and s says which temperature it
    // assumes; nothing else is shown.
    if (row.notes) {
        std::vector<std::string> texts;
        for (const Event& box : session.events(Event::Kind::Box)) {
            texts.push_back(box.text);
        }
        EXPECT_EQ(texts, row.notes(data));
    } else {
        for (const Event& box : session.events(Event::Kind::Box)) {
            EXPECT_TRUE(row.toDAndS && data == Data::LightScattering &&
                        box.text == "assuming t = 20 'C")
                << session.transcriptText();
        }
    }

    EXPECT_EQ(*row.flag, 1);
    for (const std::uint8_t* flag : row.alsoSet) {
        EXPECT_EQ(*flag, 1);
    }
    const bool discrete = row.kind == ModelKind::Discrete;
    EXPECT_EQ(bModelDiscreteSpecies, discrete ? 1 : 0);
    if (discrete) {
        EXPECT_EQ(bModelContinuous, 0);
    }
    if (row.solver == Solver::Unchanged) {
        EXPECT_TRUE(SolverSwitches{} == solverBefore);
    } else {
        EXPECT_EQ(bAutoFEAlgorithm, 0);
        EXPECT_EQ(bMovingHat, row.solver == Solver::MovingHat ? 1 : 0);
        EXPECT_EQ(bClaverie, row.solver == Solver::FixedGrid ? 1 : 0);
    }
    if (row.checkedItem != 0) {
        EXPECT_TRUE(menu().isChecked(row.checkedItem));
    } else {
        EXPECT_EQ(menu().isChecked(row.id), row.menuItem);
    }
    EXPECT_FALSE(menu().isChecked(from.item));
    EXPECT_EQ(FitControl.bParamsAsM, row.toDAndS ? 0 : 1);
    // Every parameter fixed; the zone models fit their lamella alone, c(v)
    // its D as its setting says, the light-scattering models their baseline
    // and, for the cumulants, the loading. A distribution's fitted
    // parameters are those its dialog offers: D or the partial specific
    // volume (3), the hydration (4), the frictional ratio (11, not for c(v))
    // and the zone's lamella (23).
    for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
        const bool offered =
            slot == 3 || slot == 4 || (slot == 11 && !bModelContiV) || (slot == 23 && bModelZone);
        if (!discrete && !offered) {
            continue;
        }
        const bool fitted = (slot == 23 && bModelZone) || (slot == 3 && bModelContiV) ||
                            std::ranges::find(row.alsoFitted, slot) != row.alsoFitted.end();
        EXPECT_EQ(ModelParams.pFloated[slot], fitted ? 1 : 0) << slot;
    }
    if (row.loadings == Loadings::Distribution) {
        // Slot 10 holds nothing of these models.
        EXPECT_FLOAT_EQ(ModelParams.pValue[9], fContiResolution);
        EXPECT_FLOAT_EQ(ModelParams.pValue[11], fContiFf0);
        EXPECT_FLOAT_EQ(ModelParams.pValue[12], SolutionParams.fRelViscosity * 0.01002f);
    } else {
        for (int slot = 9; slot <= 12; ++slot) {
            EXPECT_FLOAT_EQ(ModelParams.pValue[slot],
                            row.loadings == Loadings::Zeroed ? 0 : before.pValue[slot])
                << slot;
        }
    }
    const std::optional<platform::DialogTemplate> dialog = ParamsDialogForModel();
    ASSERT_TRUE(dialog.has_value());
    const Dialog& expected = row.toDAndS ? row.byD : row.byM;
    EXPECT_EQ(dialog->id, expected.resource);
    EXPECT_EQ(dialog->title, expected.title);
    for (const Shown& shown : expected.shows) {
        const auto control =
            std::find_if(dialog->controls.begin(), dialog->controls.end(),
                         [&](const platform::ControlTemplate& c) { return c.id == shown.id; });
        ASSERT_NE(control, dialog->controls.end()) << shown.id;
        EXPECT_FALSE(control->hidden) << shown.id;
        EXPECT_EQ(control->text, shown.text);
    }
    // By D and s the same model shows its other template.
    Command(217);
    ASSERT_EQ(FitControl.bParamsAsM, row.toDAndS ? 1 : 0);
    const Dialog& other = row.toDAndS ? row.byM : row.byD;
    EXPECT_EQ(ParamsDialogForModel()->id, other.resource);
    EXPECT_EQ(ParamsDialogForModel()->title, other.title);
    Command(217);
    if (row.setUp) {
        row.setUp();
    }
}

// Species 1 set on, by D and s, in the Parameters dialog of the model (the
// model's own dialog under its title), then Run: fits of the species over
// every scan, marked current.
void GeometryCommandsTable::ExpectRunProducesFits() {
    session.clearTranscript();
    SetSpeciesOne("1.0", "6.0", "4.4");
    const auto dialogs = session.events(Event::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u) << session.transcriptText();
    EXPECT_EQ(dialogs[0].dialog.id, ParamsDialogForModel()->id);
    EXPECT_EQ(dialogs[0].caption, ParamsDialogForModel()->title);
    CurrentPlots.bFitCurvesValid = 0;
    session.clearTranscript();
    Command(213);
    EXPECT_FALSE(session.shownBox("ERROR")) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    for (int k = 1; k <= nScans; ++k) {
        float highest = 0;
        for (int j = 1; j <= pnPoints[k]; ++j) {
            ASSERT_TRUE(std::isfinite(ppFit[k][j])) << k << " " << j;
            highest = std::max(highest, ppFit[k][j]);
        }
        EXPECT_GT(highest, 0.05f) << "scan " << k;
    }
}

// Run on a coarse grid of ten components, which shows a distribution as well
// as a fine one does: finite values with signal, and its fits marked current.
void GeometryCommandsTable::ExpectRunProducesDistribution() {
    ModelParams.pValue[9] = 10;
    if (bModelContiV) {
        // Drifts up to 5 um/s: the kernels' fronts stay a few grid spacings
        // wide for the 200-point grid.
        ModelParams.pValue[5] = 5;
    }
    CurrentPlots.bFitCurvesValid = 0;
    session.clearTranscript();
    Command(213);
    EXPECT_FALSE(session.shownBox("ERROR")) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    ASSERT_NE(ContiArrays[1], nullptr);
    ASSERT_EQ(nKernelComponents, 10);
    double signal = 0;
    for (int i = 1; i <= nKernelComponents; ++i) {
        ASSERT_TRUE(std::isfinite(ContiArrays[1][i])) << i;
        signal += ContiArrays[1][i];
    }
    EXPECT_GT(signal, 0) << session.transcriptText();
    runfittest::FreeRunArrays();
}

TEST_F(GeometryCommandsTable, EachCommandFromEachModelWithEachKindOfData) {
    for (const GeometryCommandCase& row : kRows) {
        for (const StartModel& from : kStartModels) {
            for (const Data data : {Data::Velocity, Data::LightScattering, Data::Electrophoresis}) {
                const bool dls = data == Data::LightScattering;
                const bool electrophoresis = data == Data::Electrophoresis;
                SCOPED_TRACE(std::to_string(row.id) + " from " + from.name +
                             (dls               ? " with DLS data"
                              : electrophoresis ? " with electrophoresis data"
                                                : " with velocity data"));
                FreeDataSet();
                bDlsData = 0;
                // Each case starts from its own model, with no kind's
                // analysis parked by the cases before to come back.
                KindAnalyses.parked.clear();
                KindAnalyses.live = kNothingLoaded;
                if (dls) {
                    LoadLightScattering();
                } else if (electrophoresis) {
                    LoadElectrophoresisScans();
                } else {
                    LoadVelocityScans();
                }
                StartFrom(from);
                const ModelParamsRecord before = ModelParams;
                const std::optional<platform::DialogTemplate> startDialog = ParamsDialogForModel();
                const SolverSwitches solverBefore;
                EXPECT_TRUE(menu().isEnabled(row.id) || !row.menuItem);
                EXPECT_EQ(menu().contains(row.id), row.menuItem);

                const bool wrongData = row.needsElectrophoresisData && !electrophoresis;
                const bool notDls = row.needsDlsData && !dls;
                const bool refused = wrongData || notDls || (dls && row.refusesDls);
                if (!refused) {
                    row.answers(session);
                }
                Command(row.id);
                EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();

                if (refused || row.flag == nullptr) {
                    // Nothing of the model changes.
                    const auto boxes = session.events(Event::Kind::Box);
                    if (refused) {
                        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
                        // A command for electrophoresis data alone asks
                        // for them whatever else is loaded; light-scattering
                        // records are refused for every other model and
                        // tool that is not theirs by the command's data
                        // kinds, in a box captioned with the command.
                        EXPECT_EQ(boxes[0].text,
                                  wrongData ? "need electrophoresis data for this model"
                                  : dls && !row.needsDlsData
                                      ? (row.flag ? kNotForDls : "not implemented for DLS data")
                                  : notDls ? kNeedsDls
                                           : kNotForDls);
                        EXPECT_EQ(boxes[0].caption, CommandCaption(row.id));
                    }
                    if (row.flag) {
                        EXPECT_EQ(*row.flag, 0);
                    }
                    EXPECT_TRUE(menu().isChecked(from.item));
                    // The Run with approximate boundaries holds them for
                    // its Run only.
                    EXPECT_TRUE(row.runsModel || SolverSwitches{} == solverBefore);
                    EXPECT_EQ(LammSolverState.bFaxenApproximation, 0);
                    ASSERT_TRUE(startDialog.has_value());
                    EXPECT_EQ(ParamsDialogForModel()->id, startDialog->id);
                    if (row.runsModel) {
                        // The parameters as Run leaves them from the same
                        // start (a distribution's Run takes its settings
                        // back into them).
                        const ModelParamsRecord afterCommand = ModelParams;
                        StartFrom(from);
                        Command(213);
                        EXPECT_EQ(std::memcmp(&afterCommand, &ModelParams, sizeof afterCommand), 0);
                    } else {
                        EXPECT_EQ(std::memcmp(&before, &ModelParams, sizeof before), 0);
                    }
                    continue;
                }
                ExpectChosen(row, from, data, before, solverBefore);
                if (row.runRefusedOnElectrophoresisData && electrophoresis) {
                    session.clearTranscript();
                    Command(213);
                    EXPECT_TRUE(session.shownBox("not implemented for electrophoresis data"))
                        << session.transcriptText();
                    EXPECT_EQ(ContiArrays[1], nullptr);
                } else if (row.runs && (bDlsData != 0) == row.needsDlsData) {
                    if (row.kind == ModelKind::Discrete) {
                        ExpectRunProducesFits();
                    } else {
                        ExpectRunProducesDistribution();
                    }
                }
            }
        }
    }
}

// In help mode a command with the help test shows the help and does
// nothing else; the third geometry, the light-scattering models and the Run
// with approximate boundaries, without it, act (here, without data, the
// light-scattering models refuse) and keep the mode.
TEST_F(GeometryCommandsTable, InHelpModeTheCommandsWithoutTheHelpTestAct) {
    for (const GeometryCommandCase& row : kRows) {
        SCOPED_TRACE(row.id);
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        window->bHelpMode = 1;
        session.clearTranscript();
        if (row.helpTest) {
            session.answer(platform::IdNo, "On-line help");
        }
        Command(row.id);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(window->bHelpMode, row.helpTest ? 0 : 1);
        EXPECT_EQ(session.shownBox("On-line help"), row.helpTest);
        if (row.flag) {
            EXPECT_EQ(*row.flag, row.helpTest || row.needsDlsData ? 0 : 1);
        }
        EXPECT_EQ(session.shownBox(kNeedsDls), !row.helpTest && row.needsDlsData);
        window->bHelpMode = 0;
    }
}

}  // namespace
