// "Buffer Mismatch" under the Qt back end: the dialog shows the settings,
// takes a negative buffer signal and stores it as an excess on the reference
// side. The dialog is saved as a picture for a person to look at (see
// saveScreenshot).
#include <QDialog>
#include <QLineEdit>

#include "app/window/txla_window.h"
#include "models/buffer_sed_model.h"
#include "state/buffer_sed_params.h"
#include "state/preference_settings.h"
#include "tests/qt/app_window_fixture.h"

namespace {

using namespace velmor_qt_test;

class BufferSedQtTest : public AppWindowFixture {
  protected:
    void TearDown() override {
        BufferSedParams = saved_;
        bInterferenceNoteShown = note_;
        FitControl.bParamsAsM = byMass_;
        AppWindowFixture::TearDown();
    }
    BufferSedParamsRecord saved_ = BufferSedParams;
    std::uint8_t note_ = bInterferenceNoteShown;
    std::uint8_t byMass_ = FitControl.bParamsAsM;
};

TEST_F(BufferSedQtTest, TheDialogTakesANegativeSignal) {
    showWindow();
    BufferSedParams = BufferSedParamsRecord{};
    bInterferenceNoteShown = 1;
    FitControl.bParamsAsM = 0;
    ModalScript script({[](QWidget* w) {
                            EXPECT_TRUE(saveScreenshot(w->grab().toImage(), "buffer_mismatch.png"));
                            EXPECT_EQ(w->windowTitle(), QStringLiteral("Buffer Mismatch"));
                            auto* signal = w->findChild<QLineEdit*>(QStringLiteral("control560"));
                            ASSERT_NE(signal, nullptr);
                            EXPECT_EQ(signal->text(), QStringLiteral("30.000 "));
                            signal->setText("-5");
                            qobject_cast<QDialog*>(w)->accept();
                        },
                        [](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }});
    app_.MainWindow()->DispatchCommand(552);
    EXPECT_EQ(BufferSedParams.dBufferSignal, 5.0);
    EXPECT_EQ(BufferSedParams.dSignalSign, -1.0);
}

}  // namespace
