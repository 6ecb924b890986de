/*
 * Builds a modal dialog from a template, lets the user edit a transfer record in it, and hands the
 * record back on OK. The constructor makes the widgets, places them in the dialog's grid or a
 * group box's grid, sorts the bound ones by slot and fills them from the record. runTemplateDialog
 * then fits the window to the screen before exec, because fitting changes field widths and may
 * move the controls into a scroll area. On OK, accept reads the widgets through values and asks
 * the caller's check; the accepted values, or an exception from the check, stay in the dialog
 * until runTemplateDialog collects them.
 */
#include "platform/qt/template_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "platform/qt/qt_text.h"

namespace platform::qt {

namespace {

// The widest an edit field is made, in characters; longer texts scroll.
constexpr int kWidestEditChars = 48;
// A field limited to one or two characters is still made this wide.
constexpr int kNarrowestEditChars = 4;
// Room beside the text of an edit field for its margins and the cursor.
constexpr int kEditPadding = 8;
// The narrowest an edit field is made to fit a small screen, in characters.
constexpr int kNarrowestOnSmallScreen = 8;

// Places controls in a grid by their row and column hints, never two in one
// cell. Hinted column c is grid columns 2c (labels) and 2c + 1 (fields);
// controls without a label take both.
class GridPlacer {
  public:
    explicit GridPlacer(QGridLayout* grid) : grid_(grid) {}

    void place(const ControlCell& cell, int row, int col);

  private:
    QGridLayout* grid_;
    // One past the last row in use, so this row is free in every column.
    int nextRow_ = 0;
    // For each row, the column after the rightmost one placed there; a row not seen before starts
    // at 0.
    std::map<int, int> rowEnd_;
    // The row and hinted column of each placed control, not the doubled grid columns.
    std::set<std::pair<int, int>> taken_;
    // Rows given to controls without hints. Such a control spans the row, so a later control
    // hinted to any column of it has to move.
    std::set<int> wholeRows_;
};

}  // namespace

// The widgets of one control: its field (the control itself, or its box) and
// the label of a labelled edit.
struct ControlCell {
    QWidget* field = nullptr;
    // Null for other kinds of control and for an edit whose template text is empty.
    QLabel* label = nullptr;
    // Left empty, the widget fills its cell; with an alignment it keeps its preferred size.
    Qt::Alignment alignment;
};

namespace {

void GridPlacer::place(const ControlCell& cell, int row, int col) {
    if (row < 0 && col < 0) {
        // The row is recorded as a whole, since these controls do not enter their cells in taken_.
        wholeRows_.insert(nextRow_);
        if (cell.label) {
            grid_->addWidget(cell.label, nextRow_, 0);
            // A column span of -1 reaches to the last column of the grid.
            grid_->addWidget(cell.field, nextRow_++, 1, 1, -1, cell.alignment);
        } else {
            grid_->addWidget(cell.field, nextRow_++, 0, 1, -1, cell.alignment);
        }
        return;
    }
    if (row < 0) {
        row = nextRow_;
    } else if (col < 0) {
        col = rowEnd_[row];
    }
    // A control that finds its place occupied keeps its column and moves to the first unused row.
    // If two controls ask for row 0, column 1 of an empty grid, the first gets it and nextRow_
    // becomes 1; the second goes to row 1, in grid columns 2 and 3.
    if (taken_.contains({row, col}) || wholeRows_.contains(row)) {
        row = nextRow_;
    }
    if (cell.label) {
        grid_->addWidget(cell.label, row, 2 * col);
        grid_->addWidget(cell.field, row, 2 * col + 1, cell.alignment);
    } else {
        grid_->addWidget(cell.field, row, 2 * col, 1, 2, cell.alignment);
    }
    taken_.insert({row, col});
    // A row hint may skip rows: a control in row 5 makes 6 the next row, and the rows between stay
    // open to controls that name them.
    nextRow_ = std::max(nextRow_, row + 1);
    rowEnd_[row] = std::max(rowEnd_[row], col + 1);
}

// The width of an edit field that shows this many characters.
int EditWidth(const QLineEdit& edit, int chars) {
    // The width is measured in zeros, so in a proportional font the number of letters that really
    // fit varies with the text.
    return edit.fontMetrics().horizontalAdvance(QString(chars, u'0')) +
           2 * edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + kEditPadding;
}

// Aligned to the top left, so spare room in a larger window gathers at the right and below instead
// of spreading the controls apart. The grid becomes the owner's layout and is owned by it.
QGridLayout* newGrid(QWidget* owner) {
    auto* grid = new QGridLayout(owner);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return grid;
}

}  // namespace

QString controlObjectName(int id) {
    return id < 0 ? QString() : QStringLiteral("control%1").arg(id);
}

TemplateDialog::TemplateDialog(const DialogTemplate& dialog, const Transfer& initial,
                               CanClose canClose, QWidget* parent)
    : QDialog(parent), canClose_(std::move(canClose)) {
    setWindowTitle(qtText(dialog.title));
    setWindowModality(Qt::ApplicationModal);

    auto* outer = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    body_ = body;
    outer->addWidget(body);
    auto* buttons = new QDialogButtonBox(this);
    outer->addWidget(buttons);
    // accept is overridden, so OK goes through canClose before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &TemplateDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TemplateDialog::reject);

    GridPlacer top(newGrid(body));
    // The grid of each group box, by the box's index in the template.
    std::map<int, GridPlacer> groupGrids;
    const std::vector<int> groups = controlGroups(dialog);
    QPushButton* ok = nullptr;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& control = dialog.controls[i];
        // OK and Cancel go to the button row and skip makeControl, so they take no grid cell and
        // no field of the record.
        if (control.kind == Ctl::Ok || control.kind == Ctl::Cancel) {
            const bool isOk = control.kind == Ctl::Ok;
            QPushButton* button =
                buttons->addButton(qtText(control.text), isOk ? QDialogButtonBox::AcceptRole
                                                              : QDialogButtonBox::RejectRole);
            button->setObjectName(controlObjectName(control.id));
            button->setHidden(control.hidden);
            button->setEnabled(!control.disabled);
            // The first OK button that is visible and enabled becomes the default button.
            if (isOk && !ok && !control.hidden && !control.disabled) {
                ok = button;
            }
            continue;
        }
        const ControlCell cell = makeControl(control);
        // The label of an edit is hidden and disabled together with its field.
        for (QWidget* widget : {cell.field, static_cast<QWidget*>(cell.label)}) {
            if (widget) {
                widget->setHidden(control.hidden);
                widget->setEnabled(!control.disabled);
            }
        }
        if (control.kind == Ctl::Group) {
            top.place(cell, control.row, control.col);
            // The box itself stands in the dialog's grid; its own grid is filed under its template
            // index, where the controls that follow look it up.
            groupGrids.emplace(static_cast<int>(i), GridPlacer(newGrid(cell.field)));
        } else {
            // A control whose entry in groups names no box made so far goes into the dialog's
            // grid.
            const auto box = groupGrids.find(groups[i]);
            (box != groupGrids.end() ? box->second : top).place(cell, control.row, control.col);
        }
    }
    for (QAbstractButton* button : buttons->buttons()) {
        // An auto-default button takes Enter while it has the focus, so Cancel could answer in
        // place of the default OK.
        static_cast<QPushButton*>(button)->setAutoDefault(false);
    }
    if (ok) {
        ok->setDefault(true);
    }
    // The record's fields in the order of their slots.
    std::vector<std::size_t> order(bound_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indexes, as bound_ and boundSlots_ share them: slots 2, 0, 1 give the order 1, 2, 0.
    // The sort is stable, so controls with equal slots stay in the order they were made.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return boundSlots_[a] < boundSlots_[b]; });
    std::vector<Bound> inSlotOrder;
    for (std::size_t k : order) {
        inSlotOrder.push_back(bound_[k]);
    }
    // From here on, position i in bound_ is field i of the record, both for filling the controls
    // below and in values. Only the order of the slots counts: slots 0, 5 and 9 become fields 0, 1
    // and 2. boundSlots_ itself stays in creation order.
    bound_ = std::move(inSlotOrder);
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        const Bound& b = bound_[i];
        const bool has = i < initial.fields.size();
        const TransferField field = has ? initial.fields[i] : TransferField{};
        if (b.edit) {
            // The edit's length limit is already set, so a longer text from the record is cut to
            // it.
            b.edit->setText(qtText(field.text));
        } else if (b.button) {
            // Checking a radio clears the one checked before it in its group, so if the record
            // marks several, the last one stays checked.
            b.button->setChecked(field.checked);
        } else if (has && b.label) {
            b.label->setText(qtText(field.text));
        } else if (has && b.group) {
            b.group->setTitle(qtText(field.text));
        }
    }
}

// The widgets are made without a parent and get one when the caller adds them to a grid, so the
// returned cell must be placed. A bound control is also noted in bound_ and boundSlots_, from
// which the constructor builds the record's order.
ControlCell TemplateDialog::makeControl(const ControlTemplate& control) {
    Bound bound;
    ControlCell cell;
    switch (control.kind) {
        case Ctl::Static: {
            auto* label = new QLabel(qtText(control.text));
            // Plain text keeps Qt from reading markup in a text that happens to look like HTML.
            label->setTextFormat(Qt::PlainText);
            label->setObjectName(controlObjectName(control.id));
            bound.label = label;
            cell.field = label;
            break;
        }
        case Ctl::Group: {
            auto* group = new QGroupBox(qtText(control.text));
            group->setObjectName(controlObjectName(control.id));
            bound.group = group;
            cell.field = group;
            break;
        }
        case Ctl::Edit: {
            auto* edit = new QLineEdit;
            edit->setObjectName(controlObjectName(control.id));
            if (control.limit > 0) {
                edit->setMaxLength(control.limit);
            }
            edit->setReadOnly(control.readOnly);
            // A limit of 2 gives a field 4 characters wide, 10 gives 10, and 200 or no limit gives
            // 48.
            edit->setMinimumWidth(
                EditWidth(*edit, std::clamp(control.limit > 0 ? control.limit : kWidestEditChars,
                                            kNarrowestEditChars, kWidestEditChars)));
            bound.edit = edit;
            cell.field = edit;
            if (!control.text.empty()) {
                cell.label = new QLabel(qtText(control.text));
                cell.label->setTextFormat(Qt::PlainText);
                // An ampersand shortcut in the label moves the focus to the edit.
                cell.label->setBuddy(edit);
            }
            break;
        }
        case Ctl::Check:
        case Ctl::Radio:
            bound.button = makeButton(control);
            cell.field = bound.button;
            if (control.pushLike) {
                // Keeps a push-like button at its own width instead of stretching it over the
                // cell.
                cell.alignment = Qt::AlignLeft;
            }
            break;
        case Ctl::Ok:
        case Ctl::Cancel:
            break;
    }
    if (control.bound) {
        // Without a slot of its own, a control takes the number of bound controls made before it:
        // the third one gets 2. The slot must be stored first, while bound_ does not yet count
        // this control. Both vectors grow together, so one index serves both.
        boundSlots_.push_back(control.transferSlot >= 0 ? control.transferSlot
                                                        : static_cast<int>(bound_.size()));
        bound_.push_back(bound);
    }
    return cell;
}

// Check boxes, radio buttons and their push-like forms. Radios are grouped by
// the dialog (see the header), not by their parent widget.
QAbstractButton* TemplateDialog::makeButton(const ControlTemplate& control) {
    QAbstractButton* button = nullptr;
    if (control.pushLike) {
        auto* push = new QPushButton(qtText(control.text));
        push->setCheckable(true);
        // Enter then does not toggle this button when it has the focus.
        push->setAutoDefault(false);
        button = push;
    } else if (control.kind == Ctl::Radio) {
        button = new QRadioButton(qtText(control.text));
    } else {
        button = new QCheckBox(qtText(control.text));
    }
    button->setObjectName(controlObjectName(control.id));
    if (control.kind == Ctl::Radio) {
        // Turns off the exclusivity Qt gives radio buttons with a common parent, so that the
        // button group alone decides which ones exclude each other and one box can hold several
        // groups.
        button->setAutoExclusive(false);
        // radioGroup_ stays set between calls, which is how a later radio joins the group last
        // started, even from another group box.
        if (control.groupStart || !radioGroup_) {
            radioGroup_ = new QButtonGroup(this);
            radioGroup_->setExclusive(true);
        }
        radioGroup_->addButton(button);
    }
    return button;
}

// Reads the widgets in the order of bound_, which is slot order once the constructor is done.
// Bound labels and group titles get a field too, so the positions match those of the record that
// filled the dialog.
Transfer TemplateDialog::values() const {
    Transfer record;
    record.fields.reserve(bound_.size());
    for (const Bound& b : bound_) {
        TransferField field;
        if (b.edit) {
            field.text = b.edit->text().toStdString();
        } else if (b.button) {
            field.checked = b.button->isChecked();
        } else if (b.label) {
            field.text = b.label->text().toStdString();
        } else if (b.group) {
            field.text = b.group->title().toStdString();
        }
        record.fields.push_back(std::move(field));
    }
    return record;
}

void TemplateDialog::accept() {
    // The values are read once, so the record that canClose approves is the very one kept in
    // accepted_.
    Transfer candidate = values();
    try {
        if (canClose_ && !canClose_(candidate)) {
            // The dialog stays open with what the user entered.
            return;
        }
    } catch (...) {
        // The exception is stored instead of leaving through Qt's event loop; runTemplateDialog
        // throws it again after exec has returned.
        failure_ = std::current_exception();
        reject();
        return;
    }
    accepted_ = std::move(candidate);
    QDialog::accept();
}

void TemplateDialog::fitToScreen() {
    // Room the window system's frame takes: the title bar above the dialog
    // and the borders at its sides.
    constexpr QSize kFrame(16, 40);
    // The dialog has not been shown yet, so the parent's screen tells where it will appear.
    const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
    if (!shown) {
        return;
    }
    const QRect free = shown->availableGeometry();
    const QSize room = free.size() - kFrame;
    // A dialog too tall for the screen scrolls up and down, and its scroll
    // bar takes room beside the controls.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With 560 pixels of room and a dialog 700 high, a vertical scroll bar will be needed, so its
    // width is taken off before the edit fields are fitted.
    const int width = room.width() - (sizeHint().height() > room.height() ? bar : 0);
    // Narrows by one character at a time and stops as soon as the dialog fits, so the fields lose
    // no more than needed. narrowEdits invalidates the layouts, which makes each sizeHint here a
    // fresh one.
    for (int chars = kWidestEditChars;
         sizeHint().width() > width && chars >= kNarrowestOnSmallScreen; --chars) {
        narrowEdits(chars);
    }
    const QSize wanted = sizeHint();
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // replaceWidget hands back the old layout item, which the caller must delete; the body widget
    // itself survives and moves into the scroll area next.
    delete layout()->replaceWidget(body_, scroll);
    scroll->setWidget(body_);
    // Room for a scroll bar is added both ways, so that one bar does not take space that then
    // calls for the other. With a bar of 15 and room of 784 by 560, a dialog of 500 by 900 becomes
    // 515 by 560.
    const QSize size = (wanted + QSize(bar, bar)).boundedTo(room);
    resize(size);
    // Centres the dialog in the free area, counting the title bar's height as part of the window.
    move(free.x() + (free.width() - size.width()) / 2,
         free.y() + (free.height() - size.height() - kFrame.height()) / 2);
}

void TemplateDialog::narrowEdits(int chars) {
    for (QLineEdit* edit : body_->findChildren<QLineEdit*>()) {
        // The minimum width only shrinks: a field already narrower than this many characters keeps
        // its width.
        edit->setMinimumWidth(std::min(edit->minimumWidth(), EditWidth(*edit, chars)));
    }
    // Each grid, and the layout holding its box, keep the sizes they last
    // computed until told otherwise.
    for (QLayout* grid : findChildren<QLayout*>()) {
        grid->invalidate();
        if (QWidget* owner = grid->parentWidget()) {
            owner->updateGeometry();
        }
    }
}

Answer runTemplateDialog(const DialogTemplate& dialog, Transfer& record,
                         const TemplateDialog::CanClose& canClose, QWidget* parent) {
    TemplateDialog window(dialog, record, canClose, parent);
    window.fitToScreen();
    const int result = window.exec();
    // Checked before the result, because a failed check also ends the dialog as rejected and would
    // otherwise pass for Cancel.
    if (window.failure()) {
        std::rethrow_exception(window.failure());
    }
    if (result != QDialog::Accepted) {
        return IdCancel;
    }
    record = window.accepted();
    return IdOk;
}

}  // namespace platform::qt
