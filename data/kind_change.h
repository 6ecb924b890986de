// A load seen from the analysis of the kind of data it replaces: each kind of
// data (velocity, equilibrium, light scattering, fluorescence,
// electrophoresis) keeps its own analysis. The load tells the owner of the
// analyses (app/commands/kind_analysis.h, installed as LoadHooks'
// beginKindChange) when the kind of its new set is known and when its own
// defaults are set; the owner parks the analysis of the kind left and gives
// the new kind's analysis back. A load that does not end whole leaves the
// analysis as it found it.
#pragma once

class KindChange {
  public:
    KindChange() = default;
    // Without Whole: the analysis as it was before the load, parked ones too.
    virtual ~KindChange() = default;
    KindChange(const KindChange&) = delete;
    KindChange& operator=(const KindChange&) = delete;

    // The new set is read and its kind flags set, the load's own defaults
    // not yet: a kind met for the first time since another kind was loaded
    // starts from the program's start-up analysis, on which the load then
    // sets its defaults.
    virtual void KindKnown() = 0;
    // The load's defaults are set: a kind that was parked gets its own
    // analysis back whole, in place of them.
    virtual void DefaultsSet() = 0;
    // The load ended whole: the analysis left is parked under its kind.
    virtual void Whole() = 0;
};
