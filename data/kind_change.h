// A load seen from the analysis of the kind of data it replaces: each kind of
// data (velocity, equilibrium, light scattering, fluorescence,
// electrophoresis) keeps its own analysis. The load tells the owner of the
// analyses (app/commands/kind_analysis.h, installed as LoadHooks'
// beginKindChange) when the kind of its new set is known, from the command
// and the files' type letters, before it reads the files: the owner gives the
// new kind's analysis back then, and the files are read on it as a load of
// the kind in place reads them; once the load ends whole the owner parks the
// analysis of the kind left. A load that does not end whole leaves the
// analysis as it found it.
#pragma once

class KindChange {
  public:
    KindChange() = default;
    // Without Whole: the analysis as it was before the load, parked ones too.
    virtual ~KindChange() = default;
    KindChange(const KindChange&) = delete;
    KindChange& operator=(const KindChange&) = delete;

    // The kind flags of the new set are set (the scans are allocated, not
    // read yet): a kind that was parked gets its own analysis back, a kind
    // met for the first time since another kind was loaded starts from the
    // program's start-up analysis; the load then reads its files on it.
    virtual void KindKnown() = 0;
    // The load's defaults of a new set are set: a kind that was parked gets
    // its own analysis back over them, as it was left; what the files call
    // for on that analysis is set after this.
    virtual void DefaultsSet() = 0;
    // The load ended whole: the analysis left is parked under its kind.
    virtual void Whole() = 0;
};
