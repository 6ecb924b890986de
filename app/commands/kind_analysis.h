// Each kind of data (velocity, equilibrium, light scattering, fluorescence,
// electrophoresis) keeps its own analysis: the model chosen, every model's
// settings, the parameters, the cell, the fitting limits, the noise and
// baseline choices, the solvent typed for scans. When a load brings data
// of another kind, the analysis of the kind left is parked whole, and the
// kind loaded gets its own parked analysis back whole; a kind met for the
// first time starts from the program's start-up analysis, on which its load
// sets its defaults. What the user does with one kind never reaches another.
// A load of the same kind keeps the analysis, as a reload keeps a typed
// meniscus, and so does a load while no data are loaded (the analysis is then
// the one prepared for the data loaded next). A load that fails leaves the analysis, and what is
// parked, as it was. What the loaded files say (the temperature, the signal,
// the records' solvent and lag window) is the load's: the kind's analysis
// comes back before the files are read, and the files are read and set on it
// as a load of the kind in place reads them (the time base, the initial
// condition, the signal, the clamp of the limits and the check of the cell
// among them); the sample's constants are one set for all kinds.
//
// What "an analysis" is, global by global with who owns each value, is the
// one list of app/commands/analysis_list.h; this file's source names the
// globals the program's state declares that are not part of it, each with
// its reason.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/commands/loaded_data_kind.h"

class KindChange;
class TXLAWindow;

// A copy of the analysis.
class KindAnalysis {
  public:
    // Takes a copy of the analysis as it is now.
    KindAnalysis();

    // What of the copy is given back: all of it (a load that did not end
    // whole), or the kind's own values alone, over what the loaded files say
    // and the sample's constants, which stay as they are.
    enum Part { Whole, KindsOwn };
    // Gives the copy back with the model items' check marks; the loaded
    // scans' fitting indexes, the menu mark of the M and s parametrization
    // and the noise buttons follow it.
    void PutBack(TXLAWindow* window, Part part) const;

    // The globals of an analysis, in the order the copy takes them.
    static std::vector<std::string_view> Names();

  private:
    std::vector<std::function<void()>> putBack_;
    std::vector<int> checkedModelItems_;  // the model items the menu marks
};

// A global of the program's state that is not part of an analysis (by its
// name, or every global a header declares, by the header's path), with why.
struct NotPartOfTheAnalysis {
    std::string_view global;
    std::string_view reason;
};
const std::vector<NotPartOfTheAnalysis>& GlobalsNotPartOfTheAnalysis();

struct KindAnalysesRecord {
    // The kind the analysis in the globals belongs to: the kind of the last
    // load that ended whole (kNothingLoaded before the first).
    DataKind live = kNothingLoaded;
    // The analyses of the kinds left, by kind.
    std::map<unsigned, KindAnalysis> parked;
    // The analysis the program starts with.
    std::optional<KindAnalysis> startUp;
    // The buffer's viscosity typed for scans (relative to water), held while
    // light-scattering records, which take theirs from their headers, are
    // loaded; none before records were loaded.
    std::optional<float> scansViscosity;
};
extern KindAnalysesRecord KindAnalyses;

// The program's start-up: no kind has an analysis yet, and the analysis as
// it is now is the one each kind starts from.
void BeginKindAnalyses();

// Taken before a load command loads data of the kind: whether the load gave
// the kind its own analysis back (the kind was parked when another took its
// place, and the load ended whole). The command then leaves the model and
// the parametrization that came back as they are, where it would set its
// kind's start model or parametrization.
class OwnAnalysisOfLoad {
  public:
    explicit OwnAnalysisOfLoad(DataKind kind);
    bool CameBack() const;

  private:
    DataKind kind_;
    bool parked_;
};

// Begins a load (LoadHooks' beginKindChange).
std::unique_ptr<KindChange> BeginKindChange(TXLAWindow* window);
