// Polls of the window thread's message queue by which a running computation
// notices a key press, a busy wait, and the test whether a file exists.
#pragma once

#include <cstdint>

namespace platform {
class Window;
}

// Set by the main window's key-down handler while no run or fit is in
// progress; read and cleared by MainWindowKeyPressed.
extern std::uint8_t bKeyInterrupt;

// Removes the first pending message of the calling thread's queue without
// dispatching it. When it was a key-down, also removes the messages up to the
// key-up and returns true; otherwise (or with nothing pending, or on a worker
// thread) returns false.
bool KeyPressed();

// A computation's last look for a key before it hands over its result: takes
// the pending keyboard messages up to the first key-down, wherever it stands
// in the queue, then those up to its key-up (waiting for it), and returns
// true; false when no key-down is pending. Other messages stay queued. The window
// passes on every input it has received first, so a key pressed after the
// computation's last KeyPressed still counts.
bool KeyPressedSinceLastPoll();

// False for a null window. Otherwise removes at most one keyboard message of
// the main window and returns true when it removed one or bKeyInterrupt was
// set; bKeyInterrupt is cleared.
bool MainWindowKeyPressed(platform::Window* mainWindow);

// Removes the first pending message. When it was a key-down that typed a
// character, stores the character (a signed 8-bit code) in *out, removes the
// messages up to the key-up and returns true. Otherwise returns false and
// leaves *out as it was.
bool GetTypedChar(int* out);

// Removes the first pending message of the main window. When it was a key-down
// that typed a character, writes the character's code with "%d" at (5, 5) in
// the window and returns the code (a signed 8-bit value); otherwise returns -1.
int ReadKeyEcho(platform::Window* mainWindow);

// Waits, without taking any message, until the given number of seconds has
// passed on the steady clock; returns at once for seconds <= 0.
void WaitSeconds(double seconds);

// True when the file can be opened for reading (a folder is not a file).
bool FileExists(const char* path);
