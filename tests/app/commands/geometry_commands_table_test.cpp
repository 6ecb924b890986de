// The commands of the other cells, zone loading, electrophoresis, the
// discrete light-scattering models and the time and speed tools, one row
// each, as a user reaches them from the menu: coming from a discrete and from
// a continuous model, with sedimentation-velocity and with light-scattering
// data loaded. Each row says what the command refuses and with which words,
// which model flag it sets, where it puts the solver, whether the loadings
// (slots 9-12) are zeroed or kept, what it floats, its check mark and menu
// item, the Parameters dialog the model then shows, and whether Run then
// produces fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/dialogs/params_resource.h"
#include "app/model_run_fixture.h"
#include "data/data_set.h"
#include "lamm/geometry_fe_integrals.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"

namespace {

using platform::Transfer;
using platform::headless::Event;
using platform::headless::Session;

constexpr const char* kDiscreteTitle = "noninteracting species model";
constexpr const char* kZoneTitle = "analytical zone centrifugation for non-interacting species";
constexpr const char* kElectrophoresisTitle =
    "constant force in linear geometry (electrophoresis model) with v (um/sec)";

enum class Data { Velocity, LightScattering };

// Where a model command leaves the Lamm solver: the fixed grid without the
// automatic choice, the moving hat without it, or as it was.
enum class Solver { Unchanged, FixedGrid, MovingHat };
// The solver switches as they stand.
struct SolverSwitches {
    std::uint8_t automatic = bAutoFEAlgorithm;
    std::uint8_t movingHat = bMovingHat;
    std::uint8_t fixedGrid = bClaverie;
    bool operator==(const SolverSwitches&) const = default;
};
// What a command does with the loadings of slots 9-12.
enum class Loadings { Untouched, Zeroed, Kept };

struct Dialog {
    int resource;
    const char* title;
};

constexpr const char* kNotForDls = "this model is not implemented for DLS data";
constexpr const char* kNeedsDls = "need DLS data for this analysis";

void NoAnswers(Session&) {}

struct CommandRow {
    int id;
    std::uint8_t* flag = nullptr;  // the model flag set, none for the data tools
    // The words of the refusal with sedimentation-velocity and with
    // light-scattering data; none where the command takes them.
    const char* refusedForVelocity = nullptr;
    const char* refusedForDls = nullptr;
    Solver solver = Solver::Unchanged;
    Loadings loadings = Loadings::Untouched;
    Dialog byM{};
    Dialog byD{};
    bool toDAndS = false;                               // the model needs species by D and s
    std::vector<int> floated{};                         // the slots the model floats
    std::function<void(Session&)> answers = NoAnswers;  // to the command's own questions
    std::optional<Data> runsWith{};                     // Run on these data then produces fits
    // What else the model sets up, beyond the common columns.
    std::function<void()> setUp{};
    // It runs the selected model, whose automatic choice may switch the
    // solver.
    bool runs = false;
    bool menuItem = true;  // a Model or Data menu item stands for the command
    bool helpTest = true;  // in help mode it shows the help instead of acting
};

const CommandRow kRows[] = {
    {.id = 280,
     .flag = &bModelLinearGeometry,
     .refusedForDls = kNotForDls,
     .solver = Solver::FixedGrid,
     .loadings = Loadings::Zeroed,
     .byM = {306, kDiscreteTitle},
     .byD = {400, kDiscreteTitle},
     .runsWith = Data::Velocity},
    {.id = 281,
     .flag = &bModelExternalLoading,
     .refusedForDls = kNotForDls,
     .solver = Solver::FixedGrid,
     .loadings = Loadings::Zeroed,
     .byM = {306, kDiscreteTitle},
     .byD = {400, kDiscreteTitle},
     .answers = [](Session& s) { s.enter("0.005"); },
     .runsWith = Data::Velocity,
     .setUp = [] { EXPECT_FLOAT_EQ(fOilVolume, 0.005f); }},
    {.id = 282,
     .flag = &bModelGeometry282,
     .solver = Solver::FixedGrid,
     .loadings = Loadings::Zeroed,
     .byM = {306, kDiscreteTitle},
     .byD = {400, kDiscreteTitle},
     .runsWith = Data::Velocity,
     .menuItem = false,
     .helpTest = false},
    {.id = 291,
     .flag = &bModelElectrophoresis,
     .refusedForDls = kNotForDls,
     .solver = Solver::FixedGrid,
     .loadings = Loadings::Zeroed,
     .byM = {306, kDiscreteTitle},
     .byD = {322, kElectrophoresisTitle},
     .toDAndS = true,
     .runsWith = Data::Velocity,
     .setUp =
         [] {
             // The column ends its length after the meniscus.
             EXPECT_FLOAT_EQ(Bottom.fValue, 6.4f);
             EXPECT_FLOAT_EQ(ModelParams.pValue[14], 6.4f);
         }},
    {.id = 246,
     .flag = &bModelZone,
     .solver = Solver::MovingHat,
     .loadings = Loadings::Kept,
     .byM = {316, kZoneTitle},
     .byD = {317, kZoneTitle},
     .floated = {23},
     .runsWith = Data::Velocity,
     .setUp =
         [] {
             // A constant loading in the lamella, which takes species 4's
             // place and alone is fitted.
             EXPECT_EQ(bConstantInitialDist, 1);
             EXPECT_EQ(bExpInitialDist, 0);
             EXPECT_EQ(DiscreteSpecies.pPresent[4], 0);
             EXPECT_EQ(DiscreteSpecies.pPresent[1], 1);
             EXPECT_FLOAT_EQ(ModelParams.pValue[23], 0.05f);
             EXPECT_EQ(LamellaWidth.bFloated, 1);
         }},
    {.id = 536,
     .flag = &bModelDlsStokesRadii,
     .refusedForVelocity = kNeedsDls,
     .loadings = Loadings::Kept,
     .byM = {306, kDiscreteTitle},
     .byD = {339, "Discrete Stokes Radii"},
     .toDAndS = true,
     .floated = {15},
     .answers = [](Session& s) { s.enter("0.01002"); },
     .runsWith = Data::LightScattering,
     .setUp =
         [] {
             // The baseline is fitted; a species without a radius is off.
             EXPECT_EQ(Baseline.bFloated, 1);
             for (int i = 1; i <= 4; ++i) {
                 EXPECT_EQ(DiscreteSpecies.pPresent[i], DiscreteSpecies.pMOrD[i] > 0) << i;
             }
         },
     .helpTest = false},
    {.id = 890,
     .flag = &bModelDlsCumulants,
     .refusedForVelocity = kNeedsDls,
     .loadings = Loadings::Kept,
     .byM = {306, kDiscreteTitle},
     .byD = {891, "Cumulant Analysis"},
     .toDAndS = true,
     .floated = {9, 15},
     .runsWith = Data::LightScattering,
     .setUp =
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
     .helpTest = false},
    // The time and speed tools leave the model alone; here the questions
    // are declined.
    {.id = 922, .answers = [](Session& s) { s.answer(platform::IdNo, "using #1").enter("0"); }},
    {.id = 947, .answers = [](Session& s) { s.cancel(); }},
    // The Run with approximate boundaries runs the model as it is.
    {.id = 530, .runs = true, .helpTest = false},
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
    // The start model chosen by its command, every species on with a
    // loading, every parameter floated, the solver on the automatic choice.
    void StartFrom(const StartModel& from) {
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
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        FitControl.bParamsAsM = 1;
        bAutoFEAlgorithm = bClaverie = 1;
        bMovingHat = 0;
        bConstantInitialDist = 0;
        bExpInitialDist = 1;
        CollectModelParams();
        for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
            ModelParams.pFloated[slot] = 1;
        }
        session.clearTranscript();
    }

    void ExpectChosen(const CommandRow& row, const StartModel& from, Data data,
                      const ModelParamsRecord& before, const SolverSwitches& solverBefore);
    void ExpectRunProducesFits();
};

void GeometryCommandsTable::ExpectChosen(const CommandRow& row, const StartModel& from, Data data,
                                         const ModelParamsRecord& before,
                                         const SolverSwitches& solverBefore) {
    ASSERT_NE(row.flag, nullptr);
    // Without scans the switch to D and s says which temperature it
    // assumes; nothing else is shown.
    for (const Event& box : session.events(Event::Kind::Box)) {
        EXPECT_TRUE(row.toDAndS && data == Data::LightScattering &&
                    box.text == "assuming t = 20 'C")
            << session.transcriptText();
    }
    EXPECT_EQ(*row.flag, 1);
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_EQ(bModelContinuous, 0);
    if (row.solver == Solver::Unchanged) {
        EXPECT_TRUE(SolverSwitches{} == solverBefore);
    } else {
        EXPECT_EQ(bAutoFEAlgorithm, 0);
        EXPECT_EQ(bMovingHat, row.solver == Solver::MovingHat ? 1 : 0);
        EXPECT_EQ(bClaverie, row.solver == Solver::FixedGrid ? 1 : 0);
    }
    EXPECT_EQ(menu().isChecked(row.id), row.menuItem);
    EXPECT_FALSE(menu().isChecked(from.item));
    EXPECT_EQ(FitControl.bParamsAsM, row.toDAndS ? 0 : 1);
    // Every parameter fixed but those the model floats.
    for (int slot = 1; slot <= ModelParamsRecord::kSlots; ++slot) {
        const bool floated = std::ranges::find(row.floated, slot) != row.floated.end();
        EXPECT_EQ(ModelParams.pFloated[slot], floated ? 1 : 0) << slot;
    }
    for (int slot = 9; slot <= 12; ++slot) {
        EXPECT_FLOAT_EQ(ModelParams.pValue[slot],
                        row.loadings == Loadings::Zeroed ? 0 : before.pValue[slot])
            << slot;
    }
    const ParamsResourceChoice dialog = ParamsResourceForModel();
    const Dialog& expected = row.toDAndS ? row.byD : row.byM;
    EXPECT_EQ(dialog.resource, expected.resource);
    EXPECT_STREQ(dialog.title, expected.title);
    // By D and s the same model shows its other template.
    Command(217);
    ASSERT_EQ(FitControl.bParamsAsM, row.toDAndS ? 1 : 0);
    const Dialog& other = row.toDAndS ? row.byM : row.byD;
    EXPECT_EQ(ParamsResourceForModel().resource, other.resource);
    EXPECT_STREQ(ParamsResourceForModel().title, other.title);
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
    EXPECT_EQ(dialogs[0].dialog.id, ParamsResourceForModel().resource);
    EXPECT_EQ(dialogs[0].caption, ParamsResourceForModel().title);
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

TEST_F(GeometryCommandsTable, EachCommandFromEachModelWithEachKindOfData) {
    for (const CommandRow& row : kRows) {
        for (const StartModel& from : kStartModels) {
            for (const Data data : {Data::Velocity, Data::LightScattering}) {
                const bool dls = data == Data::LightScattering;
                SCOPED_TRACE(std::to_string(row.id) + " from " + from.name +
                             (dls ? " with DLS data" : " with velocity data"));
                FreeDataSet();
                bDlsData = 0;
                if (dls) {
                    LoadLightScattering();
                } else {
                    LoadVelocityScans();
                }
                StartFrom(from);
                const ModelParamsRecord before = ModelParams;
                const int startDialog = ParamsResourceForModel().resource;
                const SolverSwitches solverBefore;
                EXPECT_TRUE(menu().isEnabled(row.id) || !row.menuItem);
                EXPECT_EQ(menu().contains(row.id), row.menuItem);

                const char* refusal = dls ? row.refusedForDls : row.refusedForVelocity;
                const bool refused = refusal != nullptr;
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
                        EXPECT_EQ(boxes[0].text, refusal);
                        EXPECT_EQ(boxes[0].caption, "ERROR");
                    }
                    if (row.flag) {
                        EXPECT_EQ(*row.flag, 0);
                    }
                    EXPECT_TRUE(menu().isChecked(from.item));
                    EXPECT_TRUE(row.runs || SolverSwitches{} == solverBefore);
                    EXPECT_EQ(std::memcmp(&before, &ModelParams, sizeof before), 0);
                    EXPECT_EQ(ParamsResourceForModel().resource, startDialog);
                    continue;
                }
                ExpectChosen(row, from, data, before, solverBefore);
                if (row.runsWith == data) {
                    ExpectRunProducesFits();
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
    for (const CommandRow& row : kRows) {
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
            EXPECT_EQ(*row.flag, row.helpTest || row.refusedForVelocity ? 0 : 1);
        }
        EXPECT_EQ(session.shownBox(kNeedsDls), !row.helpTest && row.refusedForVelocity);
        window->bHelpMode = 0;
    }
}

}  // namespace
