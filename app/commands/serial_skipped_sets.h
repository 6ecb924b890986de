// The sets a series of fits could not load. A series skips such a set (it
// writes nothing for it and keeps the set loaded before) and names them all
// in one box at its end, instead of a box per set.
#pragma once

#include <string>
#include <vector>

class SerialSkippedSets {
  public:
    void Add(const std::string& name) { names_.push_back(name); }
    const std::vector<std::string>& Names() const { return names_; }
    // One box captioned "SERIALIZE FIT" naming the skipped sets (the first
    // ten, then how many more); nothing when none was skipped.
    void Say() const;

  private:
    std::vector<std::string> names_;
};
