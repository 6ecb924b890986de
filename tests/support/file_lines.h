// The lines of a text file, or its whole text byte for byte, as a test reads
// what the program wrote; an unreadable file gives no lines and no text.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The bytes are copied by the stream library in one call: the tests are
// built without optimization, where taking them one by one through an
// iterator is slow.
inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    return std::move(text).str();
}
