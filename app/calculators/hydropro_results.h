// The result file of the hydrodynamics program HydroPro as the launcher
// reads it: the tool's error lines (those marked "***") and its
// sedimentation-coefficient line, and the message that shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct HydroProResults {
    std::vector<std::string> errorLines;  // from each "***" to the end of its line
    std::string sedimentationLine;        // empty when the file has none
};

// Reads the text of a result file; any text is accepted.
HydroProResults ParseHydroProResults(std::string_view text);
// The "HYDROPRO RESULTS" message: the error lines, the sedimentation
// coefficient and the notes, at most 5000 characters (error lines that do
// not fit are counted instead of shown).
std::string HydroProResultMessage(const HydroProResults& results);
