// The modal boxes and prompts of the Qt back end. All are application-modal
// and must be called on the window thread.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace platform::qt {

// The parent a box gets for its owner: none, the main window, or the dialog
// on top (the main window when no dialog is open).
QWidget* ownerWidget(Owner owner, QWidget* mainWindow);

Answer showMessageBox(std::string_view text, std::string_view caption, const BoxStyle& style,
                      QWidget* parent);
std::optional<std::string> askLine(std::string_view caption, std::string_view prompt,
                                   std::string_view initial, int maxChars, QWidget* parent);
// The text window: the user edits the text and closes the window; the result
// is cut to at most maxBytes bytes of UTF-8, never inside a character.
std::string editTextWindow(std::string_view caption, std::string_view initial, std::size_t maxBytes,
                           QWidget* parent);
std::string cutUtf8(std::string text, std::size_t maxBytes);

}  // namespace platform::qt
