#include "platform/qt/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>

namespace platform::qt {

namespace {

QString caseInsensitive(const QString& pattern) {
    if (pattern == "*.*") {
        return "*";
    }
    QString result;
    for (const QChar c : pattern) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower != upper) {
            result += '[';
            result += lower;
            result += upper;
            result += ']';
        } else {
            result += c;
        }
    }
    return result;
}

// The preferred size, kept inside the screen's free area.
QSize detailDialogSize(const QScreen* screen) {
    const QSize preferred(900, 560);
    if (!screen) {
        return preferred;
    }
    return preferred.boundedTo(screen->availableGeometry().size() * 0.9);
}

}  // namespace

QStringList caseInsensitivePatterns(const std::string& patterns) {
    QStringList result;
    const QStringList parts =
        QString::fromStdString(patterns).split(QRegularExpression("[;\\s]+"), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        result << caseInsensitive(part);
    }
    return result;
}

// The patterns go in a last pair of parentheses, which the dialog reads and,
// with HideNameFilterDetails, keeps out of sight; the description shows as it is.
QString nameFilterOf(const FileFilter& filter) {
    QStringList patterns = caseInsensitivePatterns(filter.patterns);
    if (patterns.isEmpty()) {
        patterns << "*";
    }
    return QString::fromStdString(filter.description) + " (" + patterns.join(' ') + ")";
}

FileDialogResult runFileDialog(const FileDialogSpec& spec, bool save, QWidget* parent) {
    QFileDialog dialog(parent, QString::fromStdString(spec.title));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Scan files are told apart by size and date too: the detail view at a
    // size that shows name, size, type and date in full.
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(detailDialogSize(dialog.screen()));
    QStringList filters;
    for (const FileFilter& filter : spec.filters) {
        filters << nameFilterOf(filter);
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(spec.filterIndex - 1, filters.first()));
    }
    if (!spec.initialFolder.empty()) {
        dialog.setDirectory(QString::fromStdString(spec.initialFolder));
    }
    if (!spec.initialName.empty()) {
        dialog.selectFile(QString::fromStdString(spec.initialName));
    }
    QString suffix = QString::fromStdString(spec.defaultExt);
    while (suffix.startsWith('.')) {
        suffix.remove(0, 1);
    }
    if (!suffix.isEmpty() && suffix != "*") {
        dialog.setDefaultSuffix(suffix);
    }
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A file that exists is never replaced without a question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(spec.multiSelect ? QFileDialog::ExistingFiles
                                            : QFileDialog::ExistingFile);
    }

    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted) {
        result.status = FileDialogResult::Cancelled;
        return result;
    }
    result.status = FileDialogResult::Ok;
    for (const QString& path : dialog.selectedFiles()) {
        result.paths.push_back(QFileInfo(path).absoluteFilePath().toStdString());
    }
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    result.filterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : spec.filterIndex;
    return result;
}

}  // namespace platform::qt
