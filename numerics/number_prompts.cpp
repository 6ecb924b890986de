#include "numerics/number_prompts.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// What the prompt makes of an answer: accepted, refused with a beep (no
// reason), or refused with the reason said in a box.
struct Verdict {
    bool accepted;
    std::string reason;
};

template <class Judge>
bool AskNumber(platform::Owner owner, float* result, float def, bool showDefault,
               const char* prompt, const char* caption, const char* defaultCaption,
               const Judge& judge) {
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
        const Verdict verdict = judge(answer->c_str());
        if (verdict.accepted) {
            if (result) {
                *result = static_cast<float>(ReadNumber(answer->c_str()));
            }
            return true;
        }
        if (verdict.reason.empty()) {
            platform::beep(platform::Icon::Information);
        } else {
            platform::messageBox(verdict.reason, "Input Error",
                                 {.icon = platform::Icon::Exclamation, .owner = owner});
        }
        entry = *answer;
    }
}

Verdict Beeping(bool (*accepts)(const char*), const char* text) {
    return {accepts(text), {}};
}

// A bound as the refusal names it: the field it depends on, else its value.
std::string BoundText(double value, const char* name) {
    if (name) {
        return name;
    }
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7).ptr;
    return std::string(buffer, end);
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
                     kFloatCaption, [](const char* text) { return Beeping(IsNumber, text); });
}

bool EnterPositiveFloat(float* result, float def, bool showDefault, const char* prompt,
                        const char* caption) {
    return AskNumber(platform::Owner::None, result, def, showDefault, prompt, caption,
                     kPositiveFloatCaption,
                     [](const char* text) { return Beeping(IsNonNegativeNumber, text); });
}

bool EnterFloatInWindow(platform::Window* mainWindow, float* result, float def, bool showDefault,
                        const char* prompt, const char* caption) {
    return AskNumber(OwnerOf(mainWindow), result, def, showDefault, prompt, caption, kFloatCaption,
                     [](const char* text) { return Beeping(IsNumber, text); });
}

bool EnterPositiveFloatInWindow(platform::Window* mainWindow, float* result, float def,
                                bool showDefault, const char* prompt, const char* caption) {
    return AskNumber(OwnerOf(mainWindow), result, def, showDefault, prompt, caption,
                     kPositiveFloatCaption,
                     [](const char* text) { return Beeping(IsNonNegativeNumber, text); });
}

std::string NumberRefusal(const NumberField& field, const char* text) {
    std::vector<std::string> bounds;
    if (field.low > -std::numeric_limits<double>::infinity()) {
        bounds.push_back((field.lowIncluded ? "at least " : "above ") +
                         BoundText(field.low, field.lowName));
    }
    if (field.high < std::numeric_limits<double>::infinity()) {
        bounds.push_back((field.highIncluded ? "at most " : "below ") +
                         BoundText(field.high, field.highName));
    }
    if (IsNumber(text)) {
        // Compared as floats, so that a bound typed as shown (7.2) is the
        // bound the field holds.
        const float value = static_cast<float>(ReadNumber(text));
        const float low = static_cast<float>(field.low);
        const float high = static_cast<float>(field.high);
        const bool lowHolds = field.lowIncluded ? value >= low : value > low;
        const bool highHolds = field.highIncluded ? value <= high : value < high;
        if (lowHolds && highHolds) {
            return {};
        }
    }
    std::string refusal = std::string(field.name) + " must be finite";
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        refusal += (i + 1 == bounds.size() ? " and " : ", ") + bounds[i];
    }
    return refusal;
}

bool EnterCheckedFloat(platform::Window* mainWindow, const NumberField& field, float* result,
                       float def, bool showDefault, const char* prompt, const char* caption) {
    return AskNumber(OwnerOf(mainWindow), result, def, showDefault, prompt, caption, kFloatCaption,
                     [&field](const char* text) {
                         std::string reason = NumberRefusal(field, text);
                         return Verdict{reason.empty(), std::move(reason)};
                     });
}
