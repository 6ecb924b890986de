// DLSDAT files: one light-scattering measurement per text file. A description
// line, the parameter line "A temperature time countrate refractive-index
// viscosity angle wavelength" ('C' instead of 'A' when the rows hold g(2)
// rather than g(2)-1), then one row per lag time: lag time (s) and
// correlation value. In memory the lag times are log10 of seconds, and the
// values are g(1) unless g(2)-1 is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/dls_header.h"
#include "numerics/ccurve.h"

// When set, the writers take their lag times as seconds and write them as
// they are; when clear (always, except inside a converter's write) as log10
// of seconds and write 10 to that power.
extern std::uint8_t bDlsLinearLagTimes;

// Reads one DLSDAT file into the header and new 1-based arrays [1..*nPoints]
// of log10 lag times and values, which the caller frees with free_vector.
// Rows with a lag time of 0 or less are dropped; a line beginning with '0'
// ends the rows. 'C' files have 1 subtracted from every value; unless keepG2
// the values are then turned into g(1). Returns 1 on success; 0, with
// nothing allocated, when an argument is null, the file cannot be read or is
// empty, the second line does not start with the word A or C, or no row
// remains. Sets bDlsData once the parameter line is recognised. A number
// that cannot be a measurement refuses the file (0, with DlsFileRefusal
// naming the line and the value): one that is not finite, a temperature
// below absolute zero, a negative count rate,
// refractive index, viscosity or wavelength, an angle outside 0 to 180.
int ReadDlsFile(const char* path, DlsHeader* header, int* nPoints, float** lagTimes, float** values,
                std::uint8_t keepG2);

// Why the last ReadDlsFile on this thread refused its file: a value ("line
// 2: -5 is not a wavelength of 0 or more"), the system's reason it could not
// be read, "it is empty", a NUL byte, a wrong letter or no row; empty when it
// read the file.
std::string DlsFileRefusal();

// Writes the curve's points (x the lag times, y the values, which are written
// as they are) with the constants as one DLSDAT file; the time is written in
// whole seconds. The field flag has no effect: a caller that holds g(1)
// squares it before writing. Writes nothing and returns false when a written
// number would not be finite, or (reported) when the file cannot be opened.
// After a written value above 1.0 the error box says "please check DLSDAT
// format - should be g(2)-1".
bool WriteDlsCurve(const char* path, const CCurve& curve, const char* description,
                   float temperature, long time, float countRate, float refractiveIndex,
                   float viscosity, float angle, float wavelength, int fieldFlag);
// The same for points 1..n of two 1-based arrays (values of magnitude below
// 1e-30 are set to 0 in the arrays, as the vector views do).
bool WriteDlsFile(const char* path, int n, float* x, float* y, const char* description,
                  float temperature, long time, float countRate, float refractiveIndex,
                  float viscosity, float angle, float wavelength, int fieldFlag);
// The same with the constants of the header (its time truncated toward
// zero); the header's description when description is null. False, writing
// nothing, for a time that has no whole number of seconds in a long.
bool WriteDlsFileFromHeader(const char* path, int n, float* x, float* y, const char* description,
                            const DlsHeader& header);

// The text WriteDlsCurve and WriteDlsFileFromHeader write, for a caller that
// writes the file as one of a set; nothing where they write nothing.
// aboveOne tells whether a value exceeds 1.0, which the caller then says with
// SayDlsValuesAboveOne once the file is written.
std::optional<std::string> DlsCurveText(const CCurve& curve, const char* description,
                                        float temperature, long time, float countRate,
                                        float refractiveIndex, float viscosity, float angle,
                                        float wavelength, bool* aboveOne);
std::optional<std::string> DlsFileTextFromHeader(int n, float* x, float* y, const char* description,
                                                 const DlsHeader& header, bool* aboveOne);
// "please check DLSDAT format - should be g(2)-1" in the error box.
void SayDlsValuesAboveOne();

// The seconds truncated toward zero into *whole; false for a value that is
// not finite or does not fit a long.
bool TruncatedSeconds(double seconds, long* whole);

// Turns g(2)-1 values y[1..count] into g(1): the signed square root. False,
// changing nothing, when the header says they already are g(1).
bool FieldAcfFromIntensityAcf(int count, float* y, DlsHeader* header);
// Turns g(1) values into g(2)-1: the signed square. False, changing nothing,
// when the header says they already are g(2)-1.
bool IntensityAcfFromFieldAcf(int count, float* y, DlsHeader* header);
// The g(2)-1 of a value in the form the header says: squared (keeping its
// sign) for g(1), as it is for g(2)-1.
float IntensityAcfValue(float value, const DlsHeader& header);
