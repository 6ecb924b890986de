// "Lamm Equation Parameters" under the Qt back end: the dialog with its five
// boxes, an entry typed into it and the save question after OK. The dialog
// is saved as a picture for a person to look at (see saveScreenshot).
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "app/window/txla_window.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/lamm_options_guard.h"

namespace {

using namespace velmor_qt_test;

class LammOptionsQtTest : public AppWindowFixture {
  protected:
    modeltest::LammOptionsGuard guard;
};

TEST_F(LammOptionsQtTest, TheDialogTakesAnEntryAndAsksToKeepIt) {
    showWindow();
    LammSolverState.nGridSize = LammSolverState.nGridPoints = 1000;
    std::string question;
    ModalScript script({[](QWidget* w) {
                            EXPECT_TRUE(saveScreenshot(w->grab().toImage(), "lamm_options.png"));
                            auto* grid = w->findChild<QLineEdit*>(QStringLiteral("control616"));
                            ASSERT_NE(grid, nullptr);
                            EXPECT_EQ(grid->text(), QStringLiteral("1000"));
                            grid->setText("750");
                            qobject_cast<QDialog*>(w)->accept();
                        },
                        [&](QWidget* w) {
                            auto* box = qobject_cast<QMessageBox*>(w);
                            ASSERT_NE(box, nullptr);
                            question = box->text().toStdString();
                            box->button(QMessageBox::No)->click();
                        }});
    app_.MainWindow()->DispatchCommand(611);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(LammSolverState.nGridSize, 750);
    EXPECT_EQ(question.rfind("save new parameters as default?", 0), 0u) << question;
}

// Points per sigma of 1e30 is refused at OK: the box over the dialog names
// the field and its range, the dialog stays open with the text as typed, and
// Cancel then keeps the setting.
TEST_F(LammOptionsQtTest, AnImpossibleEntryIsRefusedWithTheDialogOpen) {
    showWindow();
    const float pointsPerSigma = fPointsPerSigma;
    QWidget* dialog = nullptr;
    std::string refusal;
    QString typed;
    ModalScript script(
        {[&](QWidget* w) {
             dialog = w;
             auto* field = w->findChild<QLineEdit*>(QStringLiteral("control617"));
             ASSERT_NE(field, nullptr);
             field->setText("1e30");
             QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
         },
         [&](QWidget* box) {
             refusal = qobject_cast<QMessageBox*>(box)->text().toStdString();
             EXPECT_TRUE(saveScreenshot(box->grab().toImage(), "lamm_options_refusal.png"));
             qobject_cast<QDialog*>(box)->accept();
         },
         [&](QWidget* w) {
             EXPECT_EQ(w, dialog);
             typed = w->findChild<QLineEdit*>(QStringLiteral("control617"))->text();
             EXPECT_TRUE(saveScreenshot(w->grab().toImage(), "lamm_options_refused_kept.png"));
             qobject_cast<QDialog*>(w)->reject();
         }});
    app_.MainWindow()->DispatchCommand(611);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(refusal,
              "Invalid Entry\npoints per sigma must be finite, at least 1 and at most 1000");
    EXPECT_EQ(typed, QStringLiteral("1e30"));
    EXPECT_EQ(fPointsPerSigma, pointsPerSigma);
}

}  // namespace
