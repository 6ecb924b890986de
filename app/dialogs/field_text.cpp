#include "app/dialogs/field_text.h"

#include <cstdio>
#include <cstdlib>

std::string FieldText(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    std::string shown = text;
    if (!shown.empty() && shown[0] == '-' && std::strtod(text, nullptr) == 0) {
        shown.erase(0, 1);
    }
    return shown;
}
