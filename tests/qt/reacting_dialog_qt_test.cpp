// The Parameters dialog of the reacting system A + B = AB under the Qt back
// end, opened by the command as the menu opens it and saved as a picture
// for a person to look at (parameters_reacting.png).
#include <QDialog>
#include <QLineEdit>
#include <string>

#include "app/window/txla_window.h"
#include "platform/qt/template_dialog.h"
#include "state/model_flags.h"
#include "state/reacting_system_params.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace velmor_qt_test;

class ReactingDialogQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindow();
    }
    modeltest::ModelGlobalsGuard guard_;
};

TEST_F(ReactingDialogQtTest, ShowsTheSystemsFieldsUnderItsTitle) {
    ReactingSystemParams = ReactingSystemParamsRecord{};
    main().DispatchCommand(267);
    QString title, logK, extinctionA, sAB;
    bool speciesPresentShown = true;
    ModalScript script({[&](QWidget* dialog) {
        const auto edit = [dialog](int id) {
            return dialog->findChild<QLineEdit*>(platform::qt::controlObjectName(id))->text();
        };
        title = dialog->windowTitle();
        logK = edit(428);
        extinctionA = edit(427);
        sAB = edit(421);
        speciesPresentShown =
            dialog->findChild<QWidget*>(platform::qt::controlObjectName(401))->isVisible();
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "parameters_reacting.png"));
        qobject_cast<QDialog*>(dialog)->reject();
    }});
    main().DispatchCommand(212);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(title.toStdString(), "A + B <--> AB");
    EXPECT_EQ(logK.toDouble(), 0);
    EXPECT_EQ(extinctionA.toDouble(), 1);
    EXPECT_EQ(sAB.toDouble(), 11);
    EXPECT_FALSE(speciesPresentShown);
}

}  // namespace
