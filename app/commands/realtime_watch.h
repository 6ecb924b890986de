// The real-time update of scan files: while a run goes on the instrument
// writes numbered scan files ("%05d" and the cell's extension) into the data
// folder; once a minute the window's timer looks for new numbers, reloads
// the data set, runs the current model (or the EQ TEST) and shows when the
// data last changed, until a key or the stop command ends it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/numbered_scan_probe.h"
#include "platform/time_of_day.h"

struct RealtimeWatchState {
    static constexpr int kTimerId = 13;
    int interval = 60000;  // ms
    std::uint8_t bInterrupted = 0;
    std::uint8_t bStopping = 0;
    std::uint8_t bKeepGoing = 0;  // EQ TEST: new series take the default ranges unasked
    std::uint8_t bAllCells = 0;   // EQ TEST: also probe the extensions of cells 1-8
    std::uint8_t bNoAutoRange = 0;
    std::uint8_t bRangeAdjusted = 0;
    std::uint8_t bTemperatureWarned = 0;
    int firstNumber = 1;
    int knownNumber = 0;
    int lastNumber = 0;
    int filesPerLoad = 20;
    NumberedScanProbe probe;
    std::vector<std::string> newFiles;  // paths found by the last probe, in load order
    platform::TimeOfDay lastChanged;
    std::string status1, status2;
};

extern RealtimeWatchState RealtimeWatch;
