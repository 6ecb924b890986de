#include "numerics/number_prompts.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "numerics/sound_cues.h"
#include "platform/ui.h"

namespace {

// Numbers are read and shown with '.' whatever locale the window system set.
double ReadNumber(const char* text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, nullptr, cLocale);
}

// "%f" or "%e" with six decimals, as printf writes them.
std::string FormatNumber(double value, std::chars_format format, int decimals) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, format, decimals).ptr;
    return std::string(buffer, end);
}

// The default as the entry starts with it: "%f" above 0.01, else "%e". A
// large value whose "%f" text would not fit the entry field gives up decimals
// first, then goes over to "%e", so that the field never cuts its digits.
std::string DefaultEntry(float def) {
    if (!(def > 0.01)) {
        return FormatNumber(def, std::chars_format::scientific, 6);
    }
    for (int decimals = 6; decimals >= 0; --decimals) {
        std::string text = FormatNumber(def, std::chars_format::fixed, decimals);
        if (static_cast<int>(text.size()) <= kNumberEntryChars) {
            return text;
        }
    }
    return FormatNumber(def, std::chars_format::scientific, 6);
}

bool AskNumber(platform::Owner owner, float* result, float def, bool showDefault,
               const char* prompt, const char* caption, const char* defaultCaption,
               bool (*accepts)(const char*)) {
    PlayQuestionSound();
    std::string entry = showDefault ? DefaultEntry(def) : std::string();
    const char* shownCaption = caption ? caption : defaultCaption;
    const char* shownPrompt = prompt ? prompt : "";
    for (;;) {
        const std::optional<std::string> answer =
            platform::promptLine(shownCaption, shownPrompt, entry, kNumberEntryChars, owner);
        EndSound();
        if (!answer) {
            return false;
        }
        if (accepts(answer->c_str())) {
            if (result) {
                *result = static_cast<float>(ReadNumber(answer->c_str()));
            }
            return true;
        }
        platform::beep(platform::Icon::Information);
        entry = *answer;
    }
}

platform::Owner OwnerOf(platform::Window* mainWindow) {
    return mainWindow ? platform::Owner::MainWindow : platform::Owner::None;
}

constexpr const char* kFloatCaption = "enter float";
constexpr const char* kPositiveFloatCaption = "enter positive float";

}  // namespace

bool IsNumber(const char* text) {
    if (!text) {
        return false;
    }
    const float value = static_cast<float>(ReadNumber(text));
    if (!std::isfinite(value)) {
        return false;
    }
    return value != 0 || text[0] == '0';
}

bool IsNonNegativeNumber(const char* text) {
    return IsNumber(text) && static_cast<float>(ReadNumber(text)) >= 0;
}

bool EnterFloat(float* result, float def, bool showDefault, const char* prompt,
                const char* caption) {
    return AskNumber(platform::Owner::None, result, def, showDefault, prompt, caption,
                     kFloatCaption, IsNumber);
}

bool EnterPositiveFloat(float* result, float def, bool showDefault, const char* prompt,
                        const char* caption) {
    return AskNumber(platform::Owner::None, result, def, showDefault, prompt, caption,
                     kPositiveFloatCaption, IsNonNegativeNumber);
}

bool EnterFloatInWindow(platform::Window* mainWindow, float* result, float def, bool showDefault,
                        const char* prompt, const char* caption) {
    return AskNumber(OwnerOf(mainWindow), result, def, showDefault, prompt, caption, kFloatCaption,
                     IsNumber);
}

bool EnterPositiveFloatInWindow(platform::Window* mainWindow, float* result, float def,
                                bool showDefault, const char* prompt, const char* caption) {
    return AskNumber(OwnerOf(mainWindow), result, def, showDefault, prompt, caption,
                     kPositiveFloatCaption, IsNonNegativeNumber);
}
