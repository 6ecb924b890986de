// The buffer-mismatch model's bookkeeping: the check that refuses it beside
// models it cannot serve, the species slot that carries the buffer signal in
// the discrete-species models, and the entries of its dialog taken over into
// the settings.
#pragma once

#include <cstdint>

class TXLAWindow;

// The menu command of the model's dialog ("Corrections for &Buffer
// Sedimentation").
inline constexpr int kBufferSedCommand = 552;

// The interference-data note was shown (once per program run).
extern std::uint8_t bInterferenceNoteShown;

// True when the buffer model may run with the selected model and data,
// after preparing its species slot; false, after the "incompatible" note,
// with the model switched off.
bool CheckBufferSedCompatibility(TXLAWindow* window);

// Unchecks the menu item and frees the buffer's species slot.
void SwitchOffBufferSed(TXLAWindow* window);

// After the on state or the signal's float flag changed: the float flags of
// the buffer slot (and, with linear amplitudes, of the other present
// slots), then the fit vectors derived again.
void UpdateBufferSedSpecies();

// The entries of the dialog as the user typed them.
struct BufferSedEntries {
    bool on = false;
    double sampleDOrMb = 0, sampleS = 0, signal = 0;
    bool meniscusMismatch = false;
    double meniscusDifference = 0, relativeConc = 0;
    bool ownReference = false;
    double referenceDOrMb = 0, referenceS = 0;
    bool floatSampleDOrMb = false, floatSampleS = false, floatSignal = false;
    bool floatMeniscusDifference = false, floatRelativeConc = false;
    bool floatReferenceDOrMb = false, floatReferenceS = false;
};

// The settings as the dialog shows them.
BufferSedEntries BufferSedEntriesFromSettings();

// Takes confirmed entries over: the signal's sign gives the side of the
// excess, float flags of unused options are cleared, RT is 20 C without
// scans ("assuming t = 20 'C"), the quantity not entered (D or Mb) is
// derived, and a continuous model without TI and RI noise floats the
// signal (with its note).
void ApplyBufferSedEntries(const BufferSedEntries& entries);

// D (1e-7 cm^2/s) from s (S) and the buoyant molar mass Mb, and back.
double BufferDFromMb(double s, double Mb, double RT);
double BufferMbFromD(double s, double D, double RT);
