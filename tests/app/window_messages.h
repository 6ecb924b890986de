// Messages posted to the window's queue in a headless session and dispatched
// at once, as the message loop does: a mouse message at a point of the client
// area, a press on a screen button, a message that carries only its code
// (a command, a key, a character), and files dropped on the window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/window.h"
#include "plot/screen_button.h"

namespace windowmessages {

inline void PostMouse(platform::headless::Session& session, platform::WindowHandler& window,
                      platform::Msg kind, int x, int y, unsigned flags = 0) {
    platform::Message message;
    message.kind = kind;
    message.pt = {x, y};
    message.flags = flags;
    session.post(message);
    session.dispatchPending(window);
}

// A press of the left button in the middle of a screen button; the client
// area is as large as the plots' logical drawing space (the session's
// default), so the button's logical units are pixels.
inline void PressButton(platform::headless::Session& session, platform::WindowHandler& window,
                        const CScreenButton& button) {
    PostMouse(session, window, platform::Msg::LButtonDown, (button.iLeft + button.iRight) / 2,
              (button.iTop + button.iBottom) / 2, platform::ModLButton);
}

inline void PostCode(platform::headless::Session& session, platform::WindowHandler& window,
                     platform::Msg kind, int code) {
    platform::Message message;
    message.kind = kind;
    message.code = code;
    session.post(message);
    session.dispatchPending(window);
}

// Files dropped on the window from a file manager.
inline void PostDrop(platform::headless::Session& session, platform::WindowHandler& window,
                     std::vector<std::string> paths) {
    platform::Message message;
    message.kind = platform::Msg::DropFiles;
    message.files = std::move(paths);
    session.post(message);
    session.dispatchPending(window);
}

}  // namespace windowmessages
