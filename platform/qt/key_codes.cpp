/*
 * Maps Qt's key numbers to virtual codes by arithmetic where both sides run in sequence, and
 * through a table for the rest. Keypad plus and minus are settled before either, as the table
 * knows only one code for each sign. Nothing here keeps state, so a result depends on the event or
 * flags passed in alone.
 */
#include "platform/qt/key_codes.h"

#include "platform/window.h"

namespace platform::qt {

namespace {

// Keys outside the letter, digit and function-key ranges.
struct KeyPair {
    int qt;
    int vk;
};
// Several Qt keys may share a code: Backtab, which Qt sends for Shift+Tab, counts as Tab, and
// keypad Enter as Return.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, KeyBack},  {Qt::Key_Tab, KeyTab},       {Qt::Key_Backtab, KeyTab},
    {Qt::Key_Return, KeyReturn},   {Qt::Key_Enter, KeyReturn},  {Qt::Key_Shift, KeyShift},
    {Qt::Key_Control, KeyControl}, {Qt::Key_Alt, KeyMenu},      {Qt::Key_Escape, KeyEscape},
    {Qt::Key_Space, KeySpace},     {Qt::Key_PageUp, KeyPrior},  {Qt::Key_PageDown, KeyNext},
    {Qt::Key_End, KeyEnd},         {Qt::Key_Home, KeyHome},     {Qt::Key_Left, KeyLeft},
    {Qt::Key_Up, KeyUp},           {Qt::Key_Right, KeyRight},   {Qt::Key_Down, KeyDown},
    {Qt::Key_Insert, KeyInsert},   {Qt::Key_Delete, KeyDelete}, {Qt::Key_Plus, 0xBB},
    {Qt::Key_Equal, 0xBB},         {Qt::Key_Comma, 0xBC},       {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},        {Qt::Key_Slash, 0xBF},       {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Pause, 0x13},
};

}  // namespace

int virtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Without this test the table would turn keypad plus into 0xBB. Keypad digits have no such
    // case and give the same codes as the main row.
    if (keypad && key == Qt::Key_Plus) {
        return KeyAdd;
    }
    if (keypad && key == Qt::Key_Minus) {
        return KeySubtract;
    }
    // For example, Key_C lies 2 above Key_A and gives 'A' + 2 = 'C'; likewise F5 below gives KeyF1
    // + 4.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return 'A' + (key - Qt::Key_A);
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return '0' + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return KeyF1 + (key - Qt::Key_F1);
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.qt == key) {
            return pair.vk;
        }
    }
    return 0;
}

// Modifiers and buttons not tested here, such as the keypad modifier or the middle button, leave
// no trace in the flags.
unsigned messageFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    unsigned flags = 0;
    if (modifiers & Qt::ShiftModifier) {
        flags |= ModShift;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= ModCtrl;
    }
    if (modifiers & Qt::AltModifier) {
        flags |= ModAlt;
    }
    if (buttons & Qt::LeftButton) {
        flags |= ModLButton;
    }
    if (buttons & Qt::RightButton) {
        flags |= ModRButton;
    }
    return flags;
}

}  // namespace platform::qt
