// The scan-point read-out and menu: a press on a scan point writes its radius
// and signal and opens the menu that names the scan's file; its second level
// deletes the point from the file; the menu deletes the whole scan from the
// set; the label names the scan under the pointer.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "state/preference_settings.h"
#include "tests/app/plot_mouse_fixture.h"

namespace plot_mouse_test {
namespace {

using platform::headless::Event;

class ScanPointTest : public PlotMouseTest {
  protected:
    // Window pixel of point k of scan s (logical units are pixels here).
    platform::Point PointOf(int s, int k) {
        const CWINPlot& plot = *CurrentPlots.pDataPlot;
        return {plot.PixelX(ppRadius[s][k]), plot.PixelY(ppData[s][k])};
    }
    void PressPoint(int s, int k) {
        const platform::Point p = PointOf(s, k);
        Press(p.x, p.y);
    }
    bool Wrote(const std::string& text, int y) {
        for (const std::string& line : window_paint_test::Describe(shown().directDrawing())) {
            if (line == "text 10," + std::to_string(y) + " " + text) {
                return true;
            }
        }
        return false;
    }
    // Opens the menu on point 60 of scan 3 (6.59 cm, inside its boundary,
    // where no other scan has a point) and its second level.
    void OpenSecondLevel() {
        PressPoint(3, 60);
        ASSERT_TRUE(pScanEditButton);
        PressButton(*pScanEditButton);
        ASSERT_TRUE(pDeletePointButton && pNotepadButton);
        EXPECT_EQ(pDeletePointButton->szText, "delete point?");
        EXPECT_EQ(pNotepadButton->szText, "-> notepad?");
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static int PointsInFile(const std::string& path) {
        ScanHeader header;
        int n = 0;
        float *r = nullptr, *a = nullptr;
        if (!ReadScanFile(path.c_str(), &header, &n, &r, &a, nullptr, nullptr, 0.0f)) {
            return -1;
        }
        free_vector(r, 1, n);
        free_vector(a, 1, n);
        return n;
    }
};

TEST_F(ScanPointTest, APressOnAPointReadsItOutAndOpensTheMenuOfItsFile) {
    // The scan stored third is shown first: the menu names it by its file.
    piScanOrder[1] = 3;
    piScanOrder[3] = 1;
    shown().clearDirectDrawing();
    PressPoint(3, 60);
    EXPECT_EQ(szReadoutLine1, "r = 6.5900    ");
    char signal[32];
    std::snprintf(signal, sizeof signal, "a = %1.4f    ", ppData[3][60]);
    EXPECT_EQ(szReadoutLine2, signal);
    EXPECT_TRUE(Wrote(szReadoutLine1, 50));
    EXPECT_TRUE(Wrote(szReadoutLine2, 70));
    ASSERT_TRUE(pScanEditButton && pScanDeleteButton && pScanMenuCancelButton);
    EXPECT_EQ(pScanEditButton->szText, "edit scan3.ra1?");
    EXPECT_EQ(pScanDeleteButton->szText, "delete scan3.ra1?");
    EXPECT_EQ(pScanMenuCancelButton->szText, "cancel");
    EXPECT_EQ(iMenuScan, 1);
    EXPECT_EQ(iMenuPoint, 60);
    EXPECT_FALSE(bLineDragActive);

    // A press on nothing writes blanks over the read-out and closes the menu.
    shown().clearDirectDrawing();
    Press(700, 460);
    EXPECT_EQ(szReadoutLine1, std::string(14, ' '));
    EXPECT_EQ(szReadoutLine2, std::string(14, ' '));
    EXPECT_TRUE(Wrote(std::string(14, ' '), 50));
    EXPECT_FALSE(pScanEditButton);
    EXPECT_EQ(iMenuScan, 0);

    // The cancel button closes it too.
    PressPoint(3, 60);
    PressButton(*pScanMenuCancelButton);
    EXPECT_FALSE(pScanMenuCancelButton || pScanEditButton || pScanDeleteButton);
}

TEST_F(ScanPointTest, TheMenuStandsRightOfAClickUpToLogicalX1199) {
    window->ShowScanPointMenu(1199, 300, 1);
    EXPECT_TRUE(bMenuOnRight);
    EXPECT_EQ(pScanEditButton->iLeft, 1209);
    window->CloseScanPointMenu();
    window->ShowScanPointMenu(1200, 300, 1);
    EXPECT_FALSE(bMenuOnRight);
    EXPECT_EQ(pScanEditButton->iRight, 1190);
    window->CloseScanPointMenu();
}

TEST_F(ScanPointTest, TheLabelNamesTheScanUnderThePointerWhileTheReadoutIsOn) {
    const platform::Point p = PointOf(3, 60);
    Move(p.x, p.y);
    ASSERT_TRUE(pScanNameLabel);
    EXPECT_EQ(pScanNameLabel->szText, "scan3.ra1");
    EXPECT_EQ(iLabelScan, 3);
    // The same scan again changes nothing; off the points it goes.
    CScreenButton* label = pScanNameLabel.get();
    Move(p.x + 1, p.y);
    EXPECT_EQ(pScanNameLabel.get(), label);
    Move(700, 460);
    EXPECT_FALSE(pScanNameLabel);
    Command(210);
    EXPECT_FALSE(bMouseReadout);
    Move(p.x, p.y);
    EXPECT_FALSE(pScanNameLabel);
    Command(210);
    Move(p.x, p.y);
    EXPECT_TRUE(pScanNameLabel);
}

TEST_F(ScanPointTest, DeletingAScanReloadsTheSetWithoutItAndKeepsItsFile) {
    PressPoint(3, 60);
    ASSERT_TRUE(pScanDeleteButton);
    PressButton(*pScanDeleteButton);
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(ppFileNames[1], "scan1.ra1");
    EXPECT_EQ(ppFileNames[2], "scan2.ra1");
    EXPECT_TRUE(std::filesystem::exists(folder + "scan3.ra1"));
    EXPECT_FALSE(pScanDeleteButton);
    EXPECT_TRUE(bDataChanged);
}

// The label that named the deleted scan goes with it, so that no other scan
// is shown under that name, and the rebuilt plots keep their axis titles.
TEST_F(ScanPointTest, ADeletedScansNameLabelGoesWithIt) {
    const platform::Point p = PointOf(3, 60);
    Move(p.x, p.y);
    ASSERT_TRUE(pScanNameLabel);
    ASSERT_EQ(pScanNameLabel->szText, "scan3.ra1");
    PressPoint(3, 60);
    ASSERT_TRUE(pScanDeleteButton);
    PressButton(*pScanDeleteButton);
    ASSERT_EQ(nScans, 2);
    EXPECT_FALSE(pScanNameLabel);
    EXPECT_EQ(iLabelScan, 0);
    ASSERT_TRUE(CurrentPlots.pDataPlot && CurrentPlots.pResidualPlot);
    EXPECT_EQ(CurrentPlots.pDataPlot->szYLabel, "absorbance [OD]");
    EXPECT_EQ(CurrentPlots.pResidualPlot->szYLabel, "residuals [OD]");
}

TEST_F(ScanPointTest, DeletingAPointAsksAndWritesTheShortenedScan) {
    // Pre-averaged data: No to the first question leaves everything.
    fRadialResolution = 0.002f;
    OpenSecondLevel();
    session.answer(platform::IdNo, "data are pre-averaged - continue anyway?");
    PressButton(*pDeletePointButton);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FALSE(session.shownBox("overwrite original scan?"));
    EXPECT_EQ(PointsInFile(folder + "scan3.ra1"), 121);
    EXPECT_FALSE(pDeletePointButton || pScanEditButton);

    // Not pre-averaged: No to overwriting writes a "_mod" file the set takes.
    fRadialResolution = 0.001f;
    session.clearTranscript();
    OpenSecondLevel();
    session.answer(platform::IdNo, "overwrite original scan?");
    PressButton(*pDeletePointButton);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FALSE(session.shownBox("data are pre-averaged"));
    EXPECT_EQ(PointsInFile(folder + "scan3.ra1"), 121);
    EXPECT_EQ(PointsInFile(folder + "scan3_mod.ra1"), 120);
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(ppFileNames[3], "scan3_mod.ra1");
    EXPECT_EQ(pnPoints[3], 120);
    EXPECT_FALSE(bLoadingData);

    // Yes overwrites the file the scan came from.
    OpenSecondLevel();
    session.answer(platform::IdYes, "overwrite original scan?");
    PressButton(*pDeletePointButton);
    EXPECT_EQ(PointsInFile(folder + "scan3_mod.ra1"), 119);
    EXPECT_EQ(pnPoints[3], 119);
}

TEST_F(ScanPointTest, TheNotepadButtonOpensTheScansFileAndOffersAReload) {
    // The scan stored third is shown first; the file opened is its own.
    piScanOrder[1] = 3;
    piScanOrder[3] = 1;
    const std::string before = ReadFile(folder + "scan3.ra1");
    PressPoint(3, 60);
    ASSERT_TRUE(pScanEditButton);
    PressButton(*pScanEditButton);
    ASSERT_TRUE(pNotepadButton);
    session.clearTranscript();
    session.answer(platform::IdYes, "reload scans for changes to take effect?");
    PressButton(*pNotepadButton);
    const auto opened = session.events(Event::Kind::OpenTextFile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opened[0].text).filename(), "scan3.ra1");
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FALSE(pNotepadButton || pDeletePointButton || pScanEditButton);
    // Reloaded with nothing lost; the file untouched.
    EXPECT_EQ(nScans, 3);
    EXPECT_EQ(ReadFile(folder + "scan3.ra1"), before);
    EXPECT_FALSE(bLoadingData);
}

TEST_F(ScanPointTest, APointIsNotDeletedWhenItsScanWouldKeepFewerThanTwo) {
    const std::string before = ReadFile(folder + "scan1.ra1");
    const int points = pnPoints[1];
    pnPoints[1] = 2;
    window->DeleteScanPoint(1, 1);
    pnPoints[1] = points;
    EXPECT_TRUE(session.shownBox("a scan needs at least two points - the point is not deleted"));
    EXPECT_EQ(ReadFile(folder + "scan1.ra1"), before);
    EXPECT_EQ(nScans, 3);
}

}  // namespace
}  // namespace plot_mouse_test

namespace plot_mouse_test {
namespace {

TEST_F(PlotMouseTest, TheNoiseButtonsStandAboveTheDataPlotAndAPressGoesOn) {
    ASSERT_TRUE(LoadHooks.showNoiseButtons);
    LoadHooks.showNoiseButtons(window.get(), true);
    ASSERT_TRUE(pRemoveNoiseButton && pRestoreNoiseButton);
    // 18 pixels high, 108 logical units wide, ending 10 units left of the
    // plot's right edge (975 * 1.4).
    EXPECT_EQ(pRemoveNoiseButton->iTop, 13);
    EXPECT_EQ(pRemoveNoiseButton->iBottom, 30);
    EXPECT_EQ(pRemoveNoiseButton->iLeft, 1247);
    EXPECT_EQ(pRemoveNoiseButton->iRight, 1355);
    EXPECT_EQ(pRestoreNoiseButton->iTop, 31);
    EXPECT_EQ(pRestoreNoiseButton->iBottom, 48);
    EXPECT_EQ(pRemoveNoiseButton->szText, "remove TI and RI");
    EXPECT_EQ(pRestoreNoiseButton->szText, "restore TI noise");
    // A second call keeps the buttons; the paint shows them.
    CScreenButton* remove = pRemoveNoiseButton.get();
    LoadHooks.showNoiseButtons(window.get(), true);
    EXPECT_EQ(pRemoveNoiseButton.get(), remove);
    ASSERT_TRUE(Paint());
    bool shownText = false;
    for (const std::string& line : Painted()) {
        shownText |= line.find("remove TI and RI") != std::string::npos;
    }
    EXPECT_TRUE(shownText);

    // Without fitted noise the press changes nothing but goes on to the
    // scan-point step, which writes the blank read-out.
    const float before = ppData[1][10];
    Press(1300, 21);
    EXPECT_FLOAT_EQ(ppData[1][10], before);
    EXPECT_EQ(szReadoutLine1, std::string(14, ' '));
    EXPECT_FALSE(pRemoveNoiseButton->bOn);

    LoadHooks.showNoiseButtons(window.get(), false);
    EXPECT_FALSE(pRemoveNoiseButton || pRestoreNoiseButton);
    // A load without a window makes them all the same.
    LoadHooks.showNoiseButtons(nullptr, true);
    EXPECT_TRUE(pRemoveNoiseButton && pRestoreNoiseButton);
    LoadHooks.showNoiseButtons(nullptr, false);
    EXPECT_FALSE(pRemoveNoiseButton || pRestoreNoiseButton);
}

// On a laptop's smaller window the buttons keep their logical size (the
// plots, their labels and the buttons are all scaled alike): as high as on
// the large window, so that the 16-unit label is not cut at the top, and no
// narrower.
TEST_F(PlotMouseTest, TheNoiseButtonsKeepTheirSizeOnASmallWindow) {
    const int width = nClientWidth, height = nClientHeight;
    nClientWidth = 1024;
    nClientHeight = 700;
    LoadHooks.showNoiseButtons(window.get(), true);
    ASSERT_TRUE(pRemoveNoiseButton && pRestoreNoiseButton);
    for (const CScreenButton* button : {pRemoveNoiseButton.get(), pRestoreNoiseButton.get()}) {
        EXPECT_GE(button->iBottom - button->iTop, 17) << button->szText;
        EXPECT_GE(button->iRight - button->iLeft, 108) << button->szText;
        EXPECT_EQ(button->iRight, 1355) << button->szText;
    }
    EXPECT_EQ(pRestoreNoiseButton->iBottom, 48);
    LoadHooks.showNoiseButtons(window.get(), false);
    nClientWidth = width;
    nClientHeight = height;
}

}  // namespace
}  // namespace plot_mouse_test
