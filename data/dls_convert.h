// Converters of the text exports of light-scattering instruments (and of two
// plain two-column layouts) into DLSDAT files: each parses its export and
// writes one file per measurement, lag times in seconds and values as
// g(2)-1. Constants the export does not hold come from the caller. A
// converter returns whether it wrote everything; an export that cannot be
// read, or lacks a key or marker, ends the conversion at that point (files of
// earlier measurements stay), and a measurement with a number that is not
// finite is not written.
#pragma once

// Wyatt Dynamics 7 (comma-separated) and Protein Solutions Dynamics 6
// tables: rows after the line holding "Coef" (or after the first line), lag
// in microseconds and g(2), up to an empty line. One file at output.
bool ConvertWyattDynamics7(const char* input, const char* output, float refractiveIndex,
                           float viscosity, float wavelength, float angle, float temperature);
bool ConvertDynamics6(const char* input, const char* output, float refractiveIndex, float viscosity,
                      float wavelength, float angle, float temperature);

// Protein Solutions exports of several measurements, each after
// "Measurement number %d": "%05d.dlsdat" files in the folder of output.
// Dynamics 4 adds "average.dlsdat" (the mean of the measurements).
bool ConvertDynamics4(const char* input, const char* output, float refractiveIndex, float viscosity,
                      float wavelength, float angle, float temperature, int channels);
bool ConvertPS99v52005(const char* input, const char* output, const char* description,
                       float refractiveIndex, float viscosity, int channels, float angle,
                       float wavelength);
// Writes every measurement only with wholeTimeCourse; "average.dlsdat" always.
bool ConvertPS99v52638(const char* input, const char* output, const char* description,
                       float refractiveIndex, float viscosity, int channels, bool wholeTimeCourse);

// Two-column text: lag (unit seconds) and g(2) over the baseline count rate,
// written sorted by lag; or lag (microseconds) and g(2)-1 as they come.
bool ConvertAsciiG2(const char* input, const char* output, float lagUnit, float baseline,
                    float temperature, float time, float countRate, float refractiveIndex,
                    float viscosity, float angle, float wavelength);
bool ConvertAsciiG2Minus1(const char* input, const char* output, float temperature, float time,
                          float countRate, float refractiveIndex, float viscosity, float angle,
                          float wavelength);

// Keyed reports (PhotoCor runtime report, ALV-5000/E ASCII) and the word
// streams of the BIC programs: everything comes from the export.
bool ConvertPhotoCor(const char* input, const char* output);
bool ConvertALV5000(const char* input, const char* output);
bool ConvertBIC9kdlsw(const char* input, const char* output);
bool ConvertOldDosBIC(const char* input, const char* output);
