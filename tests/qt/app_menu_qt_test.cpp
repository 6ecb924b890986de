// The program's main window under the Qt back end: its menu bar, an
// accelerator that shares its letter with a menu mnemonic, and a picture of
// the window with a menu open.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/txla_app.h"
#include "numerics/error_box.h"
#include "platform/qt/menu_model.h"
#include "tests/qt/qt_test_support.h"

namespace {

using namespace velmor_qt_test;

// Passes every message on to the main window and keeps the commands.
class ObservedWindow : public platform::WindowHandler {
  public:
    explicit ObservedWindow(TXLAWindow& window) : window_(window) {}
    void onMessage(const platform::Message& message) override {
        if (message.kind == platform::Msg::Command) {
            commands.push_back(message.code);
        }
        window_.onMessage(message);
    }
    bool onPaint(platform::Canvas& canvas, bool erase, platform::Rect update) override {
        return window_.onPaint(canvas, erase, update);
    }
    std::vector<int> commands;

  private:
    TXLAWindow& window_;
};

class AppMenuTest : public QtFixture {
  protected:
    // The main window as a person sees it with the box over it.
    QImage WindowWithBox(QWidget* box) {
        const QPoint origin = window().frame().mapToGlobal(QPoint(0, 0));
        QImage picture = window().frame().grab().toImage();
        {
            QPainter painter(&picture);
            painter.drawImage(box->geometry().topLeft() - origin, box->grab().toImage());
        }
        return picture;
    }
    void SetUp() override {
        QtFixture::SetUp();
        ASSERT_TRUE(folder_.isValid());
        const std::string programFolder = folder_.path().toStdString();
        // The sibling program is there, so that start-up shows no box.
        std::ofstream(programFolder + "/corvane") << "sibling";
        SetProgramFolder(programFolder);
        InitProgramPaths();
        main_ = std::make_unique<TXLAWindow>("Sedimentation Analysis");
        main_->SetupWindow();
        observed_ = std::make_unique<ObservedWindow>(*main_);
    }
    void TearDown() override {
        observed_.reset();
        main_.reset();
        QtFixture::TearDown();
    }

    QTemporaryDir folder_;
    std::unique_ptr<TXLAWindow> main_;
    std::unique_ptr<ObservedWindow> observed_;
};

TEST_F(AppMenuTest, WindowOpensWithTheTwelveEntriesOfTheMainMenu) {
    ASSERT_TRUE(runUntil(*observed_, [&] { return window().frame().isVisible(); }));
    EXPECT_EQ(window().frame().windowTitle(), "Sedimentation Analysis");
    QStringList entries;
    for (QAction* action : window().frame().menuBar()->actions()) {
        entries << action->text();
    }
    EXPECT_EQ(entries,
              (QStringList{"&Data", "&Copy", "D&isplay", "M&odel", "&Parameters", "&Run", "&Fit",
                           "&Generate", "Statistics", "&Options", "Plot", "&Help"}));
}

// Alt+F is the fluorescence tools' accelerator; the "&Fit" entry of the menu
// bar has the same mnemonic. The accelerator wins.
TEST_F(AppMenuTest, AltFReachesItsCommandNotTheMnemonic) {
    showWindow();
    QTimer::singleShot(0, [&] { QTest::keyClick(&client(), Qt::Key_F, Qt::AltModifier); });
    ASSERT_TRUE(runUntil(*observed_, [&] { return !observed_->commands.empty(); }));
    EXPECT_EQ(observed_->commands, std::vector<int>{915});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(AppMenuTest, ScreenshotWithAMenuOpen) {
    window().frame().resize(1100, 760);
    showWindow();
    ASSERT_TRUE(runUntil(*observed_, [&] { return window().frame().isVisible(); }));
    QMenuBar* bar = window().frame().menuBar();
    QAction* options = bar->actions()[9];
    ASSERT_EQ(options->text(), "&Options");
    bar->setActiveAction(options);
    QMenu* popup = options->menu();
    ASSERT_TRUE(processEventsUntil([&] { return popup->isVisible(); }));
    QAction* sizeDistribution = popup->actions()[1];
    ASSERT_EQ(sizeDistribution->text(), "Size-Distribution Options");
    popup->setActiveAction(sizeDistribution);
    QMenu* submenu = sizeDistribution->menu();
    submenu->popup(popup->mapToGlobal(popup->actionGeometry(sizeDistribution).topRight()));
    ASSERT_TRUE(processEventsUntil([&] { return submenu->isVisible(); }));

    // The open menus are windows of their own: draw them onto the frame's
    // picture where they stand.
    const QPoint origin = window().frame().mapToGlobal(QPoint(0, 0));
    QImage shot = window().frame().grab().toImage();
    const int right = submenu->geometry().right() - origin.x() + 10;
    const int bottom =
        std::max(popup->geometry().bottom(), submenu->geometry().bottom()) - origin.y() + 10;
    QImage picture(std::max(shot.width(), right), std::max(shot.height(), bottom),
                   QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, shot);
        painter.drawImage(popup->geometry().topLeft() - origin, popup->grab().toImage());
        painter.drawImage(submenu->geometry().topLeft() - origin, submenu->grab().toImage());
    }
    ASSERT_TRUE(saveScreenshot(picture, "menu_open.png"));

    // The menu's texts are drawn: dark pixels inside the open popup.
    const QRect area(popup->geometry().topLeft() - origin, popup->size());
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            dark += qGray(picture.pixel(x, y)) < 100;
        }
    }
    EXPECT_GT(dark, 200);
    while (QWidget* open = QApplication::activePopupWidget()) {
        open->close();
    }
}

TEST_F(AppMenuTest, ExitFromTheDataMenuEndsTheMessageLoop) {
    std::vector<QAction*> exitItems = window().menu().actions(230);
    ASSERT_EQ(exitItems.size(), 1u);
    EXPECT_TRUE(exitItems.front()->isEnabled());
    QTimer::singleShot(0, [&] { exitItems.front()->trigger(); });
    EXPECT_EQ(platform::runMessageLoop(*observed_), 0);
    EXPECT_EQ(observed_->commands, std::vector<int>{230});
}

// A "&" that marks no mnemonic is the character itself.
TEST_F(AppMenuTest, ALiteralAmpersandShowsInTheMenu) {
    const std::vector<QAction*> items = window().menu().actions(240);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->text(), "Set fit limits for meniscus && bottom");
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"&Data", "&Data"},
        {"a & b", "a && b"},
        {"end &", "end &&"},
        {"a && b", "a && b"},
        {"Fit &M and s", "Fit &M and s"},
        {"x &- y", "x &&- y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::qt::MenuModel::shownText(c.text), c.shown) << c.text;
    }
}

// With a menu open, Right and Left move to the next menu that drops down,
// past Parameters, Run and Fit, and round from either end of the bar.
TEST_F(AppMenuTest, LeftAndRightGoRoundTheMenuBar) {
    showWindow();
    ASSERT_TRUE(runUntil(*observed_, [&] { return window().frame().isVisible(); }));
    QMenuBar* bar = window().frame().menuBar();
    const QList<QAction*> entries = bar->actions();
    const auto openAfter = [&](int from, Qt::Key key) -> QString {
        bar->setActiveAction(entries[from]);
        QMenu* popup = entries[from]->menu();
        if (!processEventsUntil([&] { return popup->isVisible(); })) {
            return "(no menu open)";
        }
        QTest::keyClick(popup, key);
        QCoreApplication::processEvents();
        QAction* active = bar->activeAction();
        const bool dropped = active && active->menu() && active->menu()->isVisible();
        return active ? active->text() + (dropped ? "" : " (not open)") : "(none)";
    };
    EXPECT_EQ(openAfter(3, Qt::Key_Right), "&Generate");  // from Model
    EXPECT_EQ(openAfter(7, Qt::Key_Left), "M&odel");      // from Generate
    EXPECT_EQ(openAfter(11, Qt::Key_Right), "&Data");     // from Help
    EXPECT_EQ(openAfter(0, Qt::Key_Left), "&Help");       // from Data
    EXPECT_EQ(openAfter(0, Qt::Key_Right), "&Copy");
    while (QWidget* open = QApplication::activePopupWidget()) {
        open->close();
    }
}

// Without the sibling program, the first start says so over the main window,
// which is on screen by then.
TEST_F(AppMenuTest, TheMissingSiblingIsToldOverTheShownWindow) {
    main_.reset();
    QTemporaryDir bare;
    ASSERT_TRUE(bare.isValid());
    SetProgramFolder(bare.path().toStdString());
    const std::uint8_t noted = bSiblingMissingNoted;
    bSiblingMissingNoted = 0;
    TXLAApp app;
    app.InitMainWindow();
    app.MainWindow()->SetupWindow();
    bool windowShown = false;
    QString text, caption;
    ModalScript boxes({[&](QWidget* box) {
        windowShown = window().frame().isVisible();
        text = qobject_cast<QMessageBox*>(box)->text();
        caption = box->windowTitle();
        EXPECT_TRUE(saveScreenshot(WindowWithBox(box), "missing_sibling.png"));
        qobject_cast<QDialog*>(box)->accept();
    }});
    app.ShowMainWindow();
    EXPECT_TRUE(boxes.finished());
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(text.toStdString(), "could not find " + szProgramFolder + "corvane");
    EXPECT_EQ(caption, "ERROR");
    EXPECT_EQ(bSiblingMissingNoted, 1);
    bSiblingMissingNoted = noted;
}

// Run with nothing loaded says why in one box captioned with the command,
// over the window (cannot_act_run.png).
TEST_F(AppMenuTest, RunWithNothingLoadedSaysWhyOverTheWindow) {
    ASSERT_TRUE(runUntil(*observed_, [&] { return window().frame().isVisible(); }));
    QString text, caption;
    ModalScript boxes({[&](QWidget* box) {
        text = qobject_cast<QMessageBox*>(box)->text();
        caption = box->windowTitle();
        EXPECT_TRUE(saveScreenshot(WindowWithBox(box), "cannot_act_run.png"));
        qobject_cast<QDialog*>(box)->accept();
    }});
    main_->DispatchCommand(213);
    EXPECT_TRUE(boxes.finished());
    EXPECT_EQ(text, "no data are loaded");
    EXPECT_EQ(caption, "Run");
}

// An error box over the window begins with its message: the empty line and
// the bell the program puts before "Attention" are not shown, the lines
// after it are (error_box_first_words.png).
TEST_F(AppMenuTest, AnErrorBoxShowsItsMessageFromItsFirstWords) {
    ASSERT_TRUE(runUntil(*observed_, [&] { return window().frame().isVisible(); }));
    QString text, caption;
    ModalScript boxes({[&](QWidget* box) {
        text = qobject_cast<QMessageBox*>(box)->text();
        caption = box->windowTitle();
        EXPECT_TRUE(saveScreenshot(WindowWithBox(box), "error_box_first_words.png"));
        qobject_cast<QDialog*>(box)->accept();
    }});
    ErrorBox("\n\aAttention: could not read from /data/mofs.dat\nline 2: many is not a number", 0);
    EXPECT_TRUE(boxes.finished());
    EXPECT_EQ(text.toStdString(),
              "Attention: could not read from /data/mofs.dat\nline 2: many is not a number");
    EXPECT_EQ(caption, "Error");
}

}  // namespace
