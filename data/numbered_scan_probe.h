// The walk over the numbered scan files an instrument writes during a run
// ("00001.ra1", "00002.ra1", ...): from a number on, every file that exists
// and is complete, up to the first that is missing or still being written.
// A file counts as complete once its last write is 5 s old by the file
// system's clock, or when its size and write time are those the previous
// walk saw.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The file name of number k with the extension (given with its dot).
std::string NumberedScanName(int k, const std::string& extension);

class NumberedScanProbe {
  public:
    // The paths of folder + NumberedScanName(k, extension) for k = from,
    // from + 1, ... up to the first missing or incomplete file.
    std::vector<std::string> Walk(const std::string& folder, const std::string& extension,
                                  int from);
    // Forgets what earlier walks saw.
    void Forget() { seen_.clear(); }

  private:
    struct Seen {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type write;
    };
    bool Complete(const std::string& path);
    std::map<std::string, Seen> seen_;
};
