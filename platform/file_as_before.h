// A file as it is now, to be put back after a command that fails on its way:
// the same contents again, or no file where there was none.
#pragma once

#include <optional>
#include <string>

namespace platform {

class FileAsBefore {
  public:
    // Reads the file now; an empty path keeps nothing and puts nothing back.
    explicit FileAsBefore(std::string path);
    void PutBack() const;

  private:
    std::string path_;
    std::optional<std::string> contents_;
};

}  // namespace platform
