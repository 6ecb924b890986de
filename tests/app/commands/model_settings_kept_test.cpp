// The settings a continuous model keeps in the parameter vector survive
// everything that brings the vector up to date afterwards: in the program as
// it starts, with velocity scans loaded by Load New Files, each continuous
// model is chosen, both fitting limits are dragged and committed with Enter,
// Tab and the confirm button, the meniscus is placed by a double click and
// Enter, Generate runs up to its file dialog; then Parameters shows the
// model's settings as its choice left them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/sigmoid_scans_at_startup.h"
#include "app/window/marker_drag.h"
#include "app/window/marker_lines.h"
#include "app/window/window_buttons.h"
#include "data/data_set.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "tests/support/generate_single_script.h"

namespace {

using platform::Msg;
using platform::headless::Session;

// A model command with the answers it asks for on velocity scans.
struct ChosenModel {
    const char* name;
    int command;
    std::function<void(Session&)> answers = [](Session&) {};
};

void PrintTo(const ChosenModel& model, std::ostream* out) {
    *out << model.name;
}

const std::vector<ChosenModel>& ContinuousModels() {
    static const std::vector<ChosenModel> models = {
        {"CofM", 235},
        {"CofS", 275},
        {"CofMInvariantD", 277},
        {"CofMVbarPrior", 279, [](Session& s) { s.enterShown().enterShown().enterShown(); }},
        {"CofSWithMsTable", 587},
        {"CofSPlusDiscrete", 531},
        {"CofSConformationalChange", 514},
        {"CofSBimodalFf0", 548},
        {"CofSBimodalFf0PlusDiscrete", 870},
        {"CofSFixFf0FloatVbar", 602},
        {"CofSScalingLaw", 872},
        {"CofSWormlikeChain", 603},
        {"CofSff0", 595},
        {"CofSff0PlusDiscrete", 598},
        {"CofSInvariantD", 526},
        {"CofSLinearRods", 521},
        {"CofSDiscreteFromEstimates", 585},
        {"FofMScalingLaw", 887,
         [](Session& s) { s.answer(platform::IdNo, "enter new s(M) power-law calibration?"); }},
        {"LsgStar", 288},
        {"LsgStarPlusDiscrete", 539},
        {"HybridCofSLsg", 950},
        {"ZoneCofS", 511},
    };
    return models;
}

// The slots a continuous model keeps its settings in: the grid, confidence
// level, solution constants and frictional ratio (1-12), the discrete
// component and scaling exponent (16-19) and the constants of an interacting
// component (20, 21), with their flags.
constexpr std::array kModelSlots = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 21};

struct SlotValues {
    std::array<float, kModelSlots.size()> value{};
    std::array<std::int32_t, kModelSlots.size()> floated{};

    static SlotValues Take() {
        SlotValues v;
        for (std::size_t k = 0; k < kModelSlots.size(); ++k) {
            v.value[k] = ModelParams.pValue[kModelSlots[k]];
            v.floated[k] = ModelParams.pFloated[kModelSlots[k]];
        }
        return v;
    }
};

// The field shows the value rounded to the decimals it has.
void ExpectShown(const std::string& field, float value) {
    const std::size_t point = field.find('.');
    const int decimals = point == std::string::npos ? 0 : int(field.size() - point - 1);
    EXPECT_LE(std::abs(std::stod(field) - value), 0.5 * std::pow(10.0, -decimals) * 1.0001)
        << field << " for " << value;
}

void ExpectSameSlots(const SlotValues& before, const SlotValues& after) {
    for (std::size_t k = 0; k < kModelSlots.size(); ++k) {
        EXPECT_EQ(after.value[k], before.value[k]) << "slot " << kModelSlots[k];
        EXPECT_EQ(after.floated[k], before.floated[k]) << "flag of slot " << kModelSlots[k];
    }
}

// The continuous model's own record that Run reads.
struct ContinuousSettings {
    float min, max, resolution, level, ff0, vbar, density, viscosity;

    static ContinuousSettings Take() {
        return {fContiMin,
                fContiMax,
                fContiResolution,
                fContiConfidenceLevel,
                fContiFf0,
                SolutionParams.fVbar,
                SolutionParams.fBufferDensity,
                SolutionParams.fRelViscosity};
    }
};

class ModelSettingsKept : public SigmoidScansAtStartup,
                          public ::testing::WithParamInterface<ChosenModel> {
  protected:
    void Post(Msg kind, int x, int y, unsigned flags = 0) {
        windowmessages::PostMouse(session, Main(), kind, x, y, flags);
    }
    void Char(int code) { windowmessages::PostCode(session, Main(), Msg::Char, code); }
    int X(float value) { return ScreenXOfPlotValue(*CurrentPlots.pDataPlot, value, 1400.0f); }
    // Drags the line at from to the radius to in the middle of the data plot.
    void Drag(float from, float to) {
        ASSERT_TRUE(session.window().paint(Main(), true));
        Post(Msg::LButtonDown, X(from), 300, platform::ModLButton);
        Post(Msg::MouseMove, X(to), 300, platform::ModLButton);
        Post(Msg::LButtonUp, X(to), 300);
        ASSERT_TRUE(bLineDecisionPending);
    }
    void PressConfirmButton() {
        ASSERT_TRUE(pConfirmButton);
        const CScreenButton& b = *pConfirmButton;
        Post(Msg::LButtonDown, (b.iLeft + b.iRight) / 2, (b.iTop + b.iBottom) / 2,
             platform::ModLButton);
    }
};

TEST_P(ModelSettingsKept, DraggedLinesKeysAndGenerateLeaveTheSettingsShownInParameters) {
    bWizardMessages = 0;
    ASSERT_NO_FATAL_FAILURE(LoadScansAtFineResolution());
    const ChosenModel& model = GetParam();
    model.answers(session);
    Run(model.command);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(bModelContinuous, 1) << session.transcriptText();
    const SlotValues chosen = SlotValues::Take();
    const ContinuousSettings settings = ContinuousSettings::Take();

    // Both fitting limits dragged inwards, committed by Enter, Tab and the
    // confirm button.
    ASSERT_NO_FATAL_FAILURE(Drag(FitLeftLim, 6.2f));
    Char(13);
    ASSERT_NO_FATAL_FAILURE(Drag(FitRightLim, 6.9f));
    Char(9);
    ASSERT_NO_FATAL_FAILURE(Drag(FitLeftLim, 6.15f));
    ASSERT_NO_FATAL_FAILURE(PressConfirmButton());
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_NEAR(FitLeftLim, 6.15f, 0.01f);
    EXPECT_NEAR(FitRightLim, 6.9f, 0.01f);
    // The meniscus placed by a Ctrl double click and Enter.
    ASSERT_TRUE(session.window().paint(Main(), true));
    Post(Msg::LButtonDblClk, X(6.02f), 300, platform::ModLButton | platform::ModCtrl);
    ASSERT_TRUE(MarkerLines.bHideMeniscus);
    Char(13);
    EXPECT_NEAR(Meniscus.fValue, 6.02f, 0.01f);
    // Generate Single up to its Parameters, cancelled there.
    generatescript::AnswerSingleSettings(session, "0.01", "600", "5", "0");
    session.dialog([](platform::Transfer&) {}, platform::IdCancel);
    Run(214);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();

    // Parameters shows the settings the model was chosen with.
    session.clearTranscript();
    platform::Transfer shown;
    session.dialog([&shown](platform::Transfer& record) { shown = record; }, platform::IdCancel);
    Run(212);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ExpectSameSlots(chosen, SlotValues::Take());
    const ContinuousSettings now = ContinuousSettings::Take();
    EXPECT_EQ(now.min, settings.min);
    EXPECT_EQ(now.max, settings.max);
    EXPECT_EQ(now.resolution, settings.resolution);
    EXPECT_EQ(now.level, settings.level);
    EXPECT_EQ(now.ff0, settings.ff0);
    EXPECT_EQ(now.vbar, settings.vbar);
    EXPECT_EQ(now.density, settings.density);
    EXPECT_EQ(now.viscosity, settings.viscosity);
    ExpectShown(ParamsText(shown, 406), settings.min);
    ExpectShown(ParamsText(shown, 407), settings.max);
    ExpectShown(ParamsText(shown, 435), Meniscus.fValue);
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ModelSettingsKept, ::testing::ValuesIn(ContinuousModels()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
