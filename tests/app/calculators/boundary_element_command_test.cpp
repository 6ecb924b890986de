// "extract s-value from BEST/BEMINE" as a user runs it: the two numbers,
// the file, the report of the extrapolation with its s-value, the plot, and
// the files it cannot use.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "data/data_set.h"
#include "plot/auxiliary_plots.h"
#include "state/solution_params.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

constexpr const char* kBoundaryElementCaption = "read BEST/BEMINE";
constexpr double kD0 = 6.0e-7;

std::string Record(int triangles, double d) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "  Number of Surface Patches  %d\n  Rg = 2.1 nm\n  DTT(EXACT) = %.7E\n",
                  triangles, d);
    return text;
}

// s by hand: M D (1 - vbar rho_water) / (R T) at 20 C, in Svedberg.
double SByHand(double m, double vbar, double d) {
    return m * d * (1 - vbar * 0.99823) / (8.31451e7 * 293.15) * 1e13;
}

class BoundaryElementCommand : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        szDataFolder = session.tempFolder();
        SolutionParams.fVbar = 0.73f;
        session.clearTranscript();
    }
    void TearDown() override {
        FreeAuxiliaryDisplay();
        szDataFolder = dataFolder_;
        ShellFixture::TearDown();
    }
    std::string OutputFile(const std::string& text) {
        const std::string path = session.tempFolder() + "/tdat.out";
        WriteFile(path, text);
        return path;
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }

  private:
    std::string dataFolder_ = szDataFolder;
};

// A made-up output of D = D0 (1 + 2/N) for five triangulations: the report
// lists them largest first, extrapolates to D0 within 1e-5 and gives the
// s-value of 100000 Da at vbar 0.73 (6.678 S); the plot shows the points
// and the line from D0 at 1/N = 0.
TEST_F(BoundaryElementCommand, ReportsTheExtrapolatedDAndItsSValueAndPlotsThem) {
    std::string text = "BEMINE results\n";
    for (const int n : {500, 4000, 1000, 8000, 2000}) {
        text += Record(n, kD0 * (1 + 2.0 / n));
    }
    const std::string path = OutputFile(text);
    session.enterShown().enterShown().choose({path}).answer(IdYes, "show extrapolation plot?");
    Command(885);

    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "molar mass (Da)");
    EXPECT_EQ(prompts[0].caption, kBoundaryElementCaption);
    EXPECT_EQ(prompts[0].initial, "100000.000000");
    EXPECT_EQ(prompts[1].text, "partial-specific volume (ml/g)");
    EXPECT_EQ(prompts[1].initial, "0.730000");
    const auto dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "select filename of BEMINE output");

    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, kBoundaryElementCaption);
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNo);
    const std::string& report = boxes[0].text;
    const std::string head =
        "reading " + path +
        "\nfound 5 D-values:\n8000 triangles - D = 6.001500e-07\n4000 "
        "triangles - D = 6.003000e-07\n2000 triangles - D = 6.006000e-07\n1000 "
        "triangles - D = 6.012000e-07\n500 triangles - D = 6.024000e-07\n";
    EXPECT_EQ(report.substr(0, head.size()), head);
    double d0 = 0;
    const std::size_t at = report.find("to 1/N = 0 gives D = ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(report.c_str() + at, "to 1/N = 0 gives D = %lf", &d0), 1);
    EXPECT_NEAR(d0, kD0, 1e-5 * kD0);
    double s = 0;
    const std::size_t sAt = report.find("this results in an s-value of ");
    ASSERT_NE(sAt, std::string::npos);
    ASSERT_EQ(std::sscanf(report.c_str() + sAt, "this results in an s-value of %lf", &s), 1);
    EXPECT_NEAR(s, SByHand(1e5, 0.73, kD0), 1e-5 * s);
    EXPECT_NE(report.find("\nunder standard conditions, with Mw = 100000.000000 Da and vbar = "
                          "0.730000 ml/g, this results in an s-value of "),
              std::string::npos);
    const std::string end = " S\n\n show extrapolation plot?";
    EXPECT_EQ(report.substr(report.size() - end.size()), end);

    ASSERT_TRUE(pAuxiliaryPlot);
    ASSERT_EQ(pAuxiliaryPlot->nCurves, 2);
    EXPECT_EQ(pAuxiliaryCurve->Count(), 5u);
    EXPECT_FLOAT_EQ(pAuxiliaryCurve->X()->At(0), 1.0f / 8000);
    EXPECT_NEAR(pAuxiliaryCurve->Y()->At(0), 1e7 * kD0 * (1 + 2.0 / 8000), 1e-5);
}

// One record is its own limit and named with the first sentence; a coarse
// model far off the line of four finer ones is left out and the sentence
// names the four largest; No keeps the display as it was.
TEST_F(BoundaryElementCommand, NamesHowManyModelsTheExtrapolationUsed) {
    struct Case {
        const char* name;
        std::string text;
        const char* sentence;
    };
    const Case cases[] = {
        {"one record", Record(2000, 6.006e-7),
         "\nextrapolation to 1/N = 0 gives D = 6.006000e-07 cm^2/sec\n"},
        {"a coarse model off the line",
         Record(8000, kD0 * (1 + 2.0 / 8000) + 2e-11) +
             Record(4000, kD0 * (1 + 2.0 / 4000) - 4e-11) +
             Record(2000, kD0 * (1 + 2.0 / 2000) + 2e-11) + Record(1000, kD0 * (1 + 2.0 / 1000)) +
             Record(250, 1.01 * kD0 * (1 + 2.0 / 250)),
         "\nextrapolation of 4 largest models to 1/N = 0 gives D = 5.999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        session.enterShown().enterShown().choose({OutputFile(c.text)}).answer(IdNo, "plot?");
        Command(885);
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.sentence), std::string::npos) << boxes[0].text;
        EXPECT_FALSE(pAuxiliaryPlot);
    }
}

// A record whose D is no number (nan, junk) or whose triangle count is
// none cannot be extrapolated: the extrapolation runs on the rest, and a box
// before the report names each record left out as the file writes it.
TEST_F(BoundaryElementCommand, SaysWhichRecordsItLeftOut) {
    const std::string text = Record(8000, kD0 * (1 + 2.0 / 8000)) +
                             "  Number of Surface Patches  4000\n  DTT(EXACT) = nan\n" +
                             Record(2000, kD0 * (1 + 2.0 / 2000)) +
                             "  Number of Surface Patches  x1\n  DTT(EXACT) = 6.0E-07\n" +
                             "  Number of Surface Patches  1000\n  DTT(EXACT) = 6.0\x01"
                             "E-07\n";
    const std::string path = OutputFile(text);
    session.enterShown().enterShown().choose({path}).answer(IdNo, "plot?");
    Command(885);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "records of " + path +
                  " that cannot be used\nleft out of the extrapolation:\n"
                  "record 2 (triangles 4000, D nan): no triangle count from 1 to 1e9 or no D "
                  "between 0 and 1 cm^2/s\n"
                  "record 4 (triangles x1, D 6.0E-07): no triangle count from 1 to 1e9 or no D "
                  "between 0 and 1 cm^2/s\n"
                  "record 5 (triangles 1000, D 6.0?E-07): no triangle count from 1 to 1e9 or no D "
                  "between 0 and 1 cm^2/s");
    EXPECT_EQ(boxes[0].caption, kBoundaryElementCaption);
    EXPECT_EQ(boxes[1].text.substr(0, boxes[1].text.find(":\n") + 2),
              "reading " + path + "\nfound 2 D-values:\n");
}

// What ends the command early: a number cancelled or not above 0 asks
// nothing more; a cancelled file dialog ends it without a word; a missing,
// empty or record-less file each end in the error box that names the file.
TEST_F(BoundaryElementCommand, EndsEarlyOnWhatItCannotUse) {
    const std::string missing = session.tempFolder() + "/no-such-output";
    const std::string empty = OutputFile("");
    struct Case {
        const char* name;
        std::function<void()> script;
        std::string error;  // empty: no box at all
        bool fileDialogShown = false;
    };
    const std::vector<Case> cases = {
        {"molar mass cancelled", [&] { session.cancel(); }, ""},
        {"molar mass 0, then cancelled", [&] { session.enter("0").cancel(); },
         "the molar mass must be finite, at least 1 and at most 1e+13"},
        {"vbar negative, then cancelled", [&] { session.enterShown().enter("-0.7").cancel(); },
         "the partial specific volume must be finite, at least 0.04 and at most 3"},
        {"file dialog cancelled", [&] { session.enterShown().enterShown().cancel(); }, "", true},
        {"file missing", [&] { session.enterShown().enterShown().choose({missing}); },
         "\n\aAttention: could not open " + missing},
        {"file empty", [&] { session.enterShown().enterShown().choose({empty}); },
         "\n\aAttention: could not read " + empty + " into memory: it is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        c.script();
        Command(885);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        const auto boxes = Boxes();
        if (c.error.empty()) {
            EXPECT_TRUE(boxes.empty()) << session.transcriptText();
            EXPECT_EQ(session.events(Event::Kind::OpenDialog).empty(), !c.fileDialogShown);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.error);
            // A value no sample has is refused at its prompt, which asks again.
            const bool refusedEntry = c.error.rfind("the ", 0) == 0;
            EXPECT_EQ(boxes[0].caption, refusedEntry ? "Input Error" : "Error");
            if (refusedEntry) {
                EXPECT_TRUE(session.events(Event::Kind::OpenDialog).empty());
            }
        }
        EXPECT_FALSE(pAuxiliaryPlot);
    }
    session.clearTranscript();
    const std::string none = OutputFile("BEMINE stopped: no surface\n");
    session.enterShown().enterShown().choose({none});
    Command(885);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "\n\ano diffusion data found in " + none);
}

}  // namespace
