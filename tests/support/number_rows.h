// The numbers of a text file the program wrote, row by row, for checking
// written tables against the values they should hold.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The numbers of each line of the file, from its start up to the first text
// that is not a number (an empty row for a line that starts with none).
inline std::vector<std::vector<double>> ReadNumberRows(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::vector<double> row;
        double v;
        while (in >> v) {
            row.push_back(v);
        }
        rows.push_back(row);
    }
    return rows;
}
