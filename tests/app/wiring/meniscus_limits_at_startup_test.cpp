// The fitting limits follow a meniscus or bottom entered in Parameters,
// dragged or placed by the keyboard, in the program as it starts. Scans of
// two species (3 and 7 S, meniscus 6.0 cm) are loaded by Load New Files with
// no cell set, so that the loader puts the meniscus on the first radius (5.95
// cm), the bottom on the last (7.147 cm) and the limits at 5.96 and 6.997 cm.
// A meniscus or bottom on either side of each limit, for the discrete
// species, c(s) and c(s,f/f0): Run gives a fit or a distribution without a
// solver's box, the limits move to meniscus + 0.01 and bottom - 0.01 where
// they must, the residuals lie between the limits and the fit text shows
// them. Where the limits cannot follow (a meniscus past the right limit or a
// bottom past the left one among them), Parameters and the dragged line
// refuse with one box, and Cancel in the dialog that opens again leaves
// everything as the dialog found it. A floated meniscus gets its range
// against the window that followed it, and its fit finds the scans' meniscus.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/program_startup_fixture.h"
#include "app/window_messages.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "fitting/rmsd.h"
#include "platform/canvas.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

constexpr float kFirstRadius = 5.95f;
constexpr int kPoints = 400;
constexpr float kSpacing = 0.003f;
const float kLastRadius = kFirstRadius + (kPoints - 1) * kSpacing;

enum class MeniscusModel { Discrete, CofS, CofSFf0, CofM };

struct MeniscusModelCase {
    const char* name;
    MeniscusModel model;
    int command;
};

const MeniscusModelCase kModels[] = {
    {"discrete species", MeniscusModel::Discrete, 198},
    {"c(s)", MeniscusModel::CofS, 275},
    {"c(s,f/f0)", MeniscusModel::CofSFf0, 595},
};

const MeniscusModelCase kCofM = {"c(M)", MeniscusModel::CofM, 235};

// A meniscus and a bottom typed in Parameters (empty: as loaded), the limits
// they leave (cm), and whether the cell is the one the scans were simulated
// in as far as the fitting window sees it.
struct CellCase {
    const char* name;
    const char* meniscus;
    const char* bottom;
    float left;
    float right;
    bool simulatedCell;
};

constexpr const char* kConflictText =
    "meniscus or bottom parameters in conflict with fitting limits";

const float kLoadedLeft = kFirstRadius + 0.01f;
const float kLoadedRight = kLastRadius - 0.15f;

const CellCase kCells[] = {
    {"meniscus right of the left limit", "6.0", "", 6.01f, kLoadedRight, true},
    {"meniscus left of the left limit", "5.94", "", kLoadedLeft, kLoadedRight, false},
    {"bottom left of the right limit", "6.0", "6.95", 6.01f, 6.94f, false},
    {"bottom right of the right limit", "6.0", "7.2", 6.01f, kLoadedRight, true},
};

class MeniscusLimitsAtStartup : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        bWizardMessages = 0;
        files_ = WriteScans();
    }

    // The two species simulated into scans and written into the data folder;
    // the globals the simulation set are given back as the start-up left
    // them.
    std::vector<std::string> WriteScans() {
        const modeltest::Keep<FitParam, FitParam, float, float> cell{Meniscus, Bottom, FitLeftLim,
                                                                     FitRightLim};
        velocity_data::Shape shape;
        shape.scans = 8;
        shape.interval = 600;
        shape.points = kPoints;
        shape.spacing = kSpacing;
        shape.seed = 4117;
        velocity_data::Make(shape);
        const std::string folder = session.programFolder() + "/scans/";
        std::filesystem::create_directories(folder);
        return velocity_data::WriteScansAndFree(folder);
    }

    // The radial resolution set by its command (nothing loaded), as c(s,f/f0)
    // asks for on data this fine.
    void SetRadialResolution(const char* resolution) {
        session.enter(resolution).answer(platform::IdNo, "save as startup default?");
        Command(590);
        ASSERT_EQ(fRadialResolution, std::stof(resolution));
    }

    // Load New Files, as a user loads the scans at start-up.
    void Load() {
        session.choose(files_).enter("1");
        Command(200);
        ASSERT_EQ(nScans, 8) << session.transcriptText();
        ASSERT_FLOAT_EQ(Meniscus.fValue, kFirstRadius);
        ASSERT_NEAR(FitLeftLim, kLoadedLeft, 1e-5);
        ASSERT_NEAR(FitRightLim, kLoadedRight, 1e-5);
    }

    // The model chosen and its parameters entered with the meniscus and
    // bottom of the case: the two species as simulated for the discrete
    // model, 0-15 S on 30 points at the data's f/f0 for c(s), the model's
    // defaults for c(s,f/f0).
    void Parameters(const MeniscusModelCase& m, const char* meniscus, const char* bottom) {
        Command(m.command);
        ScriptParameters(m, meniscus, bottom);
        Command(212);
    }

    // The answer to the Parameters dialog of Parameters above.
    // With floatMeniscus the meniscus is floated; an entry405 is typed into
    // species 1's loading field (the number of grid points of a distribution).
    void ScriptParameters(const MeniscusModelCase& m, const char* meniscus, const char* bottom,
                          bool floatMeniscus = false, const char* entry405 = nullptr) {
        const bool asM = FitControl.bParamsAsM != 0;
        session.dialog([=](platform::Transfer& record) {
            if (m.model == MeniscusModel::Discrete) {
                // Species 1 carries the total loading, species 2 its fraction.
                const double loading[3] = {0,
                                           velocity_data::kLoading[1] + velocity_data::kLoading[2],
                                           velocity_data::kLoading[2]};
                for (const int species : {1, 2, 3, 4}) {
                    const int base = 401 + 7 * (species - 1);
                    ParamsState(record, base) = species <= 2;
                    for (int box = 1; box <= 3; ++box) {
                        ParamsState(record, base + box) = false;
                    }
                    if (species > 2) {
                        continue;
                    }
                    const double s = velocity_data::kS[species];
                    const double d = velocity_data::DiffusionOf(s);
                    ParamsText(record, base + 4) = std::to_string(loading[species]);
                    ParamsText(record, base + 5) = std::to_string(asM ? MassOf(s, d) : d * 1e7);
                    ParamsText(record, base + 6) = std::to_string(s);
                }
            } else if (m.model == MeniscusModel::CofS) {
                runfittest::EnterCofS(record);
                ParamsText(record, 405) = "30";
            }
            if (m.model == MeniscusModel::CofM) {
                // 10-500 kDa on 30 points (the species have about 30 and 110 kDa).
                ParamsText(record, 405) = "30";
                ParamsText(record, 406) = "10000";
                ParamsText(record, 407) = "500000";
            }
            if (m.model == MeniscusModel::CofSFf0) {
                // 1-12 S on 12 points at f/f0 1.0, 1.5 and 2.0.
                const std::pair<int, const char*> entries[] = {
                    {406, "1"}, {407, "12"}, {405, "12"}, {412, "1.0"}, {414, "2.0"}, {428, "3"}};
                for (const auto& [id, text] : entries) {
                    ParamsText(record, id) = text;
                }
            }
            if (*meniscus) {
                ParamsText(record, 435) = meniscus;
            }
            if (*bottom) {
                ParamsText(record, 437) = bottom;
            }
            if (entry405) {
                ParamsText(record, 405) = entry405;
            }
            ParamsState(record, 434) = floatMeniscus;
            ParamsState(record, 431) = false;
            ParamsState(record, 455) = false;
        });
    }

    // M (g/mol) of a species of s (S) and D (cm^2/s) by the Svedberg relation.
    static double MassOf(double s, double d) {
        const double buoyancy = 1 - velocity_data::kVbar * velocity_data::kDensity;
        return s * 1e-13 * 8.314462618e7 * 293.15 / (d * buoyancy);
    }

    // The residuals of every scan lie between the limits: zero outside,
    // not all zero inside.
    static void ExpectResidualsBetweenTheLimits() {
        for (int i = 1; i <= nScans; ++i) {
            int inside = 0;
            for (int j = 1; j <= pnPoints[i]; ++j) {
                const float r = ppRadius[i][j];
                if (r < FitLeftLim || r > FitRightLim) {
                    ASSERT_EQ(ppResiduals[i][j], 0.0f) << "scan " << i << " at " << r;
                } else if (ppResiduals[i][j] != 0) {
                    ++inside;
                }
            }
            EXPECT_GT(inside, 10) << "scan " << i;
        }
    }

    // The "fitting a - b" line of the fit text the window paints.
    std::string PaintedLimits() {
        session.window().paint(window());
        for (const platform::DrawOp& op : session.window().lastPaint()->ops()) {
            const auto* text = std::get_if<platform::op::TextOut>(&op);
            float a = 0, b = 0;
            if (text && std::sscanf(text->text.c_str(), "fitting %f - %f", &a, &b) == 2) {
                return text->text;
            }
        }
        return {};
    }

    static std::string Limits(float left, float right) {
        char text[64];
        std::snprintf(text, sizeof text, "fitting %1.4f - %1.4f", left, right);
        return text;
    }

    // No solver refused its settings or failed.
    void ExpectNoSolverBox() {
        for (const platform::headless::Event& e : session.transcript()) {
            if (e.kind == platform::headless::Event::Kind::Box) {
                EXPECT_EQ(e.text.find("cannot be simulated"), std::string::npos) << e.text;
                EXPECT_EQ(e.text.find("sector-shaped cells only"), std::string::npos) << e.text;
                EXPECT_EQ(e.text.find("error #"), std::string::npos) << e.text;
                EXPECT_EQ(e.text.find("conflict"), std::string::npos) << e.text;
            }
        }
    }

    // A marker line of the data plot dragged from one radius to another and
    // confirmed with Enter; the offer to shift the line's range with it is
    // declined with Esc.
    void DragLine(float from, float to) {
        ASSERT_TRUE(session.window().paint(window()));
        const int y = 300;
        Mouse(platform::Msg::LButtonDown, X(from), y, platform::ModLButton);
        Mouse(platform::Msg::MouseMove, X(to), y, platform::ModLButton);
        Mouse(platform::Msg::LButtonUp, X(to), y, 0);
        Char(13);
        Char(27);
    }

    void Mouse(platform::Msg kind, int x, int y, unsigned flags) {
        windowmessages::PostMouse(session, window(), kind, x, y, flags);
    }

    void Char(int code) { windowmessages::PostCode(session, window(), platform::Msg::Char, code); }

    // Window pixel x of a radius in the data plot (logical units are pixels
    // in the 1400 x 1000 client area).
    static int X(float radius) { return CurrentPlots.pDataPlot->PixelX(radius); }

    // Nothing was computed: no fit and no distribution.
    static void ExpectNothingComputed() {
        EXPECT_FALSE(ContiArrays[1]);
        for (int i = 1; i <= nScans; ++i) {
            for (int j = 1; j <= pnPoints[i]; ++j) {
                ASSERT_EQ(ppFit[i][j], 0.0f) << "scan " << i << " point " << j;
            }
        }
    }

    int Boxes(const std::string& part) {
        int n = 0;
        for (const platform::headless::Event& e : session.transcript()) {
            n += e.kind == platform::headless::Event::Kind::Box &&
                 e.text.find(part) != std::string::npos;
        }
        return n;
    }

    std::vector<std::string> files_;
};

struct MeniscusCase {
    MeniscusModelCase model;
    CellCase cell;
};

std::vector<MeniscusCase> AllCases() {
    std::vector<MeniscusCase> cases;
    for (const MeniscusModelCase& m : kModels) {
        for (const CellCase& c : kCells) {
            cases.push_back({m, c});
        }
    }
    return cases;
}

void PrintTo(const MeniscusCase& c, std::ostream* os) {
    *os << c.model.name << ", " << c.cell.name;
}

class LimitsFollow : public MeniscusLimitsAtStartup,
                     public ::testing::WithParamInterface<MeniscusCase> {};

TEST_P(LimitsFollow, RunUsesAndShowsTheLimitsThatFollowedTheCell) {
    const MeniscusModelCase& m = GetParam().model;
    const CellCase& c = GetParam().cell;
    if (m.model == MeniscusModel::CofSFf0) {
        ASSERT_NO_FATAL_FAILURE(SetRadialResolution("0.003"));
    }
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_NO_FATAL_FAILURE(Parameters(m, c.meniscus, c.bottom));
    ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    EXPECT_NEAR(FitLeftLim, c.left, 1e-5);
    EXPECT_NEAR(FitRightLim, c.right, 1e-5);
    Command(213);
    ExpectNoSolverBox();
    EXPECT_NEAR(FitLeftLim, c.left, 1e-5);
    EXPECT_NEAR(FitRightLim, c.right, 1e-5);
    EXPECT_EQ(PaintedLimits(), Limits(c.left, c.right));
    ExpectResidualsBetweenTheLimits();
    if (m.model == MeniscusModel::Discrete) {
        // The simulated species in their own cell fit to the noise (0.005).
        if (c.simulatedCell) {
            EXPECT_LT(CalculateRmsd(), 0.0075f);
        }
    } else {
        ASSERT_TRUE(ContiArrays[1]) << session.transcriptText();
        float total = 0;
        for (int k = 1; k <= nKernelComponents; ++k) {
            total += ContiArrays[1][k];
        }
        EXPECT_GT(total, 0.1f) << session.transcriptText();
    }
}

std::string CaseName(const ::testing::TestParamInfo<MeniscusCase>& info) {
    std::string name = std::string(info.param.model.name) + "_" + info.param.cell.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(ModelsAndCells, LimitsFollow, ::testing::ValuesIn(AllCases()), CaseName);

// Cells whose limits cannot follow: the box says so in Parameters, which
// opens again; a meniscus at or beyond the bottom is refused at OK, the
// dialog staying open. Cancel there leaves the parameters, the cell and the
// window as the dialog found them (here with 20 typed into the loading or
// grid field beside the cell), and Run computes in that window without the
// box.
struct ConflictCase {
    const char* name;
    const char* meniscus;
    const char* bottom;
    bool refusedAtOk = false;
};

const ConflictCase kConflicts[] = {
    {"meniscus beyond the bottom", "7.3", "", true},
    {"bottom before the meniscus", "", "5.9", true},
    {"meniscus and bottom past the end of the data", "7.3", "7.5"},
    {"bottom within 0.02 cm of the meniscus", "", "6.015"},
    {"meniscus right of the right limit", "7.1", ""},
    {"meniscus within 0.01 cm of the right limit", "6.99", ""},
};

TEST_F(MeniscusLimitsAtStartup, CancelInTheReopenedDialogKeepsWhatTheDialogFound) {
    ASSERT_NO_FATAL_FAILURE(SetRadialResolution("0.003"));
    ASSERT_NO_FATAL_FAILURE(Load());
    for (const MeniscusModelCase& m : {kModels[0], kModels[1], kModels[2], kCofM}) {
        // The model with the scans' own meniscus: the left limit follows it.
        ASSERT_NO_FATAL_FAILURE(Parameters(m, "6.0", ""));
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
        ASSERT_NEAR(FitLeftLim, 6.01f, 1e-5);
        for (const ConflictCase& c : kConflicts) {
            SCOPED_TRACE(std::string(m.name) + ", " + c.name);
            const ModelParamsRecord params = ModelParams;
            const DiscreteSpeciesRecord species = DiscreteSpecies;
            const float meniscus = Meniscus.fValue, bottom = Bottom.fValue;
            session.clearTranscript();
            ScriptParameters(m, c.meniscus, c.bottom, false, "20");
            session.cancel();
            Command(212);
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            EXPECT_EQ(Boxes(kConflictText), c.refusedAtOk ? 0 : 1) << session.transcriptText();
            EXPECT_EQ(session.shownBox("bottom (cm) must be finite, above meniscus (cm)"),
                      c.refusedAtOk)
                << session.transcriptText();
            EXPECT_EQ(bParamsDialogAccepted, 0);
            EXPECT_EQ(Meniscus.fValue, meniscus);
            EXPECT_EQ(Bottom.fValue, bottom);
            EXPECT_NEAR(FitLeftLim, 6.01f, 1e-5);
            EXPECT_NEAR(FitRightLim, kLoadedRight, 1e-5);
            for (int k = 1; k <= ModelParamsRecord::kSlots; ++k) {
                EXPECT_EQ(ModelParams.pValue[k], params.pValue[k]) << "slot " << k;
                EXPECT_EQ(ModelParams.pFloated[k], params.pFloated[k]) << "slot " << k;
            }
            for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
                EXPECT_EQ(DiscreteSpecies.pPresent[i], species.pPresent[i]) << "species " << i;
                EXPECT_EQ(DiscreteSpecies.pSpeciesConc[i], species.pSpeciesConc[i]);
                EXPECT_EQ(DiscreteSpecies.pMOrD[i], species.pMOrD[i]);
                EXPECT_EQ(DiscreteSpecies.pS[i], species.pS[i]);
            }
            runfittest::FreeRunArrays();
            session.clearTranscript();
            Command(213);
            ExpectNoSolverBox();
            EXPECT_EQ(PaintedLimits(), Limits(6.01f, kLoadedRight));
            ExpectResidualsBetweenTheLimits();
            if (m.model == MeniscusModel::Discrete) {
                // The species as simulated, not the loading typed with the
                // cell: the fit reaches the noise (0.005).
                EXPECT_LT(CalculateRmsd(), 0.0075f);
            } else {
                ASSERT_TRUE(ContiArrays[1]) << session.transcriptText();
            }
        }
    }
}

// The same slip with the mouse: the meniscus dragged past the right limit
// (dragged to 6.5 cm first), and past the bottom (dragged to 6.95 cm first),
// is refused with the box, and meniscus, bottom and limits stay.
TEST_F(MeniscusLimitsAtStartup, AMeniscusDraggedPastTheRightLimitOrTheBottomIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_NO_FATAL_FAILURE(Parameters(kModels[1], "", ""));
    struct DragCase {
        const char* name;
        float* line;  // the line dragged first
        float to;
        float meniscusTo;
    };
    const DragCase cases[] = {
        {"past the right limit", &FitRightLim, 6.5f, 6.7f},
        {"past the bottom", &Bottom.fValue, 6.95f, 7.0f},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(DragLine(*c.line, c.to));
        ASSERT_NEAR(*c.line, c.to, 0.003f);
        const float meniscus = Meniscus.fValue, bottom = Bottom.fValue;
        const float left = FitLeftLim, right = FitRightLim;
        session.clearTranscript();
        ASSERT_NO_FATAL_FAILURE(DragLine(meniscus, c.meniscusTo));
        EXPECT_EQ(Boxes(kConflictText), 1) << session.transcriptText();
        EXPECT_EQ(Meniscus.fValue, meniscus);
        EXPECT_EQ(Bottom.fValue, bottom);
        EXPECT_EQ(FitLeftLim, left);
        EXPECT_EQ(FitRightLim, right);
    }
}

// The dialog that opens again after the box takes a corrected meniscus, and
// Run then computes the distribution in the window that followed it.
TEST_F(MeniscusLimitsAtStartup, ACorrectedMeniscusInTheReopenedDialogIsTaken) {
    ASSERT_NO_FATAL_FAILURE(Load());
    Command(kModels[1].command);
    ScriptParameters(kModels[1], "7.1", "");
    ScriptParameters(kModels[1], "6.0", "");
    Command(212);
    ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    EXPECT_EQ(Boxes(kConflictText), 1) << session.transcriptText();
    EXPECT_FLOAT_EQ(Meniscus.fValue, 6.0f);
    EXPECT_NEAR(FitLeftLim, 6.01f, 1e-5);
    session.clearTranscript();
    Command(213);
    ExpectNoSolverBox();
    ASSERT_TRUE(ContiArrays[1]) << session.transcriptText();
    EXPECT_EQ(PaintedLimits(), Limits(6.01f, kLoadedRight));
}

// The meniscus line dragged right of the left limit and the bottom line left
// of the right limit: the limits follow, and Run (c(s)) computes the
// distribution in that window. A meniscus dragged past the end of the data
// is refused with the box, and everything stays as it was.
TEST_F(MeniscusLimitsAtStartup, DraggedMeniscusAndBottomLinesTakeTheLimitsAlong) {
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_NO_FATAL_FAILURE(Parameters(kModels[1], "", ""));
    ASSERT_NO_FATAL_FAILURE(DragLine(Meniscus.fValue, 6.0f));
    EXPECT_NEAR(Meniscus.fValue, 6.0f, 0.003f);
    EXPECT_NEAR(FitLeftLim, Meniscus.fValue + 0.01f, 1e-5);
    ASSERT_NO_FATAL_FAILURE(DragLine(Bottom.fValue, 6.95f));
    EXPECT_NEAR(Bottom.fValue, 6.95f, 0.003f);
    EXPECT_NEAR(FitRightLim, Bottom.fValue - 0.01f, 1e-5);
    const float meniscus = Meniscus.fValue, bottom = Bottom.fValue;
    const float left = FitLeftLim, right = FitRightLim;
    Command(213);
    ExpectNoSolverBox();
    ASSERT_TRUE(ContiArrays[1]) << session.transcriptText();
    ExpectResidualsBetweenTheLimits();
    EXPECT_EQ(PaintedLimits(), Limits(left, right));

    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(DragLine(meniscus, 6.94f));
    EXPECT_EQ(Boxes(kConflictText), 1) << session.transcriptText();
    EXPECT_EQ(Meniscus.fValue, meniscus);
    EXPECT_EQ(Bottom.fValue, bottom);
    EXPECT_EQ(FitLeftLim, left);
    EXPECT_EQ(FitRightLim, right);
}

// The meniscus placed by a double click with Ctrl and Enter right of the
// left limit takes the limit along, and Run (c(s)) computes the distribution
// in that window.
TEST_F(MeniscusLimitsAtStartup, MeniscusPlacedByTheKeyboardTakesTheLeftLimitAlong) {
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_NO_FATAL_FAILURE(Parameters(kModels[1], "", ""));
    ASSERT_TRUE(session.window().paint(window()));
    Mouse(platform::Msg::LButtonDblClk, X(6.0f), 300, platform::ModLButton | platform::ModCtrl);
    Char(13);
    EXPECT_NEAR(Meniscus.fValue, 6.0f, 0.003f);
    EXPECT_NEAR(FitLeftLim, Meniscus.fValue + 0.01f, 1e-5);
    const float left = FitLeftLim;
    Command(213);
    ExpectNoSolverBox();
    ASSERT_TRUE(ContiArrays[1]) << session.transcriptText();
    ExpectResidualsBetweenTheLimits();
    EXPECT_EQ(PaintedLimits(), Limits(left, kLoadedRight));
}

// A meniscus typed right of the left limit (6.01 cm, the scans' own is 6.0)
// and floated, its range set automatically when Parameters asks for it: the
// range is set against the window that followed the meniscus (up to 6.019
// cm), and the meniscus fit (discrete species) finds the scans' meniscus.
TEST_F(MeniscusLimitsAtStartup, MeniscusFitRangeLiesAgainstTheWindowThatFollowed) {
    ASSERT_NO_FATAL_FAILURE(Load());
    Command(kModels[0].command);
    ScriptParameters(kModels[0], "6.01", "", true);
    session.enter("0");
    Command(212);
    ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    EXPECT_NEAR(FitLeftLim, 6.02f, 1e-5);
    EXPECT_NEAR(FitControl.fMeniscusMax, 6.019f, 1e-5);
    session.clearTranscript();
    Command(215);
    ExpectNoSolverBox();
    EXPECT_NEAR(Meniscus.fValue, 6.0f, 0.002f);
    EXPECT_NEAR(FitLeftLim, 6.02f, 1e-5);
    EXPECT_LT(CalculateRmsd(), 0.0075f);
}

}  // namespace
