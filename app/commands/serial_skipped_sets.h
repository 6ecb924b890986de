// The sets a series of fits skipped: those it could not load, and those
// whose Run ended without a result of its own (refused, or stopped by a key
// with the series going on), when what is shown is the previous set's
// result put back. A series writes nothing for such a set (it keeps the set
// loaded before, or the result shown before) and names them all in one box
// at its end, instead of a box per set.
#pragma once

#include <string>
#include <vector>

class SerialSkippedSets {
  public:
    void Add(const std::string& name) { names_.push_back(name); }
    void AddWithoutResult(const std::string& name) { withoutResult_.push_back(name); }
    const std::vector<std::string>& Names() const { return names_; }
    // One box captioned "SERIALIZE FIT" naming the skipped sets of each kind
    // (the first ten, then how many more); nothing when none was skipped.
    void Say() const;

  private:
    std::vector<std::string> names_;
    std::vector<std::string> withoutResult_;
};
