// The discrete model's Parameters dialog with species 1 alone typed in, by
// its loading, D and s: its box the only species box checked and none of
// the three floated, as a user enters one known species.
#pragma once

#include <string>

#include "app/dialogs/params_dialog.h"

inline void TypeSpeciesOneAlone(platform::Transfer& record, const std::string& loading,
                                const std::string& d, const std::string& s) {
    ParamsText(record, 405) = loading;
    ParamsText(record, 406) = d;
    ParamsText(record, 407) = s;
    for (const int box : {401, 402, 403, 404, 431, 455}) {
        ParamsState(record, box) = box == 401;
    }
    for (const int floated : {408, 415, 422}) {
        ParamsState(record, floated) = false;
    }
}
