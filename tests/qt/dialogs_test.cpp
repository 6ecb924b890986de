// Boxes, prompts, the text window and the file dialogs of the Qt back end,
// answered the way a user would.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>

#include "platform/qt/file_dialogs.h"
#include "platform/qt/qt_dialogs.h"
#include "tests/qt/qt_test_support.h"

namespace {

using namespace velmor_qt_test;
using platform::Answer;
using platform::BoxStyle;
using platform::Buttons;

// Adds nothing to QtFixture. TEST_F takes the suite name from the class, so the box, prompt and
// text window tests get a suite of their own.
class DialogsTest : public QtFixture {};

// One row of the table below: how the box is set up, the single key pressed in it, and the answer
// messageBox must then return.
struct BoxCase {
    Buttons buttons;
    bool defaultIsSecond;
    Qt::Key key;
    Answer expected;
};

TEST_F(DialogsTest, BoxAnswersWithTheButtonTheKeyChooses) {
    // Return follows the default button, so defaultIsSecond turns Ok into Cancel and Yes into No.
    // Escape gives the declining answer, No where there is no Cancel, and a box with Ok alone
    // still answers IdOk.
    const BoxCase cases[] = {
        {Buttons::Ok, false, Qt::Key_Return, platform::IdOk},
        {Buttons::Ok, false, Qt::Key_Escape, platform::IdOk},
        {Buttons::OkCancel, false, Qt::Key_Return, platform::IdOk},
        {Buttons::OkCancel, true, Qt::Key_Return, platform::IdCancel},
        {Buttons::OkCancel, false, Qt::Key_Escape, platform::IdCancel},
        {Buttons::YesNo, false, Qt::Key_Return, platform::IdYes},
        {Buttons::YesNo, true, Qt::Key_Return, platform::IdNo},
        {Buttons::YesNo, false, Qt::Key_Escape, platform::IdNo},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << static_cast<int>(c.buttons) << " second "
                                        << c.defaultIsSecond << " key " << c.key);
        // The script has to exist before messageBox is called, since that call returns only once
        // the box has been answered.
        ModalScript script({[&](QWidget* box) { QTest::keyClick(box, c.key); }});
        BoxStyle style;
        style.buttons = c.buttons;
        style.defaultIsSecond = c.defaultIsSecond;
        EXPECT_EQ(platform::messageBox("Save the results?", "SAVE", style), c.expected);
        // The answer alone would not show that it came from the key press, so the script must also
        // have run its step.
        EXPECT_TRUE(script.finished());
    }
}

TEST_F(DialogsTest, BoxShowsTextCaptionIconAndIsApplicationModal) {
    // These outlive the box. The step fills them while the box is open, and the checks follow
    // after messageBox has returned.
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    ModalScript script({[&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // A failing ASSERT returns from the enclosing function, here the step and not the whole
        // test. It also needs that function to return void.
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        modality = box->windowModality();
        // Stays last in the step, because Return closes the box whose properties are read above.
        QTest::keyClick(box, Qt::Key_Return);
    }});
    BoxStyle style;
    style.icon = platform::Icon::Exclamation;
    // With no owner there is no parent window to block, yet the box must still be modal for the
    // whole application, as the last check requires.
    style.owner = platform::Owner::None;
    platform::messageBox("no data loaded", "ERROR", style);
    EXPECT_EQ(text, "no data loaded");
    EXPECT_EQ(caption, "ERROR");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(modality, Qt::ApplicationModal);
}

TEST_F(DialogsTest, PromptReturnsTheEntryOnOkAndNothingOnCancel) {
    int maxLength = 0;
    QString initial;
    // One step for each prompt, in order: the first answers the promptLine call that expects 3.5,
    // the second the call that expects nothing.
    ModalScript script({
        [&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            maxLength = edit->maxLength();
            initial = edit->text();
            // setText replaces the initial 60000 rather than adding to it, so the result is
            // exactly 3.5.
            edit->setText("3.5");
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        },
        [&](QWidget* dialog) {
            // An entry is made before Cancel so that the test tells a discarded entry from an
            // untouched one. The result must be nullopt, not "4" and not the initial value.
            dialog->findChild<QLineEdit*>()->setText("4");
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        },
    });
    EXPECT_EQ(platform::promptLine("SET PREFERENCE", "rotor speed (rpm)", "60000", 14,
                                   platform::Owner::MainWindow),
              std::optional<std::string>("3.5"));
    EXPECT_EQ(maxLength, 14);
    EXPECT_EQ(initial, "60000");
    EXPECT_EQ(platform::promptLine("SET PREFERENCE", "rotor speed (rpm)", "60000", 14,
                                   platform::Owner::MainWindow),
              std::nullopt);
}

TEST_F(DialogsTest, TextWindowReturnsTheEditedTextCutToTheLimit) {
    ModalScript script({[](QWidget* dialog) {
        dialog->findChild<QPlainTextEdit*>()->setPlainText("first line\nsecond line");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }});
    // The line break counts towards the limit: 10 characters of "first line", 1 for the break and
    // 4 of "seco" make 15.
    EXPECT_EQ(platform::editText("COMMENT", "old", 15), "first line\nseco");
}

TEST(CutUtf8Test, NeverSplitsACharacter) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // The limit counts bytes. In the second word the w takes one byte and the next character two,
    // so a limit of 2 falls inside that character and leaves only "w", while 3 keeps both. The
    // three-byte character does not fit into 2 and gives an empty string. The hex escapes end
    // correctly because the r after them is no hex digit; a letter from a to f there would be read
    // as part of the escape.
    const Case cases[] = {
        {"hello", 10, "hello"},
        {"hello", 5, "hello"},
        {"hello", 3, "hel"},
        {"w\xC3\xB6rld", 2, "w"},
        {"w\xC3\xB6rld", 3, "w\xC3\xB6"},
        {"\xE2\x82\xAC", 2, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::qt::cutUtf8(c.text, c.max), c.expected) << c.text << " " << c.max;
    }
}

TEST(FileFilterTest, PatternsMatchWhateverTheCase) {
    QTemporaryDir folder;
    for (const char* name : {"a.RA1", "b.ra1", "c.Ra2", "d.txt", "README"}) {
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
    }
    const QDir dir(folder.path());
    const auto list = [&](const std::string& patterns) {
        // QDir::CaseSensitive makes QDir match names exactly, so a match in the other case can
        // come only from the patterns that caseInsensitivePatterns builds. Sorting by name puts
        // capitals first, hence README before a.RA1.
        return dir.entryList(platform::qt::caseInsensitivePatterns(patterns),
                             QDir::Files | QDir::CaseSensitive, QDir::Name);
    };
    EXPECT_EQ(list("*.ra1"), (QStringList{"a.RA1", "b.ra1"}));
    // A semicolon separates patterns, and the result is the union of their matches.
    EXPECT_EQ(list("*.RA1;*.ra2"), (QStringList{"a.RA1", "b.ra1", "c.Ra2"}));
    EXPECT_EQ(list("*.ra?"), (QStringList{"a.RA1", "b.ra1", "c.Ra2"}));
    // README has no dot but is expected too, so "*.*" has to mean every file and cannot be passed
    // on as a plain wildcard.
    EXPECT_EQ(list("*.*"), (QStringList{"README", "a.RA1", "b.ra1", "c.Ra2", "d.txt"}));
}

TEST(FileFilterTest, NameFilterKeepsTheDescription) {
    const QString filter = platform::qt::nameFilterOf({"Scan files (*.ra1)", "*.ra1"});
    // Each letter of the pattern becomes a bracket pair of both cases, while the dot and the digit
    // stay. The group is appended after the description, whose own "(*.ra1)" is left as it was.
    EXPECT_EQ(filter, "Scan files (*.ra1) (*.[rR][aA]1)");
}

class FileDialogsTest : public QtFixture {
  protected:
    // Types a name into the dialog's name field, as the user does.
    static void typeName(QFileDialog* dialog, const QString& name) {
        // fileNameEdit is the object name inside Qt's own file dialog. A native system dialog
        // would have no such child widget.
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
    }
    platform::FileDialogSpec spec() {
        platform::FileDialogSpec s;
        s.title = "Save results";
        s.filters = {{"Text (*.txt)", "*.txt"}, {"Data (*.dat)", "*.dat"}};
        // Counts from 1, so 2 selects the Data filter.
        s.filterIndex = 2;
        s.initialFolder = folder.path().toStdString();
        s.defaultExt = "dat";
        return s;
    }
    // Each test gets a new fixture and so an empty folder of its own, which is deleted with the
    // fixture.
    QTemporaryDir folder;
};

TEST_F(FileDialogsTest, SaveAddsTheDefaultExtensionAndStartsInTheFolder) {
    QString shownFolder, shownFilter;
    ModalScript script({[&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        shownFilter = dialog->selectedNameFilter();
        typeName(dialog, "result");
        // accept() is protected in QFileDialog but is a slot, so it can be called by name. A
        // direct call will do here, as no result.dat exists and no overwrite question opens.
        QMetaObject::invokeMethod(dialog, "accept");
    }});
    const platform::FileDialogResult result = platform::saveFileDialog(spec());
    ASSERT_EQ(result.status, platform::FileDialogResult::Ok);
    EXPECT_EQ(result.paths, std::vector<std::string>{folder.filePath("result.dat").toStdString()});
    EXPECT_EQ(result.filterIndex, 2);
    EXPECT_EQ(shownFolder, QDir(folder.path()).absolutePath());
    EXPECT_TRUE(shownFilter.startsWith("Data (*.dat)"));
}

// Every save dialog asks before an existing file is chosen: No keeps the
// dialog open, Yes chooses the file. The question is saved as
// save_overwrite_question.png.
TEST_F(FileDialogsTest, SaveOverAnExistingFileAsksFirst) {
    QFile(folder.filePath("old.dat")).open(QIODevice::WriteOnly);
    const auto choose = [](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        typeName(dialog, "old.dat");
        // Queued: the question opens inside accept(), and the script's timer
        // must be free to answer it.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
    QStringList questions;
    // Builds a step that presses the given button. The button is captured by value because the
    // parameter is gone when the step runs; the list is captured by reference to collect both
    // questions.
    const auto answer = [&](QMessageBox::StandardButton button) {
        return [&questions, button](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            questions << box->text();
            QCoreApplication::processEvents();
            if (button == QMessageBox::No) {
                EXPECT_TRUE(saveScreenshot(box->grab().toImage(), "save_overwrite_question.png"));
            }
            box->button(button)->click();
        };
    };
    // Four steps for one saveFileDialog call: after No the same file dialog is still open and
    // takes the second choose, and Yes then ends it.
    ModalScript script({choose, answer(QMessageBox::No), choose, answer(QMessageBox::Yes)});
    const platform::FileDialogResult result = platform::saveFileDialog(spec());
    ASSERT_EQ(result.status, platform::FileDialogResult::Ok);
    EXPECT_EQ(result.paths, std::vector<std::string>{folder.filePath("old.dat").toStdString()});
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].contains("old.dat")) << questions[0].toStdString();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
}

// The open dialog shows its files in detail, wide enough for the name, size,
// type and date columns; the picture is saved as file_dialog.png.
TEST_F(FileDialogsTest, OpenDialogShowsNameSizeTypeAndDate) {
    for (const char* name : {"00001.ra1", "00002.ra1", "list.ra1"}) {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("scan\n");
    }
    QSize size, room;
    QStringList columns;
    bool allVisible = false;
    ModalScript script({[&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        QCoreApplication::processEvents();
        size = dialog->size();
        // Nine tenths of the usable screen, the bound for the size checks below.
        room = dialog->screen()->availableGeometry().size() * 0.9;
        // treeView is the object name of the detail view in Qt's file dialog; its list mode uses
        // another widget.
        auto* view = dialog->findChild<QTreeView*>("treeView");
        if (!view || !view->isVisible()) {
            ADD_FAILURE() << "no detail view";
            // The dialog must be closed on this path too, or openFileDialog would not return.
            dialog->reject();
            return;
        }
        const QHeaderView* header = view->header();
        allVisible = true;
        for (int section = 0; section < header->count(); ++section) {
            columns << view->model()->headerData(section, Qt::Horizontal).toString();
            // A column counts as visible if it is not hidden and its right edge, position plus
            // width, lies within the viewport, so that no sideways scrolling is needed.
            allVisible = allVisible && !header->isSectionHidden(section) &&
                         header->sectionViewportPosition(section) + header->sectionSize(section) <=
                             view->viewport()->width();
        }
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "file_dialog.png"));
        dialog->reject();
    }});
    platform::FileDialogSpec open = spec();
    open.title = "select files to fit";
    open.filters = {{"Data Files (*.r*)", "*.r*"}};
    // spec() selects the second filter, but only one is left here.
    open.filterIndex = 1;
    open.multiSelect = true;
    platform::openFileDialog(open);
    // 900 x 560 where the screen has room (the offscreen one is 800 x 600).
    EXPECT_GE(size.width(), std::min(900, room.width()) - 1);
    // If all of an 800 x 600 screen is usable, room is 720 x 540, so the width must reach 719 and
    // the height 539. The 1 taken off allows for a pixel of difference.
    EXPECT_GE(size.height(), std::min(560, room.height()) - 1);
    // A fixed lower limit, because the check against room would let a small screen pass with a
    // dialog of any narrow width.
    EXPECT_GE(size.width(), 700);
    EXPECT_EQ(columns.size(), 4) << columns.join(", ").toStdString();
    EXPECT_TRUE(allVisible) << "every column shows in the view";
}

TEST_F(FileDialogsTest, CancelledDialogReturnsNoPaths) {
    ModalScript script({[](QWidget* widget) { qobject_cast<QFileDialog*>(widget)->reject(); }});
    const platform::FileDialogResult result = platform::openFileDialog(spec());
    EXPECT_EQ(result.status, platform::FileDialogResult::Cancelled);
    EXPECT_TRUE(result.paths.empty());
}

}  // namespace
