// The solver's diagnostics log: a text file per thread number in the
// temporary folder, written only while diagnostics are switched on. The first
// call writes the opening line; the file is created by the first write of the
// object and appended to afterwards, and closed after every write.
#include <cstdio>

#include "lamm/lamm_ideal.h"
#include "numerics/error_box.h"
#include "platform/system.h"

void CLammIdeal::DebugLog(const char* text) {
    if (szDebugPath.empty()) {
        char name[64];
        std::snprintf(name, sizeof name, "/debug_t%d.txt", iThreadNumber);
        szDebugPath = platform::tempFolder() + name;
        char header[200];
        std::snprintf(header, sizeof header,
                      "starting new debugging session for Lamm equation s = %.4f S, D = %.3f F", fS,
                      fD * 1e7);
        szDebugHeader = header;
        WriteDebugText(szDebugHeader.c_str());
    }
    if (text != nullptr) {
        WriteDebugText(text);
    }
}

void CLammIdeal::WriteDebugText(const char* text) {
    std::FILE* file = std::fopen(szDebugPath.c_str(), bDebugFileCreated ? "a" : "w");
    if (file == nullptr) {
        const std::string message =
            "\n\aAttention: could not open " + szDebugPath + " to write debugging info";
        ErrorBox(message.c_str(), 0);
        return;
    }
    bDebugFileCreated = 1;
    std::fputs(text, file);
    std::fclose(file);
}
