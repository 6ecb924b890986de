#include "platform/qt/template_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace platform::qt {

namespace {

// The widest an edit field is made, in characters; longer texts scroll.
constexpr int kWidestEditChars = 48;
constexpr int kNarrowestEditChars = 4;

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

// Places widgets in a grid by the controls' row and column hints, never two
// in one cell.
class GridPlacer {
  public:
    explicit GridPlacer(QGridLayout* grid) : grid_(grid) {}

    void place(QWidget* widget, int row, int col) {
        if (row < 0) {
            row = nextRow_;
            col = std::max(col, 0);
        } else if (col < 0) {
            col = rowEnd_[row];
        }
        if (taken_.contains({row, col})) {
            row = nextRow_;
        }
        grid_->addWidget(widget, row, col);
        taken_.insert({row, col});
        nextRow_ = std::max(nextRow_, row + 1);
        rowEnd_[row] = std::max(rowEnd_[row], col + 1);
    }

  private:
    QGridLayout* grid_;
    int nextRow_ = 0;
    std::map<int, int> rowEnd_;
    std::set<std::pair<int, int>> taken_;
};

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
    outer->addWidget(body);
    auto* buttons = new QDialogButtonBox(this);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TemplateDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TemplateDialog::reject);

    GridPlacer top(newGrid(body));
    std::optional<GridPlacer> inGroup;
    QPushButton* ok = nullptr;
    for (const ControlTemplate& control : dialog.controls) {
        if (control.kind == Ctl::Ok || control.kind == Ctl::Cancel) {
            const bool isOk = control.kind == Ctl::Ok;
            QPushButton* button =
                buttons->addButton(qtText(control.text), isOk ? QDialogButtonBox::AcceptRole
                                                              : QDialogButtonBox::RejectRole);
            button->setObjectName(controlObjectName(control.id));
            button->setHidden(control.hidden);
            button->setEnabled(!control.disabled);
            if (isOk && !ok && !control.hidden && !control.disabled) {
                ok = button;
            }
            continue;
        }
        QWidget* widget = makeControl(control);
        widget->setHidden(control.hidden);
        widget->setEnabled(!control.disabled);
        if (control.kind == Ctl::Group) {
            top.place(widget, control.row, control.col);
            inGroup.emplace(newGrid(widget));
        } else {
            (inGroup ? *inGroup : top).place(widget, control.row, control.col);
        }
    }
    for (QAbstractButton* button : buttons->buttons()) {
        static_cast<QPushButton*>(button)->setAutoDefault(false);
    }
    if (ok) {
        ok->setDefault(true);
    }
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        const Bound& b = bound_[i];
        const bool has = i < initial.fields.size();
        const TransferField field = has ? initial.fields[i] : TransferField{};
        if (b.edit) {
            b.edit->setText(qtText(field.text));
        } else if (b.button) {
            b.button->setChecked(field.checked);
        } else if (has && b.label) {
            b.label->setText(qtText(field.text));
        } else if (has && b.group) {
            b.group->setTitle(qtText(field.text));
        }
    }
}

QWidget* TemplateDialog::makeControl(const ControlTemplate& control) {
    Bound bound;
    QWidget* widget = nullptr;
    switch (control.kind) {
        case Ctl::Static: {
            auto* label = new QLabel(qtText(control.text));
            label->setTextFormat(Qt::PlainText);
            label->setObjectName(controlObjectName(control.id));
            bound.label = label;
            widget = label;
            break;
        }
        case Ctl::Group: {
            auto* group = new QGroupBox(qtText(control.text));
            group->setObjectName(controlObjectName(control.id));
            bound.group = group;
            widget = group;
            break;
        }
        case Ctl::Edit: {
            auto* edit = new QLineEdit;
            edit->setObjectName(controlObjectName(control.id));
            if (control.limit > 0) {
                edit->setMaxLength(control.limit);
            }
            edit->setReadOnly(control.readOnly);
            const int chars = std::clamp(control.limit > 0 ? control.limit : kWidestEditChars,
                                         kNarrowestEditChars, kWidestEditChars);
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(chars, u'0')) +
                                  2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                  edit->textMargins().left() + edit->textMargins().right() + 8);
            bound.edit = edit;
            widget = edit;
            if (!control.text.empty()) {
                auto* cell = new QWidget;
                auto* row = new QHBoxLayout(cell);
                row->setContentsMargins(0, 0, 0, 0);
                auto* label = new QLabel(qtText(control.text));
                label->setTextFormat(Qt::PlainText);
                label->setBuddy(edit);
                row->addWidget(label);
                row->addWidget(edit, 1);
                widget = cell;
            }
            break;
        }
        case Ctl::Check:
        case Ctl::Radio:
            bound.button = makeButton(control);
            widget = bound.button;
            break;
        case Ctl::Ok:
        case Ctl::Cancel:
            break;
    }
    if (control.bound) {
        bound_.push_back(bound);
    }
    return widget;
}

// Check boxes, radio buttons and their push-like forms. Radios are grouped by
// the dialog (see the header), not by their parent widget.
QAbstractButton* TemplateDialog::makeButton(const ControlTemplate& control) {
    QAbstractButton* button = nullptr;
    if (control.pushLike) {
        auto* push = new QPushButton(qtText(control.text));
        push->setCheckable(true);
        push->setAutoDefault(false);
        button = push;
    } else if (control.kind == Ctl::Radio) {
        button = new QRadioButton(qtText(control.text));
    } else {
        button = new QCheckBox(qtText(control.text));
    }
    button->setObjectName(controlObjectName(control.id));
    if (control.kind == Ctl::Radio) {
        button->setAutoExclusive(false);
        if (control.groupStart || !radioGroup_) {
            radioGroup_ = new QButtonGroup(this);
            radioGroup_->setExclusive(true);
        }
        radioGroup_->addButton(button);
    }
    return button;
}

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
    Transfer candidate = values();
    try {
        if (canClose_ && !canClose_(candidate)) {
            return;
        }
    } catch (...) {
        failure_ = std::current_exception();
        reject();
        return;
    }
    accepted_ = std::move(candidate);
    QDialog::accept();
}

Answer runTemplateDialog(const DialogTemplate& dialog, Transfer& record,
                         const TemplateDialog::CanClose& canClose, QWidget* parent) {
    TemplateDialog window(dialog, record, canClose, parent);
    const int result = window.exec();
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
