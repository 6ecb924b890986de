// The window handler the program starts with: the main window's title, a
// File menu with About and Exit, and a white client area showing the
// program's name. The analysis window takes its place once it exists.
#pragma once

#include <string>
#include <utility>

#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace velmor {

inline constexpr const char* kProgramName = "Sedimentation Analysis";
inline constexpr int kCmExit = 24310;
inline constexpr int kCmAbout = 221;

// Sets only text and id; the other fields of the item, popup among them, keep their defaults until
// the caller fills them.
inline platform::MenuItem menuItem(std::string text, int id) {
    platform::MenuItem item;
    item.text = std::move(text);
    item.id = id;
    return item;
}

class StartupWindow : public platform::WindowHandler {
  public:
    // Needs an installed platform back end, since it works on the main window at once.
    StartupWindow() {
        platform::Window& window = platform::mainWindow();
        window.setTitle(kProgramName);
        platform::MenuItem file = menuItem("&File", 0);
        file.popup = {menuItem("&About", kCmAbout), platform::MenuItem{},
                      menuItem("E&xit", kCmExit)};
        window.setMenu({file}, {});
    }

    void onMessage(const platform::Message& message) override {
        if (message.kind == platform::Msg::Size) {
            // The name is centred on the client size, so a resize has to repaint the whole area
            // and not just the newly exposed strip, or the name would stay at its old centre.
            platform::mainWindow().invalidate(true);
        }
        // The code is compared with the menu ids for commands alone.
        if (message.kind != platform::Msg::Command) {
            return;
        }
        if (message.code == kCmExit) {
            platform::postQuit(0);
        } else if (message.code == kCmAbout) {
            platform::BoxStyle style;
            style.icon = platform::Icon::Information;
            platform::messageBox(kProgramName, "About", style);
        }
    }

    bool onPaint(platform::Canvas& canvas, bool, platform::Rect update) override {
        canvas.fillRect(update, platform::rgb(255, 255, 255));
        platform::Font font;
        font.height = 30;
        font.weight = 700;
        canvas.setFont(font);
        canvas.setTextColor(platform::rgb(0, 0, 0));
        canvas.setTransparentBackground(true);
        canvas.setTextAlign(platform::AlignCenter | platform::AlignBaseline);
        const platform::Size size = canvas.deviceSize();
        // The middle of the client area gives the text's baseline, not its vertical centre: at 800
        // by 600 the baseline lies at (400, 300) and the capitals stand above it.
        canvas.textOut({size.cx / 2, size.cy / 2}, kProgramName);
        return true;
    }
};

}  // namespace velmor
