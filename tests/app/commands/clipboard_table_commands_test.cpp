// The Copy commands' tables: pairs of columns per scan over each scan's own
// range, one shared radius column for interference data, the residuals one
// point short, the noise tables only when fitted, the distribution in the
// form the user picks, the prior only when in use; the ok sound after a copy
// (none after the residuals) and the error sound with a box when the
// clipboard will not open.
#include <algorithm>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "numerics/sound_cues.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        rows.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "every row ends with a line feed";
    return rows;
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t end; (end = row.find('\t', start)) != std::string::npos; start = end + 1) {
        cells.push_back(row.substr(start, end - start));
    }
    cells.push_back(row.substr(start));
    return cells;
}

class ClipboardTableTest : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        LoadDirectly(NumberedScans(3, "RA1"));
        for (int s = 1; s <= 3; ++s) {
            for (int k = 1; k <= pnPoints[s]; ++k) {
                ppData[s][k] = static_cast<float>(100 * s + k);
                ppFit[s][k] = ppData[s][k] + 0.5f;
                ppResiduals[s][k] = -0.5f;
            }
        }
        // The fit and residual arrays hold a fit, as a Run leaves them.
        CurrentPlots.bFitCurvesValid = 1;
        bPlaySounds = 1;
    }
    void TearDown() override {
        FreeGridArrays();
        nKernelComponents = 0;
        n2DComponents = 0;
        bModelCsFf0 = 0;
        bPriorEnabled = 0;
        bModelVanHoldeWeischet = 0;
        LoadFixture::TearDown();
    }
    std::string Copied() const {
        const std::vector<Event> copies = session.events(Event::Kind::ClipboardText);
        return copies.empty() ? "<nothing>" : copies.back().text;
    }
    int Sounds(const char* cue) const {
        const std::vector<Event> sounds = session.events(Event::Kind::Sound);
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const Event& e) {
            return e.text.ends_with(std::string("/") + cue);
        }));
    }
    // A one-dimensional distribution over n grid points: s = k, value 10 k,
    // the second regularization's 20 k, M = 1000 k.
    static void MakeDistribution(int n) {
        bModelContinuous = 1;
        bModelContinuousInS = 1;
        AllocGridArrays(n);
        nKernelComponents = n;
        for (int k = 1; k <= n; ++k) {
            ContiArrays[0][k] = static_cast<float>(k);
            ContiArrays[1][k] = 10.0f * k;
            ContiArrays[2][k] = 20.0f * k;
            pContiGridAux[k] = 1000.0f * k;
        }
    }
    modeltest::ModelGlobalsGuard modelGuard;
};

}  // namespace

// Three scans with 61, 41 and 51 points inside their limits, taken in time
// order 2, 3, 1: 61 rows of six cells, the ended scans' pairs empty.
TEST_F(ClipboardTableTest, PairTablesGiveEveryScanTwoColumnsAndEndedScansEmptyPairs) {
    piFitFirst = {0, 1, 11, 1};
    piFitLast = {0, 61, 51, 51};
    piScanOrder = {0, 2, 3, 1};
    Command(258);
    const std::vector<std::string> rows = Rows(Copied());
    ASSERT_EQ(rows.size(), 61u);
    for (const std::string& row : rows) {
        EXPECT_EQ(Cells(row).size(), 6u) << row;
    }
    EXPECT_EQ(rows[0], "6.2\t211\t6\t301\t6\t101");
    EXPECT_EQ(rows[41], "\t\t6.82\t342\t6.82\t142") << "scan 2's 41 points have ended";
    EXPECT_EQ(rows[60], "\t\t\t\t7.2\t161");
    EXPECT_EQ(Sounds("ok.wav"), 1);
}

// The fit and residual tables read their own arrays; the residuals end one
// point early and sound nothing.
TEST_F(ClipboardTableTest, FitAndResidualTablesReadTheirArrays) {
    Command(259);
    std::vector<std::string> rows = Rows(Copied());
    const int points = piFitLast[1] - piFitFirst[1] + 1;
    ASSERT_EQ(static_cast<int>(rows.size()), points);
    EXPECT_EQ(Cells(rows[0])[1], std::to_string(100 + piFitFirst[1]) + ".5");
    EXPECT_EQ(Sounds("ok.wav"), 1);
    Command(260);
    rows = Rows(Copied());
    EXPECT_EQ(static_cast<int>(rows.size()), points - 1);
    EXPECT_EQ(Cells(rows[0])[1], "-0.5");
    EXPECT_EQ(Sounds("ok.wav"), 1) << "no sound after the residuals";
}

// Interference scans share scan 1's grid: one radius column, one column per
// scan in time order, a shorter scan's missing points as empty cells; the
// residuals cover the whole range.
TEST_F(ClipboardTableTest, InterferenceTablesShareOneRadiusColumn) {
    bAbsorbanceData = 0;
    bInterferenceData = 1;
    piFitFirst[1] = 1;
    piFitLast[1] = 61;
    piScanOrder = {0, 3, 1, 2};
    pnPoints[2] = 40;
    Command(258);
    std::vector<std::string> rows = Rows(Copied());
    ASSERT_EQ(rows.size(), 61u);
    EXPECT_EQ(rows[0], "6\t301\t101\t201");
    EXPECT_EQ(rows[39], "6.78\t340\t140\t240");
    EXPECT_EQ(rows[40], "6.8\t341\t141\t") << "scan 2 ends after 40 points";
    Command(260);
    EXPECT_EQ(Rows(Copied()).size(), 61u);
}

TEST_F(ClipboardTableTest, WithoutFittingLimitsTheTablesRunFromMeniscusToBottom) {
    Meniscus.fValue = 6.09f;
    Bottom.fValue = 7.01f;
    FitLeftLim = Meniscus.fValue;
    FitRightLim = Bottom.fValue;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    Command(258);
    const std::string withLimits = Copied();
    const float left = FitLeftLim;
    const float right = FitRightLim;
    FitLeftLim = 0;
    FitRightLim = 0;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    Command(258);
    EXPECT_EQ(Copied(), withLimits);
    EXPECT_EQ(FitLeftLim, left);
    EXPECT_EQ(FitRightLim, right);
    const std::vector<std::string> rows = Rows(withLimits);
    EXPECT_LT(rows.size(), 61u);
}

struct SilentCase {
    const char* what;
    int command;
};

// Each of these leaves the clipboard and the speakers alone.
TEST_F(ClipboardTableTest, CommandsWithNothingToCopySayWhy) {
    const SilentCase cases[] = {
        {"RI noise not fitted", 261},   {"TI noise not fitted", 262},
        {"no distribution model", 274}, {"no prior", 632},
        {"no distribution plot", 273},
    };
    bFitRINoise = 0;
    FitControl.bFitTINoise = 0;
    for (const SilentCase& c : cases) {
        session.clearTranscript();
        Command(c.command);
        // One line says why; nothing reaches the clipboard.
        EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u) << c.what;
        EXPECT_TRUE(session.events(Event::Kind::ClipboardText).empty()) << c.what;
    }
}

TEST_F(ClipboardTableTest, FittedNoiseIsCopiedInTwoColumns) {
    bFitRINoise = 1;
    pRINoise[1] = 0.25f;
    pRINoise[2] = 0.5f;
    pRINoise[3] = 0.75f;
    Command(261);
    EXPECT_EQ(Copied(), "1000\t0.25\n1100\t0.5\n1200\t0.75\n");
    FitControl.bFitTINoise = 1;
    for (int k = 1; k <= nGridPoints; ++k) {
        pTINoise[k] = 0.125f;
    }
    Command(262);
    const std::vector<std::string> rows = Rows(Copied());
    EXPECT_EQ(static_cast<int>(rows.size()), iGridFitLast - iGridFitFirst + 1);
    EXPECT_EQ(Cells(rows[0])[1], "0.125");
    EXPECT_EQ(Sounds("ok.wav"), 2);
}

struct DistributionCase {
    const char* model;
    std::uint8_t* flag;
    bool showBoth;
    std::vector<platform::Answer> answers;
    const char* question;  // the first question asked, or empty
    const char* firstRow;  // or empty when nothing is copied
};

// The distribution by model: the question each asks and the abscissa and
// value column each copies.
TEST_F(ClipboardTableTest, TheDistributionIsCopiedInTheFormTheUserPicks) {
    using platform::IdNo;
    using platform::IdYes;
    const DistributionCase cases[] = {
        {"c(s)", &bModelContinuousInS, false, {}, "", "1\t10"},
        {"c(M)", nullptr, false, {}, "", "1000\t10"},
        {"c(s), both shown, Max Ent",
         &bModelContinuousInS,
         true,
         {IdYes},
         "Max Ent distribution?",
         "1\t10"},
        {"c(s), both shown, Tikhonov",
         &bModelContinuousInS,
         true,
         {IdNo, IdYes},
         "Max Ent distribution?",
         "1\t20"},
        {"c(s), both declined",
         &bModelContinuousInS,
         true,
         {IdNo, IdNo},
         "Max Ent distribution?",
         ""},
        {"c(s,ff0), 2d", &bModelCsFf0, false, {IdYes}, "2d distributions?", "2\t3\t1.5\t4\t5\t6"},
        {"c(s,ff0), over s", &bModelCsFf0, false, {IdNo}, "2d distributions?", "1\t10"},
    };
    for (const DistributionCase& c : cases) {
        MakeDistribution(4);
        bModelContinuousInS = 0;
        bModelCsFf0 = 0;
        if (c.flag) {
            *c.flag = 1;
        }
        Alloc2DArrays(2, 1);
        n2DComponents = 2;
        p2DS[1] = 2;
        p2DMass[1] = 3;
        p2DFf0[1] = 1.5f;
        p2DD[1] = 4;
        p2DRh[1] = 5;
        p2DValues[1] = 6;
        bRegShowBoth = c.showBoth;
        session.clearTranscript();
        for (platform::Answer a : c.answers) {
            session.answer(a);
        }
        Command(274);
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        EXPECT_EQ(boxes.empty() ? "" : boxes[0].text, c.question) << c.model;
        if (*c.firstRow) {
            EXPECT_EQ(Rows(Copied())[0], c.firstRow) << c.model;
            EXPECT_EQ(Sounds("ok.wav"), 1) << c.model;
        } else {
            EXPECT_TRUE(session.events(Event::Kind::ClipboardText).empty()) << c.model;
            EXPECT_TRUE(session.events(Event::Kind::Sound).empty()) << c.model;
        }
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.model;
    }
}

TEST_F(ClipboardTableTest, ThePriorIsCopiedOnlyWhileInUse) {
    MakeDistribution(3);
    Command(632);
    EXPECT_EQ(Copied(), "<nothing>");
    bPriorEnabled = 1;
    for (int k = 1; k <= 3; ++k) {
        pMaxEntPriorX[k] = 2.0 * k;
        pMaxEntPrior[k] = 1.0 / (1 << k);
    }
    Command(632);
    EXPECT_EQ(Copied(), "2\t0.5\n4\t0.25\n6\t0.125\n");
}

// A clipboard that will not open: the error sound and a box, not the ok sound.
TEST_F(ClipboardTableTest, ARefusedClipboardIsSaidNotCheered) {
    session.refuseClipboard(true);
    Command(258);
    EXPECT_EQ(Sounds("ok.wav"), 0);
    EXPECT_EQ(Sounds("error.wav"), 1);
    EXPECT_EQ(CaptionOf("could not open the clipboard"), "ERROR");
}
