// Hand-made light-scattering exports in the layouts the converters read,
// small enough to check every converted number by hand.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace dls_exports {

// Wyatt Dynamics 7: comma-separated lag (us) and g(2); with coef the rows
// follow a "Coef" line, else the first line. A number after the empty line
// does not belong to the rows.
inline std::string Wyatt(bool coef) {
    return std::string(coef ? "Dynamics export\nTime (us),Autocorrelation Coef\n"
                            : "Time (us),Autocorrelation\n") +
           "1.0,1.9\n2.0,1.8\n4.0,1.5\n\n8.0,1.2\n";
}

// Measurement k of a Protein Solutions export: the marker, the 26 characters
// before the rows, then the rows of lag and g(2).
inline std::string ProteinSolutionsRows(int k, const std::vector<std::pair<double, double>>& rows) {
    char line[96];
    std::snprintf(line, sizeof line, "Measurement number %d", k);
    std::string text = line;
    text += "\n Lag time     Coefficient";  // 26 characters
    for (const auto& [lag, g2] : rows) {
        std::snprintf(line, sizeof line, "\n%g %g", lag, g2);
        text += line;
    }
    return text + "\n";
}

// Dynamics 4: three measurements of three channels; measurement k holds
// g(2) = 1 + 0.1 k at every lag.
inline std::string Dynamics4() {
    std::string text = "Dynamics V4 export\nResults summary\n";
    for (int k = 1; k <= 3; ++k) {
        const double g2 = 1.0 + 0.1 * k;
        text += ProteinSolutionsRows(k, {{1e-6, g2}, {2e-6, g2}, {4e-6, g2}});
    }
    return text;
}

// PS 99 version 5.20.05: a summary table of two rows of 17 words after
// "SOS" (word 2 time, 14 temperature, 15 count rate), then two measurements.
inline std::string Ps99v52005() {
    return "Item Time a b c d e f g h i j k Temp Count n SOS\n"
           "1 30 0 0 0 0 0 0 0 0 0 0 0 21 1500 0 0\n"
           "2 60 0 0 0 0 0 0 0 0 0 0 0 22 1600 0 0\n"
           "\n" +
           ProteinSolutionsRows(1, {{1e-6, 1.9}, {2e-6, 1.5}}) +
           ProteinSolutionsRows(2, {{1e-6, 1.8}, {2e-6, 1.4}});
}

// PS 99 version 5.26.38: the laser and angle keys, a summary table of two
// rows of 11 words (word 2 time, 8 temperature, 9 count rate) ended by a
// dashed line, and the coefficient table of lag, two measurements and their
// average.
inline std::string Ps99v52638() {
    return "Laser Wavelength (A)   = 6328\n"
           "Scattering Angle (deg) = 90\n"
           "Item Time a b c d e Temp Count f g SOS\n"
           "1 10 0 0 0 0 0 20 1000 0 0\n"
           "2 21 0 0 0 0 0 21 1100 0 0\n"
           "\n"
           "----------\n"
           "Coefficients (Ave)\n"
           "1e-06 1.9 1.8 1.85\n"
           "2e-06 1.5 1.4 1.45\n"
           "4e-06 1.1 1.05 1.075\n";
}

// PhotoCor runtime report of three channels with a sample time of 2e-7 s.
inline std::string PhotoCor() {
    return "PhotoCor Runtime Report\n"
           "Temperature, C: 25.0\n"
           "Viscosity, cP: 0.89\n"
           "Refractive index: 1.332\n"
           "Laser wavelength, nm: 632.8\n"
           "Scatteting angle, deg: 90\n"
           "Mean signal intensity, Hz: 25000\n"
           "Sample time, s: 2e-7\n"
           "Number of channels: 3\n"
           "ARG[1] = 1\nARG[2] = 2\nARG[3] = 4\n"
           "ACF[1] = 0.9\nACF[2] = 0.8\nACF[3] = 0.6\n";
}

// ALV-5000/E ASCII: clock time, tab-separated constants and rows in ms after
// the "Correlation" line, ended by an empty line.
inline std::string Alv5000() {
    return "ALV-5000/E-WIN Data\n"
           "Date :\t\"01.02.2003\"\n"
           "Time :\t\"01:02:03\"\n"
           "Samplename : \t\"lysozyme\"\n"
           "Temperature [K] :\t298.15\n"
           "Viscosity [cp]  :\t0.89\n"
           "Refractive Index:\t1.332\n"
           "Wavelength [nm] :\t632.8\n"
           "Angle [deg]     :\t90\n"
           "MeanCR0 [kHz]   :\t25.5\n"
           "\"Correlation\"\n"
           "  1.0e-3\t0.9\n"
           "  2.0e-3\t0.8\n"
           "  4.0e-3\t0.6\n"
           "\n"
           "\"Count Rate\"\n"
           "  1.0\t25.5\n";
}

// A BIC word stream: the numbered words (the others 0) and then the rows of
// lag (us) and raw correlation, and the lines that follow them.
inline std::string Bic(bool windows, double baseline) {
    const int header = windows ? 37 : 23;
    std::vector<double> words(header + 1, 0.0);
    words[2] = 20000;              // count rate
    words[7] = windows ? 2 : 3.7;  // channels (the floor is taken)
    words[9] = 90;                 // angle
    words[10] = 532;               // wavelength, nm
    words[11] = 298.15;            // temperature, K
    words[12] = 0.89;              // viscosity, cP
    words[14] = 1.33;              // refractive index
    if (windows) {
        words[21] = 1;  // second channel count
    }
    words[23] = baseline;
    std::string text;
    char word[32];
    for (int k = 1; k <= header; ++k) {
        std::snprintf(word, sizeof word, "%g%s", words[k], k % 8 == 0 ? "\n" : " ");
        text += word;
    }
    text += "\n1 1900\n2 1800\n4 1500 \nlysozyme\njohn\nline four\nline five\n";
    return text;
}

// Two columns of lag and g(2) times 1000, lag times descending.
inline std::string TwoColumnG2() {
    return "4 1500\n2 1800\n1 1900\n";
}

}  // namespace dls_exports
