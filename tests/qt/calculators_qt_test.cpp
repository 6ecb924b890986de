// The calculators' windows under the Qt back end: the text window with a
// sequence, a number prompt, the sequence result, the equilibrium speed
// estimate's report and plot, the HydroPro locate dialog and the HydroPro
// result box. Each picture is saved for a person to look at (see
// saveScreenshot).
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "app/wiring/txla_app.h"
#include "data/load_hooks.h"
#include "plot/auxiliary_plots.h"
#include "state/preference_settings.h"
#include "tests/qt/app_window_fixture.h"

namespace {

using namespace velmor_qt_test;
using Action = ModalScript::Action;

// Presses a button of a message box, or accepts a dialog.
void Press(QWidget* modal, QMessageBox::StandardButton which = QMessageBox::Ok) {
    // QMessageBox derives from QDialog, so it has to be tested first; the other branch would
    // accept the box and ignore the button asked for.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* button = box->button(which);
        if (!button) {
            // A box without the requested button is answered with its first one, so Ok() also gets
            // past boxes that offer other choices.
            button = box->buttons().front();
        }
        button->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->accept();
    }
}

Action Ok() {
    return [](QWidget* w) { Press(w); };
}
Action Yes() {
    return [](QWidget* w) { Press(w, QMessageBox::Yes); };
}
Action No() {
    return [](QWidget* w) { Press(w, QMessageBox::No); };
}
// Types the entry into a prompt and presses OK.
Action Type(QString entry) {
    // The entry is captured by value because the action runs after Type has returned. The prompt
    // must contain a line edit, since the result of findChild is used unchecked.
    return [entry](QWidget* w) {
        w->findChild<QLineEdit*>()->setText(entry);
        Press(w);
    };
}
// Saves the window's picture, then acts.
Action Shot(QString name, Action then, QString* text = nullptr) {
    // The picture and the text are taken before the follow-up action, which closes the window. The
    // text pointer is filled for message boxes only, and the string it points to must live until
    // the command has run.
    return [name, then, text](QWidget* w) {
        EXPECT_TRUE(saveScreenshot(w->grab().toImage(), name));
        if (text) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                *text = box->text();
            }
        }
        then(w);
    };
}

// Each test hands Run a command number and one action per window, in the order the windows open.
class CalculatorsQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindowAtPictureSize();
    }
    void TearDown() override {
        FreeAuxiliaryDisplay();
        AppWindowFixture::TearDown();
    }
    // Runs the command with the script acting on its windows.
    void Run(int id, std::vector<Action> actions) {
        // The script must exist before the dispatch, because the command's windows open and are
        // answered while DispatchCommand is still running. Both checks can therefore follow
        // directly.
        ModalScript script(std::move(actions));
        app_.MainWindow()->DispatchCommand(id);
        EXPECT_TRUE(script.finished()) << id;
        EXPECT_EQ(script.unexpected(), 0) << id;
    }
};

TEST_F(CalculatorsQtTest, SequenceTextWindowPromptAndResult) {
    QString result;
    // Five windows in order: the sequence text, the number prompt, two plain confirmations and the
    // result.
    Run(895,
        {Shot("calc_sequence_text.png",
              [](QWidget* w) {
                  w->findChild<QPlainTextEdit*>()->setPlainText("HSQGTFTSDYSKYLDSRRAQDFVQWLMNT");
                  Press(w);
              }),
         Shot("calc_prompt.png", Ok()), Ok(), Ok(),
         Shot("calc_sequence_result.png", Ok(), &result)});
    // The typed sequence has 29 letters, hence the count. Only the start of the text is compared,
    // so the mass itself is not checked.
    EXPECT_TRUE(result.startsWith("29 amino acids read:\nmass = ")) << result.toStdString();
}

TEST_F(CalculatorsQtTest, SpeedEstimateReportAndPlot) {
    QString report;
    Run(875, {Type("10000"), Type("100000"), Ok(), Ok(), Ok(),
              Shot("eq_speed_report.png", Ok(), &report)});
    EXPECT_TRUE(report.startsWith("first rotor speed of ")) << report.toStdString();
    // The count is taken before the invalidation, so the loop ends only after a paint that the
    // window really drew, not one it declined.
    const int before = counted_->drawn;
    window().invalidate(true);
    ASSERT_TRUE(runUntil(*counted_, [&] { return counted_->drawn > before; }));
    EXPECT_TRUE(pAuxiliaryPlot) << "the plot stays over a repaint until it is dismissed";
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "eq_speed_plot.png"));
    DismissShownDisplays(main());
    EXPECT_FALSE(pAuxiliaryPlot) << "dismissed, the plot is freed";
}

TEST_F(CalculatorsQtTest, HydroProLocateDialog) {
    Run(876, {Ok(),
              Shot("hydropro_locate.png",
                   [](QWidget* w) {
                       // A file dialog is expected second; rejecting it plays a user who cancels
                       // the search, and the last window is then answered with No.
                       EXPECT_TRUE(qobject_cast<QFileDialog*>(w));
                       qobject_cast<QDialog*>(w)->reject();
                   }),
              No()});
    EXPECT_FALSE(std::filesystem::exists(programFolder_ + "/HydroPro"));
}

TEST_F(CalculatorsQtTest, HydroProResults) {
    // A small shell script plays the external program: it takes the first line of hydropro.dat as
    // a name and writes its report to that name with .res added. The temporary stream closes at
    // the end of the statement, so the file is complete before it is run.
    const std::string program = programFolder_ + "/hydropro7cmsd";
    std::ofstream(program) << "#!/bin/sh\n"
                              "name=$(head -n 1 hydropro.dat)\n"
                              "printf 'HYDROPRO results of %s\\n *** SIGMIN too small\\n"
                              "Sedimentation coefficient:      4.321E-13  sec\\n' \"$name\" > "
                              "\"$name.res\"\n";
    // A newly written file has no execute permission, so it is granted here.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::ofstream(programFolder_ + "/teststruct.pdb") << "ATOM\n";
    // With the additions below the list holds 20 actions: these 4, then 7 pairs, one more OK and
    // the pictured result.
    std::vector<Action> actions = {Yes(), Ok(), No(), No()};
    for (int i = 0; i < 7; ++i) {
        actions.push_back(Ok());
        actions.push_back(Ok());
    }
    actions.push_back(Ok());
    QString result;
    actions.push_back(Shot("hydropro_results.png", Ok(), &result));
    Run(876, std::move(actions));
    // The warning, which the script prints indented on its second line, is expected first, without
    // its indent and under a heading; the coefficient follows after two empty lines.
    EXPECT_TRUE(
        result.startsWith("Error Messages:\n*** SIGMIN too small\n\n\n"
                          "Sedimentation coefficient:      4.321E-13  sec"))
        << result.toStdString();
}

}  // namespace
