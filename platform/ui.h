// Modal user interface: message boxes, one-line prompts, the text window,
// file dialogs and dialogs built from templates. Every call may be made from
// any thread; a back end that must show windows on the window thread hands
// the request over (see platform/threads.h) and blocks the caller until the
// user has answered.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Exclamation, Stop };
enum Answer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };
enum class Owner { None, MainWindow, TopDialog };

struct BoxStyle {
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Owner owner = Owner::MainWindow;
    bool defaultIsSecond = false;  // the second button (Cancel, No) is the default
};

Answer messageBox(std::string_view text, std::string_view caption, BoxStyle style = {});

// The system's short warning sound for a rejected entry.
void beep(Icon icon);

// One-line input dialog: caption, prompt line, entry field with initial text
// (at most maxChars characters), OK and Cancel. Returns the entry on OK,
// nothing on Cancel.
std::optional<std::string> promptLine(std::string_view caption, std::string_view prompt,
                                      std::string_view initial, int maxChars, Owner owner);

// Blocking multi-line text window; returns the text the user left in it, cut
// to maxChars characters.
std::string editText(std::string_view caption, std::string_view initial, std::size_t maxChars);

struct FileFilter {
    std::string description;
    std::string
        patterns;  // "*.ra1;*.ra2": case-insensitive; "*.*" also matches names without a dot
};

struct FileDialogSpec {
    std::string title;
    std::vector<FileFilter> filters;
    int filterIndex = 1;  // 1-based
    std::string initialFolder;
    std::string initialName;
    std::string defaultExt;  // "" and "*" mean none
    bool multiSelect = false;
};

struct FileDialogResult {
    enum Status { Ok, Cancelled, Failed } status = Cancelled;
    long errorCode = 0;
    std::vector<std::string> paths;  // absolute paths of the chosen files
    int filterIndex = 1;
};

FileDialogResult openFileDialog(const FileDialogSpec& spec);
// Never requires the chosen file to exist; asks before an existing file is
// chosen, so that no file is replaced without a question.
FileDialogResult saveFileDialog(const FileDialogSpec& spec);

// Dialog templates: data describing the controls of a modal dialog.
enum class Ctl { Static, Group, Edit, Check, Radio, Ok, Cancel };

// The values a number may take: from low to high, each bound included or not.
struct ValueRange {
    double low = 0;
    double high = 0;
    bool lowIncluded = true;
    bool highIncluded = true;
};

// What an edit field holds: free text, a number within a range, or any
// finite number (a baseline, an offset, the logarithm of a constant). The
// program checks on OK that each shown, enabled field holds what it declares
// and refuses to show a template whose editable field declares nothing.
enum class Holds { Undeclared, Text, Number, AnyNumber };
struct FieldContent {
    Holds holds = Holds::Undeclared;
    ValueRange range{};  // of a Number
    // The name a refusal gives the field where its label does not say it;
    // empty: the label.
    std::string name;
    // The check box that must be checked for the field to count (a
    // species' present box); -1: none.
    int onlyWith = -1;
    // Why the range has its low bound, said after the refusal of a number
    // below it where the range alone does not tell; empty: nothing more.
    std::string why;
};

// Two number fields whose values must keep their order: the value of lower
// below that of upper (s min below s max, meniscus below bottom).
struct FieldOrder {
    int lower;
    int upper;
};

struct ControlTemplate {
    int id = -1;
    Ctl kind = Ctl::Static;
    std::string text;
    int limit = 15;           // characters an edit field takes
    bool groupStart = false;  // a radio button that starts a new group
    bool hidden = false, disabled = false, readOnly = false, pushLike = false;
    bool bound = true;  // takes part in the transfer record
    // The control's field in the transfer record; -1: its place among the
    // bound controls. A template that moves a bound control elsewhere in
    // the list gives its bound controls their fields, so that the record
    // keeps its meaning.
    int transferSlot = -1;
    int row = -1, col = -1;  // layout hints; -1 lets the back end place the control
    // The last control of the open group box: the controls after it stand
    // outside the box.
    bool endsGroup = false;
    FieldContent content{};  // of an edit field
};

struct DialogTemplate {
    int id = 0;
    std::string title;
    std::vector<ControlTemplate> controls;
    // Checked on OK between fields that are both shown and enabled.
    std::vector<FieldOrder> orders{};
};

// The field of the transfer record that the control at the index of
// dialog.controls fills: its transferSlot, else its place among the bound
// controls; -1 for an unbound control.
int transferField(const DialogTemplate& dialog, std::size_t controlIndex);

// The group box that holds each control of the dialog, as its index in
// dialog.controls, or -1. A group box holds the controls after it up to the
// one marked endsGroup, the next group box or the end of the list; group
// boxes, OK and Cancel stand in no box, and endsGroup outside a box means
// nothing.
std::vector<int> controlGroups(const DialogTemplate& dialog);

// The transfer record: one field per bound control, in creation order. Edit
// and static fields use text, check boxes and radio buttons use checked.
struct TransferField {
    std::string text;
    bool checked = false;
    friend bool operator==(const TransferField&, const TransferField&) = default;
};
struct Transfer {
    std::vector<TransferField> fields;
    friend bool operator==(const Transfer&, const Transfer&) = default;
};

// Shows the dialog with the record's values; on OK the record receives the
// controls' values and canClose (when given) may refuse to close, usually
// after showing a message box. Cancel leaves the record untouched.
Answer runDialog(const DialogTemplate& dialog, Transfer& record,
                 const std::function<bool(const Transfer&)>& canClose = {});

}  // namespace platform
