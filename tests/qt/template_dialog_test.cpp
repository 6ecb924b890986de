// Dialogs built from templates: the transfer record in and out, OK refused by
// the validation, edit limits, radio groups, hidden and disabled controls,
// records of the wrong length, the layout, and the modal path of the loop.
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>
#include <stdexcept>

#include "platform/qt/template_dialog.h"
#include "tests/qt/qt_test_support.h"

namespace {

using namespace velmor_qt_test;
using platform::ControlTemplate;
using platform::Ctl;
using platform::DialogTemplate;
using platform::Transfer;
using platform::TransferField;

// Finds a control by the object name made from its template id. The widget type must match too: a
// wrong type gives null, which lets a test check what kind of widget was built.
template <class Widget>
Widget* control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(platform::qt::controlObjectName(id));
}

// The click is handled before this returns, including any validation that OK starts and any box
// that opens from it. The assertion leaves only this helper, not the calling test.
void press(QWidget* dialog, int id) {
    QPushButton* button = control<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr) << "button " << id;
    button->click();
}

// Being unbound, OK and Cancel have no field in the transfer record.
ControlTemplate okButton() {
    return {.id = platform::IdOk, .kind = Ctl::Ok, .text = "OK", .bound = false};
}
ControlTemplate cancelButton() {
    return {.id = platform::IdCancel, .kind = Ctl::Cancel, .text = "Cancel", .bound = false};
}

TransferField text(std::string value) {
    return {.text = std::move(value)};
}
// Check boxes and radio buttons carry their state in checked and leave the text empty.
TransferField state(bool on) {
    return {.text = {}, .checked = on};
}

// A bound label, an edit, a check box and a radio pair; the title line is
// not bound.
DialogTemplate speciesDialog() {
    // The record has one field per bound control in the order listed: ids 9 to 13 are fields 0 to
    // 4. A bound control added here shifts the later fields, so speciesRecord() and the tests that
    // read fields[1] must change with it.
    return {
        .id = 400,
        .title = "Species",
        .controls =
            {
                {.kind = Ctl::Static, .text = "one species", .bound = false},
                {.id = 9, .kind = Ctl::Static, .text = "label"},
                {.id = 10, .kind = Ctl::Edit, .text = "s (S)"},
                {.id = 11, .kind = Ctl::Check, .text = "fit s"},
                {.id = 12, .kind = Ctl::Radio, .text = "use ff0", .groupStart = true},
                {.id = 13, .kind = Ctl::Radio, .text = "use M"},
                okButton(),
                cancelButton(),
            },
    };
}

// The label, the edit, the cleared check box, then the radio pair with its first button on.
Transfer speciesRecord() {
    return {{text("4.4 S"), text("1.5"), state(false), state(true), state(false)}};
}

class TemplateDialogTest : public QtFixture {};

TEST_F(TemplateDialogTest, OkReturnsTheEditedValuesInCreationOrder) {
    QString title, shownEdit;
    bool shownRadio = false;
    Qt::WindowModality modality = Qt::NonModal;
    // runDialog blocks until the dialog closes, so the script works on the dialog from inside its
    // loop. What it reads there is kept in locals and checked after runDialog has returned.
    ModalScript script({[&](QWidget* dialog) {
        title = dialog->windowTitle();
        modality = dialog->windowModality();
        auto* edit = control<QLineEdit>(dialog, 10);
        ASSERT_NE(edit, nullptr);
        shownEdit = edit->text();
        shownRadio = control<QRadioButton>(dialog, 12)->isChecked();
        // The selection makes the typed keys replace the 1.5 instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, "2.25");
        control<QAbstractButton>(dialog, 11)->click();
        // Turning on radio 13 also clears 12, which is why both of the last two fields change in
        // the expected record.
        control<QAbstractButton>(dialog, 13)->click();
        press(dialog, platform::IdOk);
    }});
    Transfer record = speciesRecord();
    EXPECT_EQ(platform::runDialog(speciesDialog(), record), platform::IdOk);
    // The label's field comes back as it went in, since a bound label takes part in the record
    // although the user cannot edit it.
    EXPECT_EQ(record,
              (Transfer{{text("4.4 S"), text("2.25"), state(true), state(false), state(true)}}));
    EXPECT_EQ(title, "Species");
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(shownEdit, "1.5");
    EXPECT_TRUE(shownRadio);
    EXPECT_TRUE(script.finished());
}

TEST_F(TemplateDialogTest, EnterInAnEditPressesOk) {
    ModalScript script({[](QWidget* dialog) {
        auto* edit = control<QLineEdit>(dialog, 10);
        edit->setFocus();
        edit->setText("7");
        // The key goes to the edit, not to the button, so the dialog must treat Enter as its
        // default button.
        QTest::keyClick(edit, Qt::Key_Return);
    }});
    Transfer record = speciesRecord();
    EXPECT_EQ(platform::runDialog(speciesDialog(), record), platform::IdOk);
    EXPECT_EQ(record.fields[1], text("7"));
}

TEST_F(TemplateDialogTest, CancelEscapeAndClosingLeaveTheRecordUntouched) {
    using Close = std::function<void(QWidget*)>;
    // Three separate routes out of a dialog, all expected to give IdCancel.
    const std::pair<const char*, Close> ways[] = {
        {"Cancel", [](QWidget* dialog) { press(dialog, platform::IdCancel); }},
        {"Escape", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
        {"close", [](QWidget* dialog) { dialog->close(); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        // An ordinary reference for the lambda to capture, as C++17 does not allow capturing a
        // structured binding.
        const Close& close = way;
        bool validated = false;
        ModalScript script({[&](QWidget* dialog) {
            // Both an edit and a check box are changed first, so a dialog that wrote its controls
            // back on cancelling would be noticed.
            control<QLineEdit>(dialog, 10)->setText("99");
            control<QAbstractButton>(dialog, 11)->click();
            close(dialog);
        }});
        Transfer record = speciesRecord();
        // This validation accepts everything and only notes that it was called: cancelling must
        // not validate at all.
        EXPECT_EQ(platform::runDialog(speciesDialog(), record,
                                      [&](const Transfer&) { return validated = true; }),
                  platform::IdCancel);
        EXPECT_EQ(record, speciesRecord());
        EXPECT_FALSE(validated);
        EXPECT_TRUE(script.finished());
    }
}

// The validation refuses the first OK with a box over the dialog; the dialog
// stays open with what the user typed, and the second OK closes it.
TEST_F(TemplateDialogTest, RefusedOkKeepsTheDialogOpenUntilTheValuesPass) {
    QWidget* firstDialog = nullptr;
    QWidget* boxParent = nullptr;
    QString kept;
    // One action for each window in turn: the dialog, the box over it, and the same dialog again
    // once the box is closed.
    ModalScript script({
        [&](QWidget* dialog) {
            firstDialog = dialog;
            control<QLineEdit>(dialog, 10)->setText("-1");
            // Pressed after this action returns: the box it brings up is the
            // script's next window.
            QTimer::singleShot(0, dialog, [dialog] { press(dialog, platform::IdOk); });
        },
        [&](QWidget* box) {
            boxParent = box->parentWidget();
            // Return presses the box's default button, which closes it and lets the validation go
            // on to return false.
            QTest::keyClick(box, Qt::Key_Return);
        },
        [&](QWidget* dialog) {
            // A refused OK must not build a new dialog; the same widget comes back with its text.
            EXPECT_EQ(dialog, firstDialog);
            kept = control<QLineEdit>(dialog, 10)->text();
            control<QLineEdit>(dialog, 10)->setText("3");
            press(dialog, platform::IdOk);
        },
    });
    std::vector<std::string> candidates;
    Transfer record = speciesRecord();
    // Called at each OK with the values then in the controls. The text "-1" is noted, brings up
    // the box and gives false; "3" is noted and gives true, which closes the dialog. std::stod
    // throws on text that is not a number, so the script types only numbers.
    const auto positive = [&](const Transfer& candidate) {
        candidates.push_back(candidate.fields[1].text);
        if (std::stod(candidate.fields[1].text) > 0) {
            return true;
        }
        // The box belongs to the topmost dialog rather than the main window; the parent check at
        // the end of the test relies on this.
        platform::messageBox(
            "s must be positive", "Species",
            {.icon = platform::Icon::Exclamation, .owner = platform::Owner::TopDialog});
        // The record is captured by reference, so this sees the caller's own copy while the dialog
        // is still open.
        EXPECT_EQ(record, speciesRecord()) << "the record changes only when the dialog closes";
        return false;
    };
    EXPECT_EQ(platform::runDialog(speciesDialog(), record, positive), platform::IdOk);
    // Exactly two entries: the validation ran once for each OK, in order.
    EXPECT_EQ(candidates, (std::vector<std::string>{"-1", "3"}));
    EXPECT_EQ(record.fields[1], text("3"));
    EXPECT_EQ(kept, "-1");
    EXPECT_EQ(boxParent, firstDialog);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
}

// The exception starts inside a button click, deep in the dialog's own event loop, and still has
// to come out of runDialog as the same type, with the record unchanged.
TEST_F(TemplateDialogTest, FailingValidationClosesTheDialogAndReachesTheCaller) {
    ModalScript script({[](QWidget* dialog) {
        control<QLineEdit>(dialog, 10)->setText("2");
        press(dialog, platform::IdOk);
    }});
    Transfer record = speciesRecord();
    EXPECT_THROW(
        platform::runDialog(speciesDialog(), record,
                            [](const Transfer&) -> bool { throw std::runtime_error("no model"); }),
        std::runtime_error);
    EXPECT_EQ(record, speciesRecord());
    // A modal window left behind would keep blocking input to the other windows.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The limit applies both to the text set from the record and to the keys typed later, and a
// read-only edit takes no keys.
TEST_F(TemplateDialogTest, EditsTakeNoMoreThanTheirLimit) {
    const DialogTemplate dialog{
        .title = "Limits",
        .controls =
            {
                {.id = 20, .kind = Ctl::Edit, .text = "", .limit = 15},
                {.id = 21, .kind = Ctl::Edit, .text = "", .limit = 1000},
                {.id = 22, .kind = Ctl::Edit, .text = "", .limit = 15, .readOnly = true},
                okButton(),
            },
    };
    int shortLimit = 0, longLimit = 0;
    bool readOnly = false;
    ModalScript script({[&](QWidget* window) {
        auto* shortEdit = control<QLineEdit>(window, 20);
        shortLimit = shortEdit->maxLength();
        longLimit = control<QLineEdit>(window, 21)->maxLength();
        shortEdit->setFocus();
        // Puts the cursor at the end with nothing selected. Selected text would be replaced by the
        // keys, and the limit would not be what stops them.
        shortEdit->end(false);
        QTest::keyClicks(shortEdit, "6789");
        auto* fixed = control<QLineEdit>(window, 22);
        readOnly = fixed->isReadOnly();
        fixed->setFocus();
        QTest::keyClicks(fixed, "x");
        press(window, platform::IdOk);
    }});
    // 400 characters, far above the short limit but under 1000, so the path must come back whole.
    const std::string path(400, 'p');
    Transfer record{{text("0123456789abcdefghij"), text(path), text("fixed")}};
    EXPECT_EQ(platform::runDialog(dialog, record), platform::IdOk);
    EXPECT_EQ(shortLimit, 15);
    EXPECT_EQ(longLimit, 1000);
    EXPECT_TRUE(readOnly);
    // The 20 characters given are cut to the first 15, ending in e. The edit is then full, so 6789
    // is dropped.
    EXPECT_EQ(record, (Transfer{{text("0123456789abcde"), text(path), text("fixed")}}));
}

// Two radio groups with edits between the radios of the first: a click
// clears the other radios of its own group only.
TEST_F(TemplateDialogTest, RadioGroupsAreExclusiveAndIndependent) {
    // The first group is 30, 32 and 34, with edits between them that do not end it; groupStart on
    // 40 begins the second, 40 and 41.
    const DialogTemplate dialog{
        .title = "Gradient",
        .controls =
            {
                {.id = 30, .kind = Ctl::Radio, .text = "compressible solvent", .groupStart = true},
                {.id = 31, .kind = Ctl::Edit, .text = "compressibility"},
                {.id = 32, .kind = Ctl::Radio, .text = "sedimenting cosolute"},
                {.id = 33, .kind = Ctl::Edit, .text = "loading"},
                {.id = 34, .kind = Ctl::Radio, .text = "CsCl"},
                {.id = 40, .kind = Ctl::Radio, .text = "ideal", .groupStart = true},
                {.id = 41, .kind = Ctl::Radio, .text = "nonideal"},
                {.id = 42, .kind = Ctl::Check, .text = "plot", .pushLike = true},
                okButton(),
            },
    };
    bool pushLikeCheckable = false;
    ModalScript script({[&](QWidget* window) {
        // From 30 and 40 on: 32 clears 30, 41 clears 40 but leaves 32 alone, and 34 clears 32.
        // That ends with 34 and 41 on.
        control<QAbstractButton>(window, 32)->click();
        control<QAbstractButton>(window, 41)->click();
        control<QAbstractButton>(window, 34)->click();
        // A push-like check box is built as a checkable QPushButton; any other widget class would
        // give null here.
        auto* push = control<QPushButton>(window, 42);
        ASSERT_NE(push, nullptr);
        pushLikeCheckable = push->isCheckable();
        push->click();
        press(window, platform::IdOk);
    }});
    // The fields follow the controls, not the groups: 30 to 34 with the two edits in between, then
    // 40, 41 and the push-like 42.
    Transfer record{{state(true), text("4.5"), state(false), text("1"), state(false), state(true),
                     state(false), state(false)}};
    EXPECT_EQ(platform::runDialog(dialog, record), platform::IdOk);
    EXPECT_EQ(record, (Transfer{{state(false), text("4.5"), state(false), text("1"), state(true),
                                 state(false), state(true), state(true)}}));
    EXPECT_TRUE(pushLikeCheckable);
}

TEST_F(TemplateDialogTest, HiddenAndDisabledControlsKeepTheirValues) {
    const DialogTemplate dialog{
        .title = "Options",
        .controls =
            {
                {.id = 50, .kind = Ctl::Edit, .text = "hidden label", .hidden = true},
                {.id = 51, .kind = Ctl::Check, .text = "automatic", .disabled = true},
                {.id = 52, .kind = Ctl::Edit, .text = ""},
                {.id = 53, .kind = Ctl::Check, .text = "unused", .hidden = true, .bound = false},
                okButton(),
            },
    };
    // Each flag starts at the value that fails, so the test cannot pass if the script never ran.
    bool hiddenShown = true, disabledEnabled = true, unboundShown = true, otherShown = false;
    ModalScript script({[&](QWidget* window) {
        hiddenShown = control<QLineEdit>(window, 50)->isVisible();
        // The text beside a hidden edit must not show either. Any visible label with that text
        // turns the flag on.
        for (QLabel* label : window->findChildren<QLabel*>()) {
            hiddenShown = hiddenShown || (label->text() == "hidden label" && label->isVisible());
        }
        auto* automatic = control<QAbstractButton>(window, 51);
        disabledEnabled = automatic->isEnabled();
        // Sends mouse events as a user would. The box starts checked, so a click that got through
        // would clear it and change the record.
        QTest::mouseClick(automatic, Qt::LeftButton);
        unboundShown = control<QAbstractButton>(window, 53)->isVisible();
        otherShown = control<QLineEdit>(window, 52)->isVisible();
        press(window, platform::IdOk);
    }});
    // Three fields for four controls: 53 is unbound, while the hidden 50 and the disabled 51 keep
    // their places in the record.
    Transfer record{{text("hidden value"), state(true), text("2")}};
    EXPECT_EQ(platform::runDialog(dialog, record), platform::IdOk);
    EXPECT_EQ(record, (Transfer{{text("hidden value"), state(true), text("2")}}));
    EXPECT_FALSE(hiddenShown);
    EXPECT_FALSE(disabledEnabled);
    EXPECT_FALSE(unboundShown);
    EXPECT_TRUE(otherShown);
}

// A record of the wrong length: missing fields start empty or cleared, extra
// ones are ignored, and OK gives one field per bound control.
TEST_F(TemplateDialogTest, RecordOfTheWrongLengthIsFittedToTheControls) {
    struct Case {
        const char* name;
        Transfer given;
        QString shownEdit;
        bool shownCheck;
    };
    // The dialog has five bound controls. The short record stops after the edit, so the check box
    // starts cleared; the long one has seven fields, the last two of which belong to no control.
    const Case cases[] = {
        {"empty", {}, "", false},
        {"short", {{text("label"), text("8")}}, "8", false},
        {"long",
         {{text("label"), text("8"), state(true), state(false), state(true), text("extra"),
           state(true)}},
         "8",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString edit;
        // Starts as true, so the false expected for the empty and short records has to come from
        // the dialog.
        bool check = true;
        ModalScript script({[&](QWidget* dialog) {
            edit = control<QLineEdit>(dialog, 10)->text();
            check = control<QAbstractButton>(dialog, 11)->isChecked();
            press(dialog, platform::IdOk);
        }});
        Transfer record = c.given;
        EXPECT_EQ(platform::runDialog(speciesDialog(), record), platform::IdOk);
        // After OK the record has five fields whether it went in with none, two or seven.
        EXPECT_EQ(record.fields.size(), 5u);
        EXPECT_EQ(edit, c.shownEdit);
        EXPECT_EQ(check, c.shownCheck);
    }
}

// A parameter dialog of the usual shape: a title line, three group boxes,
// labelled edits, check boxes, two radio groups, a read-only path and a
// push-like button.
DialogTemplate sampleDialog() {
    // The limit of 15 suits the numbers, but the 26 characters of the sample path would be cut, so
    // that edit asks for 1000.
    const auto edit = [](int id, std::string label, int row, int col, int limit = 15) {
        return ControlTemplate{.id = id,
                               .kind = Ctl::Edit,
                               .text = std::move(label),
                               .limit = limit,
                               .row = row,
                               .col = col};
    };
    const auto button = [](int id, Ctl kind, std::string label, int row, int col) {
        return ControlTemplate{
            .id = id, .kind = kind, .text = std::move(label), .row = row, .col = col};
    };
    DialogTemplate dialog{.id = 866, .title = "Sedimentation Parameters", .controls = {}};
    // The heading and the group boxes are unbound and have no id: they take no field and are not
    // counted among the controls by the layout test.
    ControlTemplate heading{
        .kind = Ctl::Static, .text = "Parameters of the simulated sedimentation", .bound = false};
    ControlTemplate solution{
        .kind = Ctl::Group, .text = "Solution", .bound = false, .row = 1, .col = 0};
    // The copy keeps the kind, row 1 and being unbound, and moves to column 1, beside the Solution
    // box.
    ControlTemplate sedimentation = solution;
    sedimentation.text = "Sedimentation";
    sedimentation.col = 1;
    ControlTemplate files{.kind = Ctl::Group, .text = "Cosolute Files", .bound = false};
    // The radios 110 and 112 form one group; the start set on 114 below keeps 114 and 115 apart
    // from them.
    ControlTemplate useS = button(110, Ctl::Radio, "use s (S)", 0, 0);
    useS.groupStart = true;
    ControlTemplate compressible = button(114, Ctl::Radio, "compressible solvent", 2, 0);
    compressible.groupStart = true;
    ControlTemplate path = edit(120, "density(c) file", -1, 0, 1000);
    path.readOnly = true;
    ControlTemplate load = button(121, Ctl::Check, "Load New File", -1, 0);
    load.pushLike = true;
    ControlTemplate save = button(122, Ctl::Check, "save cosolute data", -1, 0);
    save.disabled = true;
    // The list order sets the order of the record's fields, and the controls follow the box they
    // belong to. Moving an entry means changing sampleRecord() as well.
    dialog.controls = {
        heading,
        solution,
        edit(101, "density [g/ml]", 0, 0),
        edit(102, "viscosity [cP]", 1, 0),
        edit(103, "vbar [ml/g]", 2, 0),
        button(104, Ctl::Check, "fit vbar", 3, 0),
        sedimentation,
        useS,
        edit(111, "", 0, 1),
        button(112, Ctl::Radio, "use ff0", 1, 0),
        edit(113, "", 1, 1),
        compressible,
        button(115, Ctl::Radio, "sedimenting cosolute", 3, 0),
        files,
        path,
        load,
        save,
        okButton(),
        cancelButton(),
    };
    return dialog;
}

Transfer sampleRecord() {
    // Thirteen values, one for each bound control from 101 to 122. Each radio group has one button
    // on: 110 in the first, 115 in the second.
    return {{text("0.99823"), text("1.002"), text("0.73"), state(true), state(true), text("4.4"),
             state(false), text("1.2"), state(false), state(true),
             text("/data/cosolute/density.txt"), state(false), state(false)}};
}

// The controls the dialog made for the template, with their places in it.
std::vector<QWidget*> controlsOf(QWidget* dialog) {
    std::vector<QWidget*> found;
    // The search goes down through all levels, so controls inside group boxes are found. The name
    // prefix leaves out the labels and helper widgets that Qt or the layout adds, and hidden
    // controls have no place to check.
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (widget->objectName().startsWith("control") && widget->isVisible()) {
            found.push_back(widget);
        }
    }
    return found;
}

QRect placeIn(QWidget* dialog, QWidget* widget) {
    // A widget's own geometry is relative to its parent, which may be a group box. Mapping to the
    // dialog makes places from different boxes comparable.
    return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
}

// Every control is shown at least at its minimum size, inside the dialog,
// and no two overlap (a group box holds its own controls).
TEST_F(TemplateDialogTest, LayoutGivesEveryControlItsOwnRoom) {
    std::vector<QWidget*> controls;
    QImage shot;
    QRect bounds;
    ModalScript script({[&](QWidget* dialog) {
        // Measured while the dialog is open, when the layout has given the controls their real
        // sizes. After it closes only the number of pointers is used, not the widgets.
        controls = controlsOf(dialog);
        bounds = dialog->rect();
        shot = dialog->grab().toImage();
        for (QWidget* a : controls) {
            SCOPED_TRACE(a->objectName().toStdString());
            EXPECT_GE(a->width(), a->minimumSizeHint().width());
            EXPECT_GE(a->height(), a->minimumSizeHint().height());
            EXPECT_TRUE(bounds.contains(placeIn(dialog, a)));
            for (QWidget* b : controls) {
                // A widget that contains another overlaps it by nature, so such pairs are left
                // out.
                if (a != b && !a->isAncestorOf(b) && !b->isAncestorOf(a)) {
                    EXPECT_FALSE(placeIn(dialog, a).intersects(placeIn(dialog, b)))
                        << b->objectName().toStdString();
                }
            }
        }
        press(dialog, platform::IdCancel);
    }});
    Transfer record = sampleRecord();
    EXPECT_EQ(platform::runDialog(sampleDialog(), record), platform::IdCancel);
    EXPECT_EQ(controls.size(), 15u) << "13 bound controls, OK and Cancel";
    ASSERT_TRUE(saveScreenshot(shot, "template_dialog.png"));
}

// A box that the template ends holds only its own controls: the controls
// after it stand in the dialog below the box, outside its frame, and a
// later box holds its controls again.
TEST_F(TemplateDialogTest, ControlsAfterAnEndedBoxStandBelowIt) {
    const auto edit = [](int id, std::string label, int row) {
        return ControlTemplate{.id = id, .kind = Ctl::Edit, .text = std::move(label), .row = row};
    };
    ControlTemplate lastSpecies = edit(407, "s", 2);
    // The flag goes on the last control inside the box: 407 still belongs to Species 1, and the
    // check box after it is the first one outside.
    lastSpecies.endsGroup = true;
    ControlTemplate lastBoundary = edit(437, "bottom", 1);
    lastBoundary.endsGroup = true;
    const DialogTemplate dialog{
        .id = 400,
        .title = "noninteracting species model",
        .controls = {
            {.id = 90, .kind = Ctl::Group, .text = "Species 1", .bound = false},
            edit(405, "conc", 0),
            edit(406, "MW", 1),
            lastSpecies,
            {.id = 431, .kind = Ctl::Check, .text = "fit TI noise"},
            {.id = 455, .kind = Ctl::Check, .text = "fit RI noise"},
            {.id = 91, .kind = Ctl::Group, .text = "Boundaries", .bound = false},
            edit(435, "meniscus", 0),
            lastBoundary,
            {.id = 438, .kind = Ctl::Edit, .text = "Tolerance"},
            okButton(),
            cancelButton(),
        }};
    QRect speciesBox, boundaryBox, tiNoise, riNoise, tolerance;
    std::map<int, QWidget*> boxOf;
    QImage shot;
    ModalScript script({[&](QWidget* window) {
        auto* species = control<QGroupBox>(window, 90);
        auto* boundaries = control<QGroupBox>(window, 91);
        for (int id : {405, 406, 407, 431, 455, 435, 437, 438}) {
            QWidget* widget = control<QWidget>(window, id);
            // Null stands for a control that is in neither box.
            boxOf[id] = species->isAncestorOf(widget)      ? species
                        : boundaries->isAncestorOf(widget) ? boundaries
                                                           : nullptr;
        }
        speciesBox = placeIn(window, species);
        boundaryBox = placeIn(window, boundaries);
        tiNoise = placeIn(window, control<QWidget>(window, 431));
        riNoise = placeIn(window, control<QWidget>(window, 455));
        tolerance = placeIn(window, control<QWidget>(window, 438));
        shot = window->grab().toImage();
        press(window, platform::IdCancel);
    }});
    // Eight fields in list order: three for the first box, the two noise check boxes, two for the
    // second box, then the tolerance.
    Transfer record{{text("0.5"), text("50000"), text("4.4"), state(true), state(false),
                     text("6.0"), text("7.2"), text("0.010")}};
    EXPECT_EQ(platform::runDialog(dialog, record), platform::IdCancel);
    // The dialog is closed by now, so these pointers serve only as identities to compare and must
    // not be dereferenced.
    QWidget* const species = boxOf[405];
    ASSERT_NE(species, nullptr);
    EXPECT_EQ(boxOf[406], species);
    EXPECT_EQ(boxOf[407], species);
    EXPECT_EQ(boxOf[431], nullptr);
    EXPECT_EQ(boxOf[455], nullptr);
    ASSERT_NE(boxOf[435], nullptr);
    EXPECT_NE(boxOf[435], species);
    EXPECT_EQ(boxOf[437], boxOf[435]);
    EXPECT_EQ(boxOf[438], nullptr);
    // From here the checks go down the dialog: species box, TI, RI, boundaries box, tolerance.
    // Together they show that the controls between the boxes keep their listed order on the screen
    // too.
    EXPECT_GE(tiNoise.top(), speciesBox.bottom());
    EXPECT_GT(riNoise.top(), tiNoise.top());
    EXPECT_GE(boundaryBox.top(), riNoise.bottom());
    EXPECT_GE(tolerance.top(), boundaryBox.bottom());
    ASSERT_TRUE(saveScreenshot(shot, "template_dialog_ended_boxes.png"));
}

// A command that opens a dialog holds back the next message until the
// dialog is closed.
TEST_F(TemplateDialogTest, NothingIsDispatchedWhileTheDialogIsOpen) {
    Recorder recorder;
    bool dialogOpen = false;
    std::vector<int> dispatchedWhileOpen;
    // Runs for each message the window dispatches. During command 1 it is still inside runDialog,
    // so a message delivered too early would enter it a second time with dialogOpen set and be
    // noted.
    recorder.react = [&](const platform::Message& m) {
        if (dialogOpen) {
            dispatchedWhileOpen.push_back(m.code);
        }
        // Only command 1 opens a dialog; command 2 is just recorded, so one script action is
        // enough.
        if (m.kind == platform::Msg::Command && m.code == 1) {
            Transfer record = speciesRecord();
            dialogOpen = true;
            platform::runDialog(speciesDialog(), record);
            dialogOpen = false;
        }
    };
    ModalScript script({[&](QWidget* dialog) {
        // OK is pressed after the dialog's loop has handled the posted
        // message's turn: the events run in the order they were posted.
        window().postMessage(message(platform::Msg::Command, 2));
        QTimer::singleShot(0, dialog, [dialog] { press(dialog, platform::IdOk); });
    }});
    window().postMessage(message(platform::Msg::Command, 1));
    // Command 2 was posted while the dialog was open. Waiting for both commands shows that it was
    // held back and not lost.
    ASSERT_TRUE(runUntil(recorder, [&] { return recorder.commands().size() == 2; }));
    EXPECT_EQ(recorder.commands(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(dispatchedWhileOpen.empty());
}

}  // namespace
