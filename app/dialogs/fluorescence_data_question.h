// The question every fluorescence command and the FloTools dialog begin
// with when the loaded data are not fluorescence data.
#pragma once

#include "app/dialogs/yes_no_question.h"
#include "data/scan_file.h"
#include "state/fluorescence_options.h"

// True with fluorescence data, else when the user goes on anyway.
inline bool ProceedWithTheData(const char* caption) {
    return bFluorescenceData || AskYesNo(kIntendedForFluorescenceQuestion, caption);
}
