// DLSDAT texts for the tests, made by hand in the file's layout: a
// description line, the parameter line and one row per lag time.
#pragma once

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
