// The window as the program opens it for the first time: the Model menu
// shows "Non-Interacting Discrete Species" checked, that model is the one
// selected, and Parameters chosen from the menu opens its dialog. The window
// with the Model menu open is saved as first_start_model_menu.png.
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "state/model_flags.h"
#include "tests/qt/app_window_fixture.h"

namespace {

using namespace velmor_qt_test;

class FirstStartQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindowAtPictureSize();
    }
};

TEST_F(FirstStartQtTest, TheCheckedModelIsTheOneParametersOpens) {
    ASSERT_TRUE(runUntil(*counted_, [&] { return window().frame().isVisible(); }));
    EXPECT_EQ(bModelDiscreteSpecies, 1);

    QMenuBar* bar = window().frame().menuBar();
    QAction* model = bar->actions()[3];
    ASSERT_EQ(model->text(), "M&odel");
    bar->setActiveAction(model);
    QMenu* popup = model->menu();
    ASSERT_TRUE(processEventsUntil([&] { return popup->isVisible(); }));
    const auto items = popup->actions();
    const auto discrete = std::find_if(items.begin(), items.end(), [](QAction* item) {
        return item->text() == "Non-Interacting Discrete Species";
    });
    ASSERT_NE(discrete, items.end());
    EXPECT_TRUE((*discrete)->isChecked());
    const auto checked = std::count_if(items.begin(), items.end(), [](QAction* item) {
        return !item->menu() && item->isChecked();
    });
    EXPECT_EQ(checked, 1) << "one model of the menu is checked";

    // The open menu is a window of its own: drawn onto the frame's picture
    // where it stands.
    const QPoint origin = window().frame().mapToGlobal(QPoint(0, 0));
    QImage picture = window().frame().grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawImage(popup->geometry().topLeft() - origin, popup->grab().toImage());
    }
    EXPECT_TRUE(saveScreenshot(picture, "first_start_model_menu.png"));
    popup->close();

    QString title;
    ModalScript parameters({[&title](QWidget* dialog) {
        title = dialog->windowTitle();
        qobject_cast<QDialog*>(dialog)->reject();
    }});
    QAction* item = window().menu().actions(212).front();
    QTimer::singleShot(0, item, [item] { item->trigger(); });
    ASSERT_TRUE(runUntil(*counted_, [&] { return parameters.finished(); }));
    EXPECT_EQ(title, "noninteracting species model");
    EXPECT_EQ(parameters.unexpected(), 0);
}

}  // namespace
