// The sets a series of fits skipped: those it could not load, and those
// whose Run ended without a result of its own (refused, or stopped by a key
// with the series going on), when what is shown is the previous set's
// result put back; and, for a series with a table of sets, those left when
// it ended (under way or not reached). A series writes nothing for such a
// set (it keeps the set loaded before, or the result shown before) and names
// them all in one box at its end, instead of a box per set.
#pragma once

#include <string>
#include <vector>

class SerialSkippedSets {
  public:
    void Add(const std::string& name) { names_.push_back(name); }
    void AddWithoutResult(const std::string& name) { withoutResult_.push_back(name); }
    void AddLeft(const std::string& name) { left_.push_back(name); }
    const std::vector<std::string>& Names() const { return names_; }
    // The skipped sets of each kind under its heading (the first ten, then
    // how many more); empty when none was skipped.
    std::string Text() const;
    // One box captioned "SERIALIZE FIT" with the text; nothing when none was
    // skipped.
    void Say() const;

  private:
    std::vector<std::string> names_;
    std::vector<std::string> withoutResult_;
    std::vector<std::string> left_;
};
