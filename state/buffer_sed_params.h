// The settings of the buffer-mismatch model: the sedimenting buffer component
// whose signal is added to the model of the sample. The model's dialog and
// simulation set and read them; the distributions read whether it is on.
#pragma once

#include <cstdint>

struct BufferSedParamsRecord {
    std::uint8_t bBufferMismatchOn = 0;        // the model is switched on
    std::uint8_t bExcessInSample = 1;          // the excess buffer signal is on the sample side
    std::uint8_t bExcessInReference = 0;       // ... or on the reference side
    double dSignalSign = 1.0;                  // +1 excess in the sample, -1 in the reference
    std::uint8_t bSubtractBufferFromData = 0;  // the next simulation is subtracted from the data
    double dBufferDiffSample = 86.0;           // D of the sample-side component (1e-7 cm^2/s)
    double dBufferMbSample = 60.0;             // buoyant molar mass of the sample-side component
    double dBufferSedSample = 0.21;            // s of the sample-side component (S)
    double dBufferSignal = 30.0;               // loading signal of the buffer component, >= 0
    std::uint8_t bMeniscusMismatch = 0;        // sample and reference menisci differ
    double dMeniscusDifference = 0.1;          // sample minus reference meniscus (cm)
    double dRelativeConc = 1.0;                // buffer concentration ratio sample / reference
    std::uint8_t bOwnReferenceBuffer = 0;      // the reference holds a buffer of its own
    double dBufferDiffReference = 200.0;       // D of the reference component (1e-7 cm^2/s)
    double dBufferMbReference = 100.0;         // buoyant molar mass of the reference component
    double dBufferSedReference = 0.1;          // s of the reference component (S)
    std::uint8_t bFloatDorMbSample = 0;        // float flags of the fits
    std::uint8_t bFloatSedSample = 0;
    std::uint8_t bFloatBufferSignal = 1;
    std::uint8_t bFloatMeniscusDifference = 0;
    std::uint8_t bFloatRelativeConc = 0;
    std::uint8_t bFloatDorMbReference = 0;
    std::uint8_t bFloatSedReference = 0;

    bool operator==(const BufferSedParamsRecord&) const = default;
};

extern BufferSedParamsRecord BufferSedParams;
