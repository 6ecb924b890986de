// How far a series of sets came, as the one box that says it stopped tells
// it: Generate Series and the series of fits word it alike.
#pragma once

#include <string>

#include "numerics/arrays.h"

// "N sets written" ("1 set written").
std::string SetsWrittenText(int written);

// "series stopped: " and the sets written, as a series stopped by a key
// says it.
std::string SeriesStoppedText(int written);
// Why a series stopped, followed by "series stopped: " and the sets written.
std::string SeriesStoppedText(const std::string& why, int written);

// The failure that ended a series, its text followed by "series stopped: "
// and the sets written, to pass on to the window, whose box then says both.
NumericalFailure SeriesStoppedBy(const NumericalFailure& failure, int written);
