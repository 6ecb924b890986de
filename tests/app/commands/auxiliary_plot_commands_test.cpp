// The Display menu's one-shot plots and residual views: the temperature and
// rotor-speed plots with their symbol sizes and lines, the temperature check
// after a load, the residual histogram's switch and one-shot plot, the
// residual bitmap's full scale, colouring and copy, and Data Mark Size.
#include <cstdio>

#include "app/hooks/load_command_hooks.h"
#include "data/speed_steps.h"
#include "plot/auxiliary_plots.h"
#include "plot/residual_bitmap.h"
#include "tests/app/window_paint_fixture.h"
#include "tests/support/absorbance_scan_header.h"
#include "tests/support/ramp_scan.h"

namespace {

using namespace window_paint_test;
using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// Drives the display commands on small sets of written scans and checks the plot objects, display
// flags, menu marks, sounds and boxes that result. LoadScans writes ramp files and loads them
// through the normal load path; the tests then dispatch a command id and inspect pAuxiliaryPlot or
// the main data plot. ExpectShownUntilAKeyPress follows a one-shot plot through two paints, a key
// and a third paint. Answers to prompts are queued in the session before the command that asks for
// them. The display settings are globals, so TearDown puts them back.
class AuxiliaryPlotTest : public WindowPaintTest {
  protected:
    // Sound is switched on because several tests count the cues recorded in the transcript.
    void SetUp() override {
        WindowPaintTest::SetUp();
        bPlaySounds = 1;
        CountSoundVariants();
    }
    // The one-shot plot is freed and the marks, lines and bitmap settings are reset before the
    // base class tears down, so no test inherits another's display.
    void TearDown() override {
        FreeAuxiliaryDisplay();
        nCurrentSymbolSize = 2;
        bDataLinesMode = 0;
        BitmapFullScale = 0.05f;
        bBitmapBlackWhite = bBitmapContinuousShading = bBitmapHighlightExtremes = 1;
        WindowPaintTest::TearDown();
    }
    void Command(int id) { window->DispatchCommand(id); }
    // Writes and loads scans of 21 points ten minutes apart with these
    // temperatures and rotor speeds.
    void LoadScans(const std::vector<float>& temperatures, const std::vector<float>& rpms = {}) {
        std::vector<std::string> names;
        for (std::size_t s = 0; s < temperatures.size(); ++s) {
            // Scan s is timed 600 x (s + 1) seconds, so the third scan stands at 1800; the check
            // of the plot's x values depends on this.
            ScanHeader header = AbsorbanceScanHeader(600.0 * static_cast<double>(s + 1), 1);
            header.fTemperature = temperatures[s];
            // Without speeds the header keeps its own. When speeds are given there must be one for
            // each temperature, as they are read by the same index.
            if (!rpms.empty()) {
                header.fRpm = rpms[s];
            }
            char name[32];
            // The number is padded to three digits, so the names sort in time order: t002.ra1
            // comes before t010.ra1.
            std::snprintf(name, sizeof name, "t%03zu.ra1", s + 1);
            ASSERT_TRUE(WriteRampScan(folder + name, header));
            names.emplace_back(name);
        }
        LoadAllData(window.get(), FileSelection{folder, names, {}});
        ASSERT_EQ(nScans, static_cast<int>(temperatures.size()));
    }
    int Sounds(const char* cue) const {
        const std::vector<Event> sounds = session.events(Event::Kind::Sound);
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const Event& e) {
            // The slash in front makes the cue match a whole file name, whatever folder the sound
            // is played from.
            return e.text.ends_with(std::string("/") + cue);
        }));
    }
    // Paints twice, presses a key and paints again: whether both first paints
    // showed the auxiliary plot, and the key brought the data display back.
    void ExpectShownUntilAKeyPress() {
        ASSERT_TRUE(pAuxiliaryPlot);
        ASSERT_TRUE(Paint());
        EXPECT_TRUE(bAuxiliaryPlotShown);
        ASSERT_TRUE(Paint());
        EXPECT_TRUE(bAuxiliaryPlotShown) << "a forced repaint shows it again";
        ASSERT_TRUE(pAuxiliaryPlot);
        platform::Message key;
        key.kind = platform::Msg::Char;
        key.code = 'x';
        session.post(key);
        // Dispatching the key already frees the plot, while bAuxiliaryPlotShown is checked only
        // after the following paint has drawn the data display.
        session.dispatchPending(*window);
        EXPECT_FALSE(pAuxiliaryPlot) << "freed when the key dismissed it";
        ASSERT_TRUE(Paint());
        EXPECT_FALSE(bAuxiliaryPlotShown);
    }
};

struct TemperatureCase {
    std::vector<float> temperatures;
    bool passes;
};

TEST_F(AuxiliaryPlotTest, TemperaturesMoreThanADegreeOffTheFirstAreSaidAndPlottedOnce) {
    // The limit is measured from the first scan: 20.9 and 19.1 are 1.8 apart but each 0.9 from
    // 20.0, so they pass, while 21.1 is 1.1 off and fails. In the last row the final scan is back
    // at 20.0, so a deviation in the middle is enough.
    const TemperatureCase cases[] = {
        {{20.0f, 20.9f, 19.1f}, true},
        {{20.0f, 20.9f, 21.1f}, false},
        {{20.0f, 18.9f, 20.0f}, false},
    };
    for (const TemperatureCase& c : cases) {
        session.clearTranscript();
        LoadScans(c.temperatures);
        EXPECT_EQ(session.shownBox("temperature fluctuations exceed 1.0 degrees"), !c.passes);
        if (c.passes) {
            EXPECT_FALSE(pAuxiliaryPlot);
            EXPECT_TRUE(window->CheckTemperatureFluctuations(1.0f));
            continue;
        }
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "ERROR");
        EXPECT_EQ(boxes[0].icon, platform::Icon::Stop);
        EXPECT_EQ(Sounds("error.wav"), 1);
        EXPECT_EQ(pAuxiliaryPlot->nSymbolSize, 10);
        EXPECT_EQ(pAuxiliaryPlot->bConnectPoints, 1);
        ExpectShownUntilAKeyPress();
        // The two limits must not both pass: the scans are 1.1 degrees off, which is within 2.5
        // but beyond 0.5.
        EXPECT_FALSE(window->CheckTemperatureFluctuations(2.5f) &&
                     window->CheckTemperatureFluctuations(0.5f));
    }
}

TEST_F(AuxiliaryPlotTest, ManyScansAreDrawnWithSmallerSymbols) {
    // The two rows sit on either side of the change in size: 99 scans still get symbols of 10, 100
    // scans get 5.
    const struct { int scans, symbolSize; } cases[] = {{99, 10}, {100, 5}};
    for (const auto& c : cases) {
        LoadScans(std::vector<float>(static_cast<std::size_t>(c.scans), 20.0f));
        Command(537);
        ASSERT_TRUE(pAuxiliaryPlot);
        EXPECT_EQ(pAuxiliaryPlot->nSymbolSize, c.symbolSize) << c.scans;
        ASSERT_EQ(pAuxiliaryCurve->Count(), static_cast<unsigned>(c.scans));
        // Display position i is the scan at entry i of the time order.
        EXPECT_FLOAT_EQ(pAuxiliaryCurve->X()->At(c.scans - 1), 600.0f * c.scans);
        // Freed so that the next pass can find a plot only if its own command made one.
        FreeAuxiliaryDisplay();
    }
}

// The rotor speeds are joined by lines only while no rotor-speed profile is
// drawn over them.
TEST_F(AuxiliaryPlotTest, RotorSpeedsAreJoinedOnlyWithoutAProfile) {
    LoadScans({20, 20, 20}, {20000, 30000, 40000});
    // Any profile left by the load is removed first, so the first plot is made with none. The
    // pointer is set to null because the plot's line setting depends on whether a profile exists.
    delete pSpeedProfile;
    pSpeedProfile = nullptr;
    Command(946);
    ASSERT_TRUE(pAuxiliaryPlot);
    EXPECT_EQ(pAuxiliaryPlot->bConnectPoints, 1);
    EXPECT_EQ(bRpmOverlay, 1);
    EXPECT_FLOAT_EQ(pAuxiliaryCurve->Y()->At(1), 30000.0f);
    ASSERT_TRUE(CreateSpeedstepsFromScans(280.0f, 100.0f));
    ASSERT_TRUE(pSpeedProfile);
    // As the multi-speed load shows it.
    ASSERT_TRUE(LoadCommandHooks.showRotorSpeedPlot);
    // Called through the hook instead of the menu, now that a profile exists; the new plot must
    // therefore drop the connecting lines.
    LoadCommandHooks.showRotorSpeedPlot(window.get());
    EXPECT_EQ(pAuxiliaryPlot->bConnectPoints, 0);
    ExpectShownUntilAKeyPress();
    EXPECT_EQ(bRpmOverlay, 0);
    delete pSpeedProfile;
    pSpeedProfile = nullptr;
}

TEST_F(AuxiliaryPlotTest, WithoutScansTheCourseAndHistogramPlotsDoNothing) {
    for (int id : {537, 946, 943}) {
        // The histogram command asks its question even with no scans loaded. The check for pending
        // answers after the loop proves that this one was used up.
        if (id == 943) {
            session.answer(IdNo, "switch default histogram display on?");
        }
        Command(id);
        EXPECT_FALSE(pAuxiliaryPlot) << id;
    }
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST_F(AuxiliaryPlotTest, TheHistogramSwitchTogglesOnYesAndNoShowsItOnce) {
    LoadScans({20, 20, 20});
    // The question names the state it would switch to, so its wording changes with the flag: "on?"
    // while the display is off, "off?" while it is on. No leaves the flag alone and shows the plot
    // once.
    session.answer(IdYes, "switch default histogram display on?");
    Command(943);
    EXPECT_EQ(bShowResidualsHistogram, 1);
    EXPECT_TRUE(shown().isChecked(943));
    session.answer(IdNo, "switch default histogram display off?");
    Command(943);
    EXPECT_EQ(bShowResidualsHistogram, 1);
    ASSERT_TRUE(pAuxiliaryPlot);
    ASSERT_EQ(pAuxiliaryPlot->nCurves, 2);
    EXPECT_EQ(pAuxiliaryPlot->GetCurveStyle(0), 21);
    EXPECT_EQ(pAuxiliaryPlot->GetCurveColor(0), platform::rgb(100, 100, 100));
    EXPECT_EQ(pAuxiliaryPlot->GetCurveStyle(1), 12);
    EXPECT_EQ(pAuxiliaryPlot->GetCurveColor(1), platform::rgb(255, 0, 0));
    ExpectShownUntilAKeyPress();
    session.answer(IdYes, "switch default histogram display off?");
    Command(943);
    EXPECT_EQ(bShowResidualsHistogram, 0);
    EXPECT_FALSE(shown().isChecked(943));
}

struct FullScaleCase {
    const char* what;
    bool cancel;
    std::uint8_t fluorescence;
    float fullScale;
    const char* refused = nullptr;  // typed first, refused and asked again
};

TEST_F(AuxiliaryPlotTest, TheBitmapTakesItsFullScaleOrTheDefaultOnCancel) {
    LoadScans({20, 20, 20});
    const FullScaleCase cases[] = {
        {"typed", false, 0, 0.2f},
        {"cancelled", true, 0, 0.05f},
        {"cancelled, fluorescence", true, 1, 5.0f},
        {"negative, then typed", false, 0, 0.2f, "-1"},
        {"1e30, then typed", false, 0, 0.2f, "1e30"},
    };
    for (const FullScaleCase& c : cases) {
        // No row expects 1.0, so a match shows that the command wrote the value.
        BitmapFullScale = 1.0f;
        // The default used on Cancel depends on the data: 0.05 ordinarily, 5.0 for fluorescence.
        bFluorescenceData = c.fluorescence;
        session.clearTranscript();
        // Answers are used in order, so the refused entry is queued ahead of the one that answers
        // the repeated prompt.
        if (c.refused) {
            session.enter(c.refused);
        }
        c.cancel ? session.cancel() : session.enter("0.2");
        Command(504);
        EXPECT_EQ(c.refused != nullptr,
                  session.shownBox("the full scale must be finite, at least 0 and at most 1e+07"))
            << c.what;
        EXPECT_FLOAT_EQ(BitmapFullScale, c.fullScale) << c.what;
        EXPECT_EQ(bShowResidualsBitmap, 1) << c.what;
        EXPECT_TRUE(shown().isChecked(504)) << c.what;
        // The second use switches the bitmap off with no answer queued, as only switching on asks
        // for a scale. It also leaves the next pass starting from off.
        Command(504);
        EXPECT_EQ(bShowResidualsBitmap, 0) << c.what;
        EXPECT_FALSE(shown().isChecked(504)) << c.what;
    }
    bFluorescenceData = 0;
    // The transcript is cleared in each pass, so these prompts come from the last row.
    const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts[0].caption, "BITMAP BRIGHTNESS SCALE");
    EXPECT_EQ(prompts[0].text, "bitmap brightness full scale (0 for autoscale)");
}

TEST_F(AuxiliaryPlotTest, BitmapColouringSwitchesAndTheCopySaysARefusal) {
    LoadScans({20, 20, 20});
    // The flag starts at 1, so the first use turns black and white off without a question. Only
    // turning it on again asks about the highlight.
    Command(505);
    EXPECT_EQ(bBitmapBlackWhite, 0);
    EXPECT_FALSE(shown().isChecked(505));
    session.answer(IdNo, "with red/magenta highlight of extremes?");
    Command(505);
    EXPECT_EQ(bBitmapBlackWhite, 1);
    EXPECT_EQ(bBitmapHighlightExtremes, 0);
    EXPECT_EQ(session.events(Event::Kind::Box).back().caption, "SET PREFERENCE");
    Command(506);
    EXPECT_EQ(bBitmapContinuousShading, 0);
    EXPECT_FALSE(shown().isChecked(506));

    session.clearTranscript();
    Command(507);
    const std::vector<Event> copies = session.events(Event::Kind::ClipboardBitmap);
    ASSERT_EQ(copies.size(), 1u);
    // The copied bitmap is three rows high, matching the three scans loaded.
    EXPECT_EQ(copies[0].bitmap.height, 3);
    EXPECT_EQ(Sounds("ok.wav"), 1);
    session.refuseClipboard(true);
    Command(507);
    EXPECT_TRUE(session.shownBox("could not open the clipboard"));
    EXPECT_EQ(Sounds("error.wav"), 1);
    // Still 1 from the first copy, so the refused one did not also report success.
    EXPECT_EQ(Sounds("ok.wav"), 1);
}

struct MarkSizeCase {
    const char* entry;
    int symbolSize;
    int dataStyle;
    bool refused;  // refused naming the range, then Cancel at the prompt asked again
};

TEST_F(AuxiliaryPlotTest, DataMarkSizeSetsSymbolsOrLinesAndRefusesTheRest) {
    LoadScans({20, 20, 20});
    // Borrowed from CurrentPlots and used only until the next load; the checks after that load
    // fetch the pointer anew.
    CWINPlot* plot = CurrentPlots.pDataPlot.get();
    // The rows depend on their order, as each starts from the state the last one left. "-1"
    // changes only the style and keeps the size, first 2 and later 7; a refused entry such as "-2"
    // keeps both; "7.9" is cut to 7.
    const MarkSizeCase cases[] = {
        {"-1", 2, -1, false}, {"5", 5, 6, false},   {"-2", 5, 6, true},   {"7.9", 7, 6, false},
        {"1e30", 7, 6, true}, {"1e10", 7, 6, true}, {"-1", 7, -1, false}, {"0", 0, 6, false},
    };
    for (const MarkSizeCase& c : cases) {
        session.clearTranscript();
        session.enter(c.entry);
        if (c.refused) {
            // A refused entry brings the prompt up again, and this Cancel answers it.
            session.cancel();
        }
        Command(211);
        const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
        ASSERT_EQ(prompts.size(), c.refused ? 2u : 1u) << c.entry;
        EXPECT_EQ(prompts[0].text, "enter data mark size (-1 for lines):");
        EXPECT_EQ(prompts[0].owner, platform::Owner::MainWindow);
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        if (c.refused) {
            ASSERT_EQ(boxes.size(), 1u) << c.entry;
            EXPECT_EQ(boxes[0].text,
                      "the data mark size must be finite, at least -1 and at most 1000");
        } else {
            EXPECT_TRUE(boxes.empty()) << c.entry;
        }
        EXPECT_EQ(plot->nSymbolSize, c.symbolSize) << c.entry;
        for (int k = 0; k < nScans; ++k) {
            EXPECT_EQ(plot->GetCurveStyle(k), c.dataStyle) << c.entry << " curve " << k;
        }
    }
    // The next load keeps the size and the lines.
    session.enter("-1");
    Command(211);
    LoadScans({20, 20});
    // The size is 0 from the last row of the table, because the "-1" entered since then changed
    // only the style.
    EXPECT_EQ(CurrentPlots.pDataPlot->nSymbolSize, 0);
    EXPECT_EQ(CurrentPlots.pDataPlot->GetCurveStyle(0), -1);
}

}  // namespace
