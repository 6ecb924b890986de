// Modal dialogs built from a DialogTemplate, with their transfer record.
//
// Layout: every control takes the grid cell of its row and column hints; a
// control with neither hint takes the whole next row, one with only a column
// hint that column of the next row, one with only a row hint the next free
// column of that row, and one whose cell is taken the next row. Edit labels
// line up: a cell is a label column and a field column. A group box frames the controls
// that platform::controlGroups gives it (those after it up to the one that
// ends the box); their hints are cells of the box's own grid, and the controls
// after the box stand in the dialog's grid again.
// OK and Cancel stand in the button row at the bottom. A dialog larger than
// the free part of its screen shows its controls in a scroll area, so that OK
// and Cancel stay on screen.
//
// Radio buttons form exclusive groups: a radio with groupStart (or the first
// radio of the dialog) starts a group, and every later radio joins the group
// last started, whatever other controls stand between them.
//
// An edit's template text, when given, is its label, shown before the field.
#pragma once

#include <QDialog>
#include <QString>
#include <exception>
#include <functional>
#include <vector>

#include "platform/ui.h"

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform::qt {

struct ControlCell;

// The object name of the widget made for the control with this id; controls
// with a negative id get none.
QString controlObjectName(int id);

class TemplateDialog : public QDialog {
  public:
    using CanClose = std::function<bool(const Transfer&)>;

    // The controls start from the record's values; fields the record lacks
    // start empty (edits) or cleared (buttons), and texts keep the template's.
    TemplateDialog(const DialogTemplate& dialog, const Transfer& initial, CanClose canClose,
                   QWidget* parent);

    // The controls' values: one field per bound control, in creation order.
    Transfer values() const;
    // What canClose accepted when the dialog closed with OK.
    const Transfer& accepted() const { return accepted_; }
    // An exception canClose threw; it closed the dialog as cancelled.
    std::exception_ptr failure() const { return failure_; }

    // OK: closes only when canClose accepts the values.
    void accept() override;

    // A dialog wider than the free part of the screen first narrows its edit
    // fields (their texts scroll inside them); one that still does not fit
    // puts its controls into a scroll area inside the free part. A dialog
    // that fits is left as it is.
    void fitToScreen();

  private:
    // The widget of a bound control: exactly one pointer is set.
    struct Bound {
        QLabel* label = nullptr;
        QGroupBox* group = nullptr;
        QLineEdit* edit = nullptr;
        QAbstractButton* button = nullptr;
    };

    // Narrows the edit fields wider than the given characters to that many.
    void narrowEdits(int chars);

    ControlCell makeControl(const ControlTemplate& control);
    QAbstractButton* makeButton(const ControlTemplate& control);

    CanClose canClose_;
    QWidget* body_ = nullptr;
    std::vector<Bound> bound_;
    // The field of the transfer record of each bound control, in the order
    // the controls were made.
    std::vector<int> boundSlots_;
    QButtonGroup* radioGroup_ = nullptr;
    Transfer accepted_;
    std::exception_ptr failure_;
};

// Runs the dialog application-modally over parent. On OK the record becomes
// the controls' values; Cancel, Escape and closing leave it untouched. An
// exception of canClose closes the dialog and is rethrown here.
Answer runTemplateDialog(const DialogTemplate& dialog, Transfer& record,
                         const TemplateDialog::CanClose& canClose, QWidget* parent);

}  // namespace platform::qt
