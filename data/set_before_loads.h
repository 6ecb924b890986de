// The set loaded before a command that loads one set after another (a
// series of fits): the first load that takes its place hands it over here
// instead of freeing it, so that a command that does not end can give it
// back as it was, with its names, scans and fits.
#pragma once

#include <memory>

#include "data/parked_data_set.h"

class SetBeforeLoads {
  public:
    // From now on the first load that ends whole keeps the set it replaced
    // here.
    SetBeforeLoads();
    // Frees the kept set unless it was put back.
    ~SetBeforeLoads();
    SetBeforeLoads(const SetBeforeLoads&) = delete;
    SetBeforeLoads& operator=(const SetBeforeLoads&) = delete;

    // Frees the set loaded since and puts the kept one back (nothing to do
    // when no load took its place).
    void PutBack();

  private:
    friend void KeepReplacedSet(std::unique_ptr<ParkedDataSet>& replaced);
    std::unique_ptr<ParkedDataSet> kept_;
    SetBeforeLoads* outer_;
};

// A load that ended whole hands over the set it replaced when a command
// waits for it; otherwise `replaced` stays with the load, which frees it.
void KeepReplacedSet(std::unique_ptr<ParkedDataSet>& replaced);
