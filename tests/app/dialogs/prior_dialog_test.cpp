// The prior dialog (776) as a user meets it through "Use Prior
// Probabilities" (529): what it shows of the settings, what it makes of the
// answer, the files it loads (a QZ file imported and remembered as one), the
// entries it refuses, and the f/f0 prior of the two-dimensional models.
#include "app/dialogs/prior_dialog.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/checked_dialog.h"
#include "app/distribution_commands_fixture.h"
#include "app/prior_settings_keep.h"
#include "distributions/grid_arrays.h"

namespace plot_mouse_test {
namespace {

namespace pd = prior_dialog;
using platform::Transfer;

// The tests script a user: answers are queued in session first, command 529 then uses them up
// while it runs, and the globals, the menu checks and the transcript are compared afterwards. The
// settings live in globals, so each test starts from the state SetUp writes, not from what an
// earlier test left.
class PriorDialogTest : public DistributionCommandsTest {
  protected:
    void SetUp() override {
        DistributionCommandsTest::SetUp();
        bPriorEnabled = bPriorFromPeaks = bQzPriorLoaded = bPriorFileIsQz = 0;
        szPriorFileName.clear();
        szChosenPriorFile.clear();
        // The peak arrays count from 1 up to and including nPriorPeaks, while the dialog's fields
        // count from 0: peak k is shown in field kLocation + k - 1. A width of -1 marks an empty
        // entry, because 0 is a width a used peak may have.
        for (int k = 1; k <= nPriorPeaks; ++k) {
            SetPeak(k, 0, -1, 0);
        }
    }
    // The source radio buttons, one of them chosen.
    static void Source(Transfer& r, int chosen) {
        // Writes all three buttons rather than just the chosen one, since the record arrives with
        // the source it opened with still checked and would otherwise end up with two.
        for (int f : {pd::kFromFile, pd::kFromGaussPeaks, pd::kPeaksFromDistribution}) {
            r.fields[f].checked = f == chosen;
        }
    }
    static void SetPeak(int k, double location, double width, double amplitude) {
        pPriorPeakLocation[k] = location;
        pPriorPeakWidth[k] = width;
        pPriorPeakAmplitude[k] = amplitude;
    }
    // Runs 529 with the dialog answered by edit and OK; the record shown.
    Transfer Use(std::function<void(Transfer&)> edit = [](Transfer&) {}) {
        // The answer has to be queued before the command, which opens the dialog and finishes
        // within the call. The transcript is not cleared here, so a test that calls this
        // repeatedly needs the last dialog, and its before record holds the fields as they opened,
        // ahead of edit.
        session.dialog(std::move(edit));
        Command(529);
        const auto dialogs = session.events(platform::headless::Event::Kind::Dialog);
        return dialogs.empty() ? Transfer{} : dialogs.back().before;
    }
    std::string WriteQz() {
        const std::string path = session.tempFolder() + "/prior.qz";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read as soon as the path is returned.
        std::ofstream(path) << "5 2\n4 2\n3 2\n2 2\n7.05 0.3\n8 1\n";
        return path;
    }

    PriorSettingsKeep keep;
};

TEST_F(PriorDialogTest, TheFileNameFieldShowsTheRememberedFile) {
    // 1 + 1000 + 6 = 1007 characters, past the 998 the field accepts without any suffix.
    const std::string longPath = "/" + std::string(1000, 'a') + "/p.dat";
    // The limit applies to the text as shown, not to the path alone: 990 characters would fit, but
    // " [QZT file]" adds 11 and makes 1001.
    const struct {
        const char* name;
        std::string chosen;
        bool qz;
        std::string shown;
    } cases[] = {
        {"none chosen", "", false, "no filename selected"},
        {"a plain file", "/data/prior.dat", false, "/data/prior.dat"},
        {"a QZ file", "/data/prior.qz", true, "/data/prior.qz [QZT file]"},
        {"past 998 characters", longPath, false, "filename too long"},
        {"past 998 with the suffix", std::string(990, 'b'), true, "filename too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is filled from szChosenPriorFile. szPriorFileName stays empty from SetUp, so a
        // name can be shown although no prior file is in use.
        szChosenPriorFile = c.chosen;
        bPriorFileIsQz = c.qz;
        // Cancelling only looks at the dialog, so one case's OK cannot write settings that the
        // next case would then show.
        session.cancel();
        Command(529);
        const auto dialogs = session.events(platform::headless::Event::Kind::Dialog);
        ASSERT_FALSE(dialogs.empty());
        EXPECT_EQ(dialogs.back().before.fields[pd::kFileName].text, c.shown);
        EXPECT_EQ(dialogs.back().before.fields[pd::kQzFile].checked, c.qz);
        EXPECT_EQ(dialogs.back().caption, "Generate Prior Probability From Peaks");
    }
}

TEST_F(PriorDialogTest, TheTableEndsAtTheFirstEmptyPeak) {
    for (int k = 1; k <= nPriorPeaks; ++k) {
        SetPeak(k, k + 0.5, 0.25 * k, 1.0 / k);
    }
    Transfer shown = Use();
    // Offset 4 is peak 5: location 5 + 0.5, width 0.25 x 5 = 1.25 and amplitude 1/5, each with
    // three decimals and a trailing space.
    EXPECT_EQ(shown.fields[pd::kLocation + 4].text, "5.500 ");
    EXPECT_EQ(shown.fields[pd::kWidth + 4].text, "1.250 ");
    EXPECT_EQ(shown.fields[pd::kAmplitude + 4].text, "0.200 ");
    for (int k = 1; k <= nPriorPeaks; ++k) {
        EXPECT_TRUE(shown.fields[pd::kPeakUsed + k - 1].checked) << k;
    }

    // A zero amplitude unchecks its row and every later one.
    SetPeak(3, 3.5, 0.5, 0);
    shown = Use();
    for (int k = 1; k <= nPriorPeaks; ++k) {
        SCOPED_TRACE(k);
        // Peaks 1 and 2 stay checked. Peaks from 4 on still had amplitudes of their own when the
        // dialog opened, yet they are shown as zeros because the table stops at the gap.
        EXPECT_EQ(shown.fields[pd::kPeakUsed + k - 1].checked, k < 3);
        if (k >= 3) {
            EXPECT_EQ(shown.fields[pd::kLocation + k - 1].text, "0.000 ");
            EXPECT_EQ(shown.fields[pd::kWidth + k - 1].text, "0.000 ");
            EXPECT_EQ(shown.fields[pd::kAmplitude + k - 1].text, "0.000 ");
        }
    }
    // Read back, the unchecked rows are empty entries.
    EXPECT_EQ(pPriorPeakWidth[4], -1);
    // Peak 4 held location 4.5 before; OK on the shortened table erased it, so a gap costs the
    // peaks behind it. Peak 2 lies before the gap and keeps its 2.5.
    EXPECT_EQ(pPriorPeakLocation[4], 0);
    EXPECT_DOUBLE_EQ(pPriorPeakLocation[2], 2.5);
}

TEST_F(PriorDialogTest, ChoosingASourceWhileOffTurnsThePriorOn) {
    SetPeak(1, 4.0, 0.5, 2.0);
    // Only the source is changed here, "use prior" is left as it opened with the prior off, so the
    // choice of source alone has to switch it on.
    Use([](Transfer& r) { Source(r, pd::kFromGaussPeaks); });
    EXPECT_EQ(bPriorEnabled, 1);
    EXPECT_TRUE(session.window().isChecked(529));

    // An incomplete first peak switches the prior off again.
    Use([](Transfer& r) {
        r.fields[pd::kUsePrior].checked = true;
        Source(r, pd::kFromGaussPeaks);
        r.fields[pd::kAmplitude].text = "0";
    });
    EXPECT_EQ(bPriorEnabled, 0);
    EXPECT_EQ(pPriorPeakWidth[1], -1);
    EXPECT_FALSE(session.window().isChecked(529));
}

TEST_F(PriorDialogTest, UsePriorOffSetsTheFileAsideAndFromFileTakesItUpAgain) {
    const std::string path = session.tempFolder() + "/prior.dat";
    std::ofstream(path) << "1 1\n10 1\n";
    session.dialog([](Transfer& r) {
        r.fields[pd::kUsePrior].checked = true;
        Source(r, pd::kFromFile);
        r.fields[pd::kLoadNewFile].checked = true;
    });
    // Answers the file dialog that "load new file" opens once the prior dialog is accepted, hence
    // its place after the dialog's answer in the queue.
    session.choose({path});
    Command(529);
    EXPECT_EQ(szPriorFileName, path);
    EXPECT_EQ(bPriorEnabled, 1);
    EXPECT_EQ(bPriorFileIsQz, 0);

    Use([](Transfer& r) { r.fields[pd::kUsePrior].checked = false; });
    EXPECT_EQ(bPriorEnabled, 0);
    EXPECT_TRUE(szPriorFileName.empty());

    // Neither "load new file" nor a file choice is scripted, so the path can only come from the
    // name remembered when the prior was switched off.
    const Transfer shown = Use([](Transfer& r) {
        r.fields[pd::kUsePrior].checked = true;
        Source(r, pd::kFromFile);
    });
    EXPECT_EQ(shown.fields[pd::kFileName].text, path);
    EXPECT_EQ(szPriorFileName, path);
    EXPECT_EQ(bPriorEnabled, 1);
}

TEST_F(PriorDialogTest, ACancelledFileDialogSwitchesThePriorOff) {
    // Starts switched on, so that the 0 expected below is the work of the cancelled file dialog
    // and not left from SetUp.
    bPriorEnabled = 1;
    session.dialog([](Transfer& r) {
        r.fields[pd::kUsePrior].checked = true;
        Source(r, pd::kFromFile);
        r.fields[pd::kLoadNewFile].checked = true;
    });
    session.cancel();
    Command(529);
    EXPECT_TRUE(session.shownBox("Could Not Open MaxEnt Prior File"));
    EXPECT_EQ(bPriorEnabled, 0);
    EXPECT_TRUE(szPriorFileName.empty());
}

TEST_F(PriorDialogTest, EntriesThatAreNoNumbersOrNegativeKeepTheDialogOpen) {
    const struct {
        const char* name;
        int field;
        const char* text;
        const char* refusal;
    } cases[] = {
        {"a location that is no number", pd::kLocation + 2, "abc",
         "location of peak #3 must be finite, at least -1000000 and at most 1000000"},
        {"a width that is no number", pd::kWidth, "x1",
         "width of peak #1 must be finite, at least 0 and at most 1000000"},
        {"a negative width", pd::kWidth + 1, "-0.5",
         "width of peak #2 must be finite, at least 0 and at most 1000000"},
        {"a negative amplitude", pd::kAmplitude + 9, "-1",
         "amplitude of peak #10 must be finite, at least 0 and at most 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every field typed into the dialog opened empty.
        Transfer opened;
        ClearPriorParamsBoxTransfer(opened);
        Transfer record = opened;
        for (int k = 0; k < nPriorPeaks; ++k) {
            record.fields[pd::kLocation + k].text = record.fields[pd::kWidth + k].text =
                record.fields[pd::kAmplitude + k].text = "0.000 ";
        }
        // The baseline of zeros must pass first, trailing spaces included; the refusal that
        // follows can then only come from the one field changed next.
        EXPECT_EQ(DeclaredFieldsRefusal(PriorParamsDialog(), opened, record), "");
        record.fields[c.field].text = c.text;
        // The refusal names the field and what it must be.
        EXPECT_EQ(DeclaredFieldsRefusal(PriorParamsDialog(), opened, record), c.refusal);
    }
    // Through the command: refused, then corrected, then closed.
    SetPeak(1, 4.0, 0.5, 2.0);
    // Two answers for one command: the refused "four" opens the dialog again, which takes the
    // second. No pending answers at the end shows that both were used.
    session.dialog([](Transfer& r) { r.fields[pd::kLocation].text = "four"; });
    session.dialog([](Transfer& r) {
        r.fields[pd::kLocation].text = "4.5";
        Source(r, pd::kFromGaussPeaks);
    });
    Command(529);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_DOUBLE_EQ(pPriorPeakLocation[1], 4.5);
}

TEST_F(PriorDialogTest, AQzFileIsImportedAndImportedAgainFromFile) {
    const std::string path = WriteQz();
    session.dialog([](Transfer& r) {
        r.fields[pd::kUsePrior].checked = true;
        Source(r, pd::kFromFile);
        r.fields[pd::kLoadNewFile].checked = true;
        r.fields[pd::kQzFile].checked = true;
    });
    session.choose({path});
    Command(529);
    EXPECT_EQ(bQzPriorLoaded, 1);
    EXPECT_EQ(bPriorEnabled, 1);
    EXPECT_EQ(bPriorFileIsQz, 1);
    EXPECT_TRUE(szPriorFileName.empty()) << "the prior lives in the imported arrays";
    // An assertion, not an expectation, because the next line indexes the imported array by the
    // kernel's count. That array counts from 1 too, so this is its last value.
    ASSERT_EQ(nImportedPrior, nKernelComponents);
    EXPECT_NEAR(pImportedPriorValues[nKernelComponents], 0.01, 1e-12);

    // The prior switched to peaks and back to the file: the QZ file is
    // imported again, never read as a plain two-column prior.
    SetPeak(1, 4.0, 0.5, 2.0);
    Use([](Transfer& r) { Source(r, pd::kFromGaussPeaks); });
    EXPECT_EQ(bQzPriorLoaded, 0);
    const Transfer shown = Use([](Transfer& r) { Source(r, pd::kFromFile); });
    EXPECT_EQ(shown.fields[pd::kFileName].text, path + " [QZT file]");
    EXPECT_TRUE(shown.fields[pd::kQzFile].checked);
    EXPECT_EQ(bQzPriorLoaded, 1);
    EXPECT_TRUE(szPriorFileName.empty());

    // Not with another model.
    bModelCsFf0 = 1;
    session.dialog([](Transfer& r) {
        r.fields[pd::kUsePrior].checked = true;
        Source(r, pd::kFromFile);
        r.fields[pd::kLoadNewFile].checked = true;
        r.fields[pd::kQzFile].checked = true;
    });
    session.choose({path});
    // With bModelCsFf0 set the command asks these two questions as well as showing the dialog. No
    // to the second keeps the prompts for Gaussians from following.
    session.answer(platform::IdNo, "use prior probability?");
    session.answer(platform::IdNo, "assemble prior p(f/f0) from Gaussians?");
    Command(529);
    EXPECT_TRUE(session.shownBox("Error: Importing QZ Prior requires c(s) model to be active"));
    EXPECT_EQ(bQzPriorLoaded, 0);
    EXPECT_EQ(bPriorEnabled, 0);
}

TEST_F(PriorDialogTest, PeaksFromTheDistributionFillTheTable) {
    Use([](Transfer& r) { Source(r, pd::kPeaksFromDistribution); });
    EXPECT_EQ(bPriorEnabled, 1);
    EXPECT_EQ(bPriorFromPeaks, 0);
    EXPECT_EQ(nDialogPeaks, 2);
    // The two peaks stand equally high; either may come first.
    const int at3 = pPriorPeakLocation[1] < 5 ? 1 : 2, at7 = 3 - at3;
    // A location below 5, midway between 3 and 7, tells the peaks apart, and 3 - at3 is the other
    // of the indices 1 and 2.
    EXPECT_NEAR(pPriorPeakLocation[at7], 7.0, 0.02);
    EXPECT_NEAR(pPriorPeakAmplitude[at7], 0.6, 0.01);
    EXPECT_NEAR(pPriorPeakLocation[at3], 3.0, 0.02);
    EXPECT_NEAR(pPriorPeakAmplitude[at3], 0.4, 0.01);
    // Width 0 belongs to a peak in use, while the -1 of entry 3 ends the table after the two peaks
    // found.
    EXPECT_EQ(pPriorPeakWidth[1], 0);
    EXPECT_EQ(pPriorPeakWidth[2], 0);
    EXPECT_EQ(pPriorPeakWidth[3], -1);
    EXPECT_TRUE(session.window().isChecked(529));
    // Taking up the prior must leave maximum entropy as the regularization, with the menu checks
    // and the two flags in agreement.
    EXPECT_TRUE(session.window().isChecked(295));
    EXPECT_FALSE(session.window().isChecked(294));
    EXPECT_EQ(bRegMaxEnt, 1);
    EXPECT_EQ(bRegTikhonov, 0);
}

// The two-dimensional models ask for the prior and the f/f0 Gaussians.
TEST_F(PriorDialogTest, TheTwoDimensionalModelsAskForTheFf0Gaussians) {
    bModelCsFf0 = 1;
    // Entries come in threes: position, full width, enhancement. A Gaussian counts only when its
    // three are complete, so the first case keeps two and drops the third although its position
    // 2.0 was entered. A position of 0 ends the series.
    const struct {
        const char* name;
        std::vector<const char*> entries;  // nullptr cancels the prompt
        int gaussians;
        bool enabled;
    } cases[] = {
        {"width of the third cancelled",
         {"1.2", "0.2", "50", "1.6", "0.4", "20", "2.0", nullptr},
         2,
         true},
        {"zero for the first position", {"0"}, 0, false},
        {"first enhancement cancelled", {"1.2", "0.2", nullptr}, 0, false},
        // A ratio no particle has is asked for again.
        {"an f/f0 of 1e30, then zero", {"1e30", "0"}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        for (int j = 1; j <= nPriorPeaks; ++j) {
            // Filled with ones so that the zeros expected after the last Gaussian must have been
            // written by the command.
            pFf0GaussPosition[j] = pFf0GaussHalfWidth[j] = pFf0GaussEnhancement[j] = 1;
        }
        // This cancel is for the prior dialog itself, which comes before the questions; the
        // cancels in the loop below answer single prompts.
        session.cancel();
        session.answer(platform::IdYes, "use prior probability?");
        session.answer(platform::IdYes, "assemble prior p(f/f0) from Gaussians?");
        for (const char* e : c.entries) {
            if (e) {
                session.enter(e);
            } else {
                session.cancel();
            }
        }
        Command(529);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        EXPECT_EQ(std::string(c.entries.front()) == "1e30",
                  session.shownBox("the f/f0 value must be finite, at least 0 and at most 100"));
        // The prior as a whole follows the first question's Yes, even in the cases where no
        // Gaussian is complete and the f/f0 part stays off.
        EXPECT_EQ(bPriorEnabled, 1);
        EXPECT_EQ(bPriorFf0Enabled, c.enabled);
        EXPECT_TRUE(session.window().isChecked(529));
        for (int j = 1; j <= nPriorPeaks; ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(pFf0GaussPosition[j] != 0, j <= c.gaussians);
            EXPECT_EQ(pFf0GaussEnhancement[j] != 0, j <= c.gaussians);
        }
        if (c.gaussians == 2) {
            // Entries pass through float, so the expected value is 1.6f, which differs from the
            // double 1.6. The width 0.4 is stored as its half, 0.2, and the enhancement 20 as
            // 0.02.
            EXPECT_DOUBLE_EQ(pFf0GaussPosition[2], 1.6f);
            EXPECT_DOUBLE_EQ(pFf0GaussHalfWidth[2], 0.2f);
            EXPECT_NEAR(pFf0GaussEnhancement[2], 0.02, 1e-7);
        }
    }
    EXPECT_TRUE(session.shownBox("use prior probability?"));
}

}  // namespace
}  // namespace plot_mouse_test
