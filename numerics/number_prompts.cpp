#include "numerics/number_prompts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "numerics/refused_value.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"

namespace {

// "%f" or "%e" with six decimals, as printf writes them.
std::string FormatNumber(double value, std::chars_format format, int decimals) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, format, decimals).ptr;
    return std::string(buffer, end);
}

// The default as the entry starts with it: "%f" above 0.01, else "%e". A
// value whose "%f" would read back as another float (a limit of 7.02999973 cm
// is "7.030000", which reads 7.0300002) is shown with the digits that keep
// it, so that taking the entry as offered keeps the value. A large value
// whose text would not fit the entry field gives up decimals first, then
// goes over to "%e", so that the field never cuts its digits.
std::string DefaultEntry(float def) {
    if (!(def > 0.01)) {
        return FormatNumber(def, std::chars_format::scientific, 6);
    }
    if (std::string text = FloatTextReadingBack(def);
        static_cast<int>(text.size()) <= kNumberEntryChars) {
        return text;
    }
    for (int decimals = 6; decimals >= 0; --decimals) {
        std::string text = FormatNumber(def, std::chars_format::fixed, decimals);
        if (static_cast<int>(text.size()) <= kNumberEntryChars) {
            return text;
        }
    }
    return FormatNumber(def, std::chars_format::scientific, 6);
}

// Asks until the refusal of the answer is empty or the user cancels; the
// entry starts with `entry`, and after a refusal with the answer as typed.
template <class Refusal>
bool AskNumber(platform::Owner owner, float* result, std::string entry, const char* prompt,
               const char* caption, const char* defaultCaption, const Refusal& refusal) {
    PlayQuestionSound();
    const char* shownCaption = caption ? caption : defaultCaption;
    const char* shownPrompt = prompt ? prompt : "";
    for (;;) {
        const std::optional<std::string> answer =
            platform::promptLine(shownCaption, shownPrompt, entry, kNumberEntryChars, owner);
        EndSound();
        if (!answer) {
            return false;
        }
        const std::string reason = refusal(answer->c_str());
        if (reason.empty()) {
            if (result) {
                // A typed "-0" is stored as 0, which shows and writes as "0".
                *result = static_cast<float>(ReadFieldNumber(*answer).value) + 0.0f;
            }
            return true;
        }
        platform::messageBox(reason, "Input Error",
                             {.icon = platform::Icon::Exclamation, .owner = owner});
        entry = *answer;
    }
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

// The field a plain prompt asks for, as its refusal names it: the prompt line
// without a leading "enter " and without the trailing marks that lead to the
// entry (":", "?", "=", "<"), else the caption.
std::string PromptFieldName(const char* prompt, const char* caption) {
    std::string name = prompt && *prompt ? prompt : caption;
    for (const char* lead : {"enter ", "Enter "}) {
        if (name.rfind(lead, 0) == 0) {
            name.erase(0, std::char_traits<char>::length(lead));
        }
    }
    const std::size_t end = name.find_last_not_of(" :?=<");
    name.erase(end == std::string::npos ? 0 : end + 1);
    return name.empty() ? "the entry" : name;
}

bool AskPlainNumber(platform::Owner owner, float* result, float def, bool showDefault,
                    const char* prompt, const char* caption, bool nonNegative) {
    const char* defaultCaption = nonNegative ? kPositiveFloatCaption : kFloatCaption;
    const std::string name = PromptFieldName(prompt, caption ? caption : defaultCaption);
    NumberField field{.name = name.c_str()};
    if (nonNegative) {
        field.low = 0;
    }
    return AskNumber(owner, result, showDefault ? DefaultEntry(def) : std::string(), prompt,
                     caption, defaultCaption,
                     [&field](const char* text) { return NumberRefusal(field, text); });
}

}  // namespace

bool IsNumber(const char* text) {
    return text && ReadFieldNumber(text).why().empty();
}

bool IsNonNegativeNumber(const char* text) {
    return IsNumber(text) && static_cast<float>(ReadFieldNumber(text).value) >= 0;
}

bool EnterFloat(float* result, float def, bool showDefault, const char* prompt,
                const char* caption) {
    return AskPlainNumber(platform::Owner::None, result, def, showDefault, prompt, caption, false);
}

bool EnterPositiveFloat(float* result, float def, bool showDefault, const char* prompt,
                        const char* caption) {
    return AskPlainNumber(platform::Owner::None, result, def, showDefault, prompt, caption, true);
}

bool EnterFloatInWindow(platform::Window* mainWindow, float* result, float def, bool showDefault,
                        const char* prompt, const char* caption) {
    return AskPlainNumber(OwnerOf(mainWindow), result, def, showDefault, prompt, caption, false);
}

bool EnterPositiveFloatInWindow(platform::Window* mainWindow, float* result, float def,
                                bool showDefault, const char* prompt, const char* caption) {
    return AskPlainNumber(OwnerOf(mainWindow), result, def, showDefault, prompt, caption, true);
}

namespace {

// "<name> must be <what>" and the field's bounds: "..., at least 1 and at
// most 10".
std::string RefusalText(const NumberField& field, const char* what) {
    std::vector<std::string> bounds;
    if (field.low > -std::numeric_limits<double>::infinity()) {
        bounds.push_back((field.lowIncluded ? "at least " : "above ") +
                         BoundText(field.low, field.lowName));
    }
    if (field.high < std::numeric_limits<double>::infinity()) {
        bounds.push_back((field.highIncluded ? "at most " : "below ") +
                         BoundText(field.high, field.highName));
    }
    std::string refusal = std::string(field.name) + " must be " + what;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        refusal += (i + 1 == bounds.size() ? " and " : ", ") + bounds[i];
    }
    return refusal;
}

}  // namespace

std::string NumberRefusal(const NumberField& field, const char* text) {
    if (IsNumber(text)) {
        // Compared as floats, so that a bound typed as shown (7.2) is the
        // bound the field holds.
        const float value = static_cast<float>(ReadFieldNumber(text).value);
        const float low = static_cast<float>(field.low);
        const float high = static_cast<float>(field.high);
        const bool lowHolds = field.lowIncluded ? value >= low : value > low;
        const bool highHolds = field.highIncluded ? value <= high : value < high;
        if (lowHolds && highHolds) {
            return {};
        }
    }
    return RefusalText(field, "finite");
}

bool NumberFieldAccepts(const NumberField& field, float def) {
    return NumberRefusal(field, DefaultEntry(def).c_str()).empty();
}

bool EnterCheckedFloat(platform::Window* mainWindow, const NumberField& field, float* result,
                       float def, bool showDefault, const char* prompt, const char* caption) {
    return AskNumber(OwnerOf(mainWindow), result, showDefault ? DefaultEntry(def) : std::string(),
                     prompt, caption, kFloatCaption,
                     [&field](const char* text) { return NumberRefusal(field, text); });
}

bool EnterCheckedFloat(platform::Window* mainWindow, const NumberField& field, float* result,
                       float def, bool showDefault, const char* prompt, const char* caption,
                       const std::function<std::string(float)>& check) {
    const auto refusal = [&field, &check](const char* text) {
        std::string why = NumberRefusal(field, text);
        return why.empty() ? check(static_cast<float>(ReadFieldNumber(text).value) + 0.0f) : why;
    };
    return AskNumber(OwnerOf(mainWindow), result, showDefault ? DefaultEntry(def) : std::string(),
                     prompt, caption, kFloatCaption, refusal);
}

bool EnterCheckedCount(platform::Window* mainWindow, const NumberField& field, int* result, int def,
                       const char* prompt, const char* caption) {
    float answer = 0;
    // A count has no fraction: 5.8 is not taken for 5.
    const auto refusal = [&field](const char* text) {
        std::string why = NumberRefusal(field, text);
        const float value = static_cast<float>(ReadFieldNumber(text).value);
        if (why.empty() && std::floor(value) != value) {
            why = RefusalText(field, "a whole number");
        }
        return why;
    };
    if (!AskNumber(OwnerOf(mainWindow), &answer, std::to_string(def), prompt, caption,
                   kFloatCaption, refusal)) {
        return false;
    }
    // Whole counts only; the bounds keep the count within an int.
    constexpr float kLargestCount = 2.0e9f;
    *result = static_cast<int>(std::clamp(std::floor(answer), -kLargestCount, kLargestCount));
    return true;
}
