/*
 * Shows modal boxes and prompts and hands their outcome back as plain values. Each call builds its
 * window on the stack, runs it with exec and reads the widgets before the window is destroyed, so
 * no state is kept between calls. The owner is first turned into a parent widget, and the
 * functions that open a window take that parent, which may be null. Strings come in as UTF-8, are
 * converted for Qt, and are converted back where text is returned.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "platform/shown_text.h"

namespace platform::qt {

namespace {

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::None:
            return QMessageBox::NoIcon;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Stop:
            return QMessageBox::Critical;
    }
    // Reached only by a value outside the cases above; the box then has no icon.
    return QMessageBox::NoIcon;
}

// A box with a short text is narrower than its caption, which the title bar
// then cuts to "…": a spacer below the text makes room for the whole caption
// and the title bar's buttons.
void keepCaptionWhole(QMessageBox& box) {
    constexpr int kTitleBarButtons = 120;
    // If the message box is laid out by something other than a grid, the cast gives null and the
    // box keeps its usual width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) {
        return;
    }
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    // The spacer has no height and spans every column of a new last row, so it widens the box
    // without moving the text or the buttons. The grid takes ownership of it.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QWidget* ownerWidget(Owner owner, QWidget* mainWindow) {
    switch (owner) {
        case Owner::None:
            return nullptr;
        case Owner::MainWindow:
            return mainWindow;
        case Owner::TopDialog:
            // Null when no modal window is open, and the main window is then the parent.
            if (QWidget* top = QApplication::activeModalWidget()) {
                return top;
            }
            return mainWindow;
    }
    return mainWindow;
}

Answer showMessageBox(std::string_view text, std::string_view caption, const BoxStyle& style,
                      QWidget* parent) {
    QMessageBox box(qtIcon(style.icon), qtText(shownText(caption)), qtText(shownBoxText(text)),
                    QMessageBox::NoButton, parent);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    switch (style.buttons) {
        case Buttons::Ok:
            first = box.addButton(QMessageBox::Ok);
            // Escape and closing the box count as a click on the escape button. With OK as the
            // only button, leaving the box in any way answers IdOk.
            box.setEscapeButton(first);
            break;
        case Buttons::OkCancel:
            first = box.addButton(QMessageBox::Ok);
            second = box.addButton(QMessageBox::Cancel);
            box.setEscapeButton(second);
            break;
        case Buttons::YesNo:
            first = box.addButton(QMessageBox::Yes);
            second = box.addButton(QMessageBox::No);
            // This style has no Cancel, so Escape and closing the box answer No.
            box.setEscapeButton(second);
            break;
        case Buttons::YesNoCancel:
            first = box.addButton(QMessageBox::Yes);
            second = box.addButton(QMessageBox::No);
            box.setEscapeButton(box.addButton(QMessageBox::Cancel));
            break;
    }
    // A box with OK alone has no second button, so defaultIsSecond falls back to the first there.
    // With Yes, No and Cancel it picks No.
    box.setDefaultButton(style.defaultIsSecond && second ? second : first);
    keepCaptionWhole(box);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok:
            return IdOk;
        case QMessageBox::Yes:
            return IdYes;
        case QMessageBox::No:
            return IdNo;
        default:
            // Taken for Cancel, and when no standard button was clicked; a box with OK alone then
            // still answers IdOk.
            return style.buttons == Buttons::Ok ? IdOk : IdCancel;
    }
}

std::optional<std::string> askLine(std::string_view caption, std::string_view prompt,
                                   std::string_view initial, int maxChars, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(qtText(caption));
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(qtText(prompt), &dialog));
    auto* edit = new QLineEdit(&dialog);
    // The limit is set before the text, so a longer initial text is cut to it as well. Zero or a
    // negative number leaves the line edit's own limit in place.
    if (maxChars > 0) {
        edit->setMaxLength(maxChars);
    }
    edit->setText(qtText(initial));
    edit->selectAll();
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    edit->setFocus();
    // Cancel, Escape and closing give nullopt, which callers can tell from an empty line confirmed
    // with OK.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return edit->text().toStdString();
}

std::string cutUtf8(std::string text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // The text is longer than maxBytes here, so text[end] is a valid byte: the first one to be
    // dropped. For "aé" (61 C3 A9) and a limit of 2, that byte is A9, a continuation byte; end
    // moves to 1, where C3 starts the character, and "a" remains.
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

std::string editTextWindow(std::string_view caption, std::string_view initial, std::size_t maxBytes,
                           QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(qtText(caption));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(640, 420);
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QPlainTextEdit(&dialog);
    edit->setPlainText(qtText(initial));
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    edit->setFocus();
    // The result is not looked at: Escape and closing return the edited text just as OK does.
    dialog.exec();
    // The limit counts UTF-8 bytes, so it is applied after the conversion and not while the user
    // types.
    return cutUtf8(edit->toPlainText().toStdString(), maxBytes);
}

}  // namespace platform::qt
