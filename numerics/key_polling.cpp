#include "numerics/key_polling.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "numerics/escape_key.h"
#include "platform/canvas.h"
#include "platform/system.h"
#include "platform/window.h"

std::uint8_t bKeyInterrupt = 0;
std::uint8_t bEscapePressed = 0;

namespace {

using platform::Msg;

// The next message, waiting for one; nothing when none can come (a worker
// thread, or a queue nothing more will be posted to).
std::optional<platform::Message> NextMessage() {
    return platform::takeMessage(platform::Take::Any, -1);
}

// Removes messages up to and including the key-up.
void DrainToKeyUp() {
    for (auto message = NextMessage(); message && message->kind != Msg::KeyUp;
         message = NextMessage()) {
    }
}

// After a key-down has been taken: the character it typed, taking the
// messages up to it. A key that types nothing (Shift, an arrow) is released
// before any character arrives; it gives nothing, with its key-up taken.
std::optional<int> TypedCharacter() {
    for (auto message = NextMessage(); message; message = NextMessage()) {
        if (message->kind == Msg::Char) {
            return static_cast<signed char>(message->code);
        }
        if (message->kind == Msg::KeyUp) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Marks the key-down of Escape among the messages a poll takes.
void NoteEscape(const std::optional<platform::Message>& message) {
    if (message && message->kind == Msg::KeyDown && message->code == platform::KeyEscape) {
        bEscapePressed = 1;
    }
}

bool TookKeyDown() {
    const auto message = platform::takeMessage(platform::Take::Any, 0);
    NoteEscape(message);
    return message && message->kind == Msg::KeyDown;
}

}  // namespace

bool KeyPressed() {
    if (!TookKeyDown()) {
        return false;
    }
    DrainToKeyUp();
    return true;
}

bool KeyPressedSinceLastPoll() {
    for (auto message = platform::takeMessage(platform::Take::Keyboard, 0); message;
         message = platform::takeMessage(platform::Take::Keyboard, 0)) {
        NoteEscape(message);
        if (message->kind == Msg::KeyDown) {
            // Its key-up, waited for; the messages other than keyboard
            // messages stay queued.
            for (auto key = platform::takeMessage(platform::Take::Keyboard, -1);
                 key && key->kind != Msg::KeyUp;
                 key = platform::takeMessage(platform::Take::Keyboard, -1)) {
            }
            return true;
        }
    }
    return false;
}

bool MainWindowKeyPressed(platform::Window* mainWindow) {
    if (!mainWindow) {
        return false;
    }
    const auto taken = platform::takeMessage(platform::Take::Keyboard, 0);
    NoteEscape(taken);
    const bool tookKey = taken.has_value();
    const bool pressed = tookKey || bKeyInterrupt;
    bKeyInterrupt = 0;
    return pressed;
}

bool EscapePressedSinceLastLook() {
    for (auto message = platform::takeMessage(platform::Take::Keyboard, 0); message;
         message = platform::takeMessage(platform::Take::Keyboard, 0)) {
        NoteEscape(message);
    }
    const bool pressed = bEscapePressed != 0;
    bEscapePressed = 0;
    return pressed;
}

bool GetTypedChar(int* out) {
    if (!TookKeyDown()) {
        return false;
    }
    const std::optional<int> typed = TypedCharacter();
    if (!typed) {
        return false;
    }
    if (out) {
        *out = *typed;
    }
    DrainToKeyUp();
    return true;
}

int ReadKeyEcho(platform::Window* mainWindow) {
    if (!mainWindow || !TookKeyDown()) {
        return -1;
    }
    const std::optional<int> typed = TypedCharacter();
    if (!typed) {
        return -1;
    }
    const std::unique_ptr<platform::Canvas> canvas = mainWindow->clientCanvas();
    canvas->textOut({5, 5}, std::to_string(*typed));
    return *typed;
}

void WaitSeconds(double seconds) {
    if (!(seconds > 0)) {
        return;
    }
    const double waitMs = seconds * 1000.0;
    // Elapsed time summed from unsigned differences, so that the wrap of the
    // 32-bit clock does not matter.
    std::uint64_t elapsedMs = 0;
    std::uint32_t last = platform::tickCountMs();
    while (static_cast<double>(elapsedMs) < waitMs) {
        platform::sleepMs(1);
        const std::uint32_t now = platform::tickCountMs();
        elapsedMs += static_cast<std::uint32_t>(now - last);
        last = now;
    }
}

bool FileExists(const char* path) {
    // A folder opens for reading here, but it is not a file.
    std::error_code error;
    if (!path || std::filesystem::is_directory(path, error)) {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        return false;
    }
    std::fclose(file);
    return true;
}
