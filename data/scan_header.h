// The record of one loaded scan: what the header line and the description of
// a scan file say, what the reader derives from them, and the source file's
// time stamps.
#pragma once

#include <cstdint>

// A file time in 100 ns units since 1601-01-01 (the unit of platform::FileTimes).
using FileTime = std::uint64_t;

// Fields in the order of the record; the record is never written as bytes, so
// it keeps the natural alignment of its members.
struct ScanHeader {
    char szDescription[100] = {};  // kept description, NUL-terminated
    char cType = 0;                // R, W, I, V, P or F
    std::int32_t iCell = 0;
    float fTemperature = 0;  // degrees Celsius
    float fRpm = 0;
    double dTime = 0;               // elapsed time in use by the analyses, s
    double dW2t = 0;                // integral of the squared angular velocity, rad^2/s
    float fWavelength = 0;          // nm, fractional in W and V scans
    std::int32_t iReplicates = 0;   // 2 or more: the third column is a standard deviation
    float fMeniscus = 0;            // cm, from the " - meniscus" text, 0 without one
    std::int32_t nPoints = 0;       // points kept
    double dRecordedTime = 0;       // elapsed time as recorded in the file, s
    double dReferenceTime = 0;      // second copy of the recorded time, s
    double dEstAcceleration = 0;    // estimated rotor acceleration, rpm/s
    double dEstAccelDuration = 0;   // estimated duration of the initial acceleration, s
    std::uint8_t bTimeChecked = 0;  // the description carries a mark, or an F scan
    FileTime ftCreation = 0;        // time stamps of the source file
    FileTime ftLastAccess = 0;
    FileTime ftLastWrite = 0;
    std::int32_t bFileTimesValid = 0;  // 1 when the three file times were obtained
    std::uint8_t bFluoSettings = 0;    // 1 for F scans
    float fVoltage = 0;                // fluorescence detector settings, 0 when absent
    std::int32_t iGain = 0;
    std::int32_t iRange = 0;
};
