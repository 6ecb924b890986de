// DLSDAT texts for the tests, made by hand in the file's layout: a
// description line, the parameter line and one row per lag time; and a pair
// of such files of one decay.
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

struct DlsTestFile {
    std::string description = "test measurement";
    char letter = 'A';
    double temperature = 20;
    double time = 0;
    double countRate = 1000;
    double refractiveIndex = 1.333;
    double viscosity = 0.01002;
    double angle = 90;
    double wavelength = 6.328e-7;
    // Lag time (s) and value per row.
    std::vector<std::pair<double, double>> rows = {{1e-6, 0.9}, {1e-5, 0.5}, {1e-4, 0.1}};

    std::string Text() const {
        char line[256];
        std::snprintf(line, sizeof line, "%c %f %.1f %.2f %f %f %f %e\n", letter, temperature, time,
                      countRate, refractiveIndex, viscosity, angle, wavelength);
        std::string text = description + "\n" + line;
        for (const auto& [lag, value] : rows) {
            std::snprintf(line, sizeof line, "   %1.5e  %1.5e \n", lag, value);
            text += line;
        }
        return text;
    }
    void Write(const std::string& path) const { std::ofstream(path, std::ios::binary) << Text(); }
};

// The measurements "m1.dlsdat" ... "m<count>.dlsdat" of the plain test file,
// 100 s apart, written into the folder (ending in '/'). Returns the paths.
inline std::vector<std::string> WritePlainMeasurements(const std::string& folder, int count) {
    std::vector<std::string> paths;
    for (int k = 1; k <= count; ++k) {
        DlsTestFile file;
        file.time = 100.0 * k;
        paths.push_back(folder + "m" + std::to_string(k) + ".dlsdat");
        file.Write(paths.back());
    }
    return paths;
}

// Two measurements "m1.dlsdat" and "m2.dlsdat" of one decay, 100 s apart,
// written into the folder (ending in '/'): their intensity autocorrelation
// g(2) - 1 falls as exp(-tau/decay) (decay in s) on lags from 1 us to 10 ms.
// Returns the paths.
inline std::vector<std::string> WriteOneDecayMeasurements(const std::string& folder, double decay) {
    std::vector<std::string> paths;
    for (int k = 1; k <= 2; ++k) {
        DlsTestFile file;
        file.time = 100.0 * k;
        file.rows.clear();
        for (double lag = 1e-6; lag < 1e-2; lag *= 1.5) {
            file.rows.emplace_back(lag, std::exp(-lag / decay));
        }
        paths.push_back(folder + "m" + std::to_string(k) + ".dlsdat");
        file.Write(paths.back());
    }
    return paths;
}
