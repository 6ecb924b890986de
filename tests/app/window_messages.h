// Messages posted to the window's queue in a headless session and dispatched
// at once, as the message loop does: a mouse message at a point of the client
// area, and a message that carries only its code (a command, a key, a
// character).
#pragma once

#include "platform/headless/headless.h"
#include "platform/window.h"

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

inline void PostCode(platform::headless::Session& session, platform::WindowHandler& window,
                     platform::Msg kind, int code) {
    platform::Message message;
    message.kind = kind;
    message.code = code;
    session.post(message);
    session.dispatchPending(window);
}

}  // namespace windowmessages
