// Generate Single under the Qt back end: a rotor speed of 0 is refused in a
// box owned by the window that names the field and its range, and the prompt
// opens again with the answer as typed. The picture of the box is saved for
// a person to look at (see saveScreenshot).
#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>

#include "app/window/txla_window.h"
#include "tests/qt/app_window_fixture.h"

namespace {

using namespace velmor_qt_test;
using GenerateAction = ModalScript::Action;

class GeneratePromptsQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindowAtPictureSize();
    }
};

TEST_F(GeneratePromptsQtTest, ARotorSpeedOfZeroIsRefusedInABox) {
    QString refusal, entryAgain;
    const auto press = [](QMessageBox::StandardButton which) -> GenerateAction {
        return [which](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(box && box->button(which)) << "no such box";
            box->button(which)->click();
        };
    };
    const auto type = [](QString entry) -> GenerateAction {
        return [entry](QWidget* w) {
            ASSERT_TRUE(w->findChild<QLineEdit*>()) << "no prompt";
            w->findChild<QLineEdit*>()->setText(entry);
            qobject_cast<QDialog*>(w)->accept();
        };
    };
    // Fit with M and s? No; the temperature the scans are simulated at; the
    // radial step; the rotor speed.
    ModalScript script(
        {press(QMessageBox::No), press(QMessageBox::Ok), type("0.001"), type("0"),
         [&refusal](QWidget* w) {
             EXPECT_TRUE(saveScreenshot(w->grab().toImage(), "generate_rotor_speed_refused.png"));
             auto* box = qobject_cast<QMessageBox*>(w);
             ASSERT_TRUE(box && box->button(QMessageBox::Ok)) << "no refusal box";
             refusal = box->text();
             box->button(QMessageBox::Ok)->click();
         },
         [&entryAgain](QWidget* w) {
             ASSERT_TRUE(w->findChild<QLineEdit*>()) << "not asked again";
             entryAgain = w->findChild<QLineEdit*>()->text();
             qobject_cast<QDialog*>(w)->reject();
         }});
    main().DispatchCommand(214);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(refusal.toStdString(),
              "the rotor speed must be finite, at least 100 and at most 200000");
    EXPECT_EQ(entryAgain.toStdString(), "0");
}

}  // namespace
