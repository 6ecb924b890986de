// Open and save dialogs. Filters keep the program's descriptions; their
// patterns match names whatever the case of the letters, and "*.*" also
// matches names without a dot.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/ui.h"

namespace platform::qt {

// The wildcard patterns of a filter ("*.ra1;*.RA2") made case-insensitive:
// "*.[rR][aA]1", "*.[rR][aA]2".
QStringList caseInsensitivePatterns(const std::string& patterns);
// A Qt name filter "description (patterns)" for the filter.
QString nameFilterOf(const FileFilter& filter);

FileDialogResult runFileDialog(const FileDialogSpec& spec, bool save, QWidget* parent);

}  // namespace platform::qt
