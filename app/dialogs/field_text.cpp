#include "app/dialogs/field_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The shortest "%g" text, of up to the nine digits that tell every float
// apart, that reads back as the value narrowed to float.
std::string ShortestFloatText(double value) {
    char text[32];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (digits == 9 ||
            static_cast<float>(std::strtod(text, nullptr)) == static_cast<float>(value)) {
            return text;
        }
    }
}

// Whether the text is one number, blanks after it allowed.
bool IsNumberText(const char* text) {
    char* end = nullptr;
    std::strtod(text, &end);
    if (end == text) {
        return false;
    }
    while (*end == ' ') {
        ++end;
    }
    return *end == '\0';
}

}  // namespace

std::string FieldText(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    std::string shown = text;
    if (shown.size() > kEditFieldChars && IsNumberText(text)) {
        shown = ShortestFloatText(value);
    }
    if (!shown.empty() && shown[0] == '-' && std::strtod(text, nullptr) == 0) {
        shown.erase(0, 1);
    }
    return shown;
}

std::string HeldValueText(const char* format, double value) {
    const std::string shown = FieldText(format, value);
    if (!IsNumberText(shown.c_str()) ||
        static_cast<float>(std::strtod(shown.c_str(), nullptr)) == static_cast<float>(value)) {
        return shown;
    }
    return ShortestFloatText(value);
}
