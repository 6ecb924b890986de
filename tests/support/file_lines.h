// The lines of a text file as a test reads what the program wrote; an
// unreadable file gives no lines.
#pragma once

#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}
