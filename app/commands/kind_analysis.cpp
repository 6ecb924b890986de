#include "app/commands/kind_analysis.h"

#include <optional>
#include <utility>

#include "app/commands/analysis_list.h"
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/kind_change.h"
#include "data/load_hooks.h"
#include "fitting/continuous_slot_transfer.h"
#include "fitting/meniscus_bottom_limits.h"
#include "platform/window.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"

KindAnalysesRecord KindAnalyses;

namespace {

using analysis_list::PutBackOf;

// The values the kind does not own, held as they are now while an analysis
// is given back over them.
class ValuesNotTheKinds {
  public:
    ValuesNotTheKinds() {
#define VELMOR_HOLD_VALUE(value) putBack_.push_back(PutBackOf(value));
        VELMOR_ANALYSIS(VELMOR_ANALYSIS_NO_ROW, VELMOR_ANALYSIS_NO_ROW, VELMOR_HOLD_VALUE,
                        VELMOR_HOLD_VALUE)
#undef VELMOR_HOLD_VALUE
    }
    void PutBack() const {
        for (const std::function<void()>& putBack : putBack_) {
            putBack();
        }
    }

  private:
    std::vector<std::function<void()>> putBack_;
};

// One load's change of kind. The analysis as the load found it is taken
// first; where the new set is of another kind than the analysis belongs to,
// the new kind's analysis comes back before the files are read, and the
// analysis found is parked under its kind once the load ends whole. With no
// data loaded the analysis is the one the user prepares for the data loaded
// next, as at start-up: it stays with them.
class LoadOfKind final : public KindChange {
  public:
    explicit LoadOfKind(TXLAWindow* window) : window_(window) {}
    ~LoadOfKind() override {
        if (!whole_ && changed_) {
            before_.PutBack(window_, KindAnalysis::Whole);
        }
        if (!whole_) {
            SolutionParams.fRelViscosity = viscosityBefore_;
        }
    }

    void KindKnown() override {
        kind_ = LoadedDataKind();
        // Scans after records: the viscosity typed for scans comes back.
        if (KindAnalyses.live == kLightScatteringData && kind_ != kLightScatteringData &&
            kind_ != kNothingLoaded && KindAnalyses.scansViscosity) {
            SolutionParams.fRelViscosity = *KindAnalyses.scansViscosity;
        }
        if (nothingLoaded_ || KindAnalyses.live == kNothingLoaded || kind_ == KindAnalyses.live) {
            return;
        }
        const auto parked = KindAnalyses.parked.find(kind_);
        if (parked != KindAnalyses.parked.end()) {
            changed_ = true;
            comesBack_ = parked->second;
            comesBack_->PutBack(window_, KindAnalysis::KindsOwn);
        } else if (KindAnalyses.startUp) {
            changed_ = true;
            KindAnalyses.startUp->PutBack(window_, KindAnalysis::KindsOwn);
        }
    }
    void DefaultsSet() override {
        if (comesBack_) {
            comesBack_->PutBack(window_, KindAnalysis::KindsOwn);
        }
    }
    void Whole() override {
        whole_ = true;
        // What the model chosen parked of the cell is the cell of these data.
        BringParkedCellToTheLoad();
        if (kind_ == kNothingLoaded) {
            return;
        }
        if (!nothingLoaded_ && KindAnalyses.live != kNothingLoaded && kind_ != KindAnalyses.live) {
            KindAnalyses.parked.insert_or_assign(KindAnalyses.live, std::move(before_));
        }
        // Records after scans, or first: the viscosity typed for scans (or
        // before any data) waits for the next scans.
        if (kind_ == kLightScatteringData && KindAnalyses.live != kLightScatteringData) {
            KindAnalyses.scansViscosity = viscosityBefore_;
        }
        KindAnalyses.parked.erase(kind_);
        KindAnalyses.live = kind_;
        // A continuous model reads the sample's constants and the solvent
        // from its slots: they take the ones in use, whether its analysis
        // came back or the files brought their own (the records' solvent
        // from their headers).
        PutSolutionConstantsInContinuousSlots();
    }

  private:
    TXLAWindow* window_;
    const bool nothingLoaded_ = nScans < 1;
    const float viscosityBefore_ = SolutionParams.fRelViscosity;
    KindAnalysis before_;
    DataKind kind_ = kNothingLoaded;
    std::optional<KindAnalysis> comesBack_;  // the kind's parked analysis
    bool changed_ = false;                   // the analysis was replaced by another
    bool whole_ = false;
};

}  // namespace

KindAnalysis::KindAnalysis() {
#define VELMOR_TAKE_GLOBAL(global) putBack_.push_back(PutBackOf(global));
    VELMOR_ANALYSIS(VELMOR_TAKE_GLOBAL, VELMOR_TAKE_GLOBAL, VELMOR_ANALYSIS_NO_ROW,
                    VELMOR_ANALYSIS_NO_ROW)
#undef VELMOR_TAKE_GLOBAL
    // The menu marks the model chosen: they come back with it.
    platform::Window& menu = platform::mainWindow();
    for (int id : ModelMenuItems()) {
        if (menu.isChecked(id)) {
            checkedModelItems_.push_back(id);
        }
    }
}

std::vector<std::string_view> KindAnalysis::Names() {
#define VELMOR_GLOBAL_NAME(global) #global,
    return {VELMOR_ANALYSIS(VELMOR_GLOBAL_NAME, VELMOR_GLOBAL_NAME, VELMOR_ANALYSIS_NO_ROW,
                            VELMOR_ANALYSIS_NO_ROW)};
#undef VELMOR_GLOBAL_NAME
}

void KindAnalysis::PutBack(TXLAWindow* window, Part part) const {
    const ValuesNotTheKinds held;
    for (const std::function<void()>& putBack : putBack_) {
        putBack();
    }
    if (part == KindsOwn) {
        held.PutBack();
    }
    platform::Window& menu = platform::mainWindow();
    for (int id : ModelMenuItems()) {
        menu.checkItem(id, false);
    }
    for (int id : checkedModelItems_) {
        menu.checkItem(id, true);
    }
    if (nScans > 0) {
        PlaceFitLimits();
    }
    MarkParametrizationAndNoise(window);
}

// The name of a global as written (the list test checks that a header
// declares it).
#define VELMOR_GLOBAL_NAMED(global) #global

const std::vector<NotPartOfTheAnalysis>& GlobalsNotPartOfTheAnalysis() {
    static const std::vector<NotPartOfTheAnalysis> kNotPart = {
        {"state/preference_settings.h",
         "the program's preferences (FitControl aside), one for every kind of data, kept in "
         "the preference file"},
        {"state/run_state.h", "the command under way"},
        {"state/run_outcome.h", "how the last command ended"},
        {"state/serial_fit.h", "the state of a serial fit under way"},
        {"state/realtime_update.h", "modes of the window and the zoom of the distribution plot"},
        {"state/scratch_paths.h", "the paths of the program's scratch files"},
        {"state/lamm_solver_state.h", "the solvers' working state during a simulation"},
        {"state/nonlinear_detection.h",
         "the transform of the loaded scans, held with their own copies of the data"},
        {VELMOR_GLOBAL_NAMED(RegularizationShortfall),
         "what the last regularization reached, a result of a Run"},
        {VELMOR_GLOBAL_NAMED(bExtrapolationPlotShown),
         "whether the extrapolation plot is on screen now"},
        {VELMOR_GLOBAL_NAMED(bPlotComponents), "the reacting solver's drawing during a run"},
        {VELMOR_GLOBAL_NAMED(bReactingMonitorKeys),
         "the reacting solver's developer monitor during a run"},
        {VELMOR_GLOBAL_NAMED(bReactingMonitorWait),
         "the reacting solver's developer monitor during a run"},
        {VELMOR_GLOBAL_NAMED(KindAnalyses), "the analyses themselves, by kind"},
        {"data/data_set.h",
         "the loaded set itself (its scans, their order and fitting indexes, its paths and "
         "folder), which each load replaces; the fitting indexes follow the limits given back"},
        {"data/common_grid.h",
         "the common grid of the loaded scans and what it holds, built by each load (the "
         "fitting limits and the solvent's RT aside)"},
        {"data/file_list.h", "the list of the loaded set's files"},
        {"data/scan_file.h",
         "what the loaded data are (absorbance, interference, intensity, fluorescence, "
         "equilibrium, light scattering), which each load reads from its files"},
        {"data/scan_format.h", "the format of the loaded scans, which each load sets"},
        {VELMOR_GLOBAL_NAMED(szInitialDataFolder), "the folder the file dialogs open in"},
        {VELMOR_GLOBAL_NAMED(bParamsDialogAccepted), "how the last Parameters dialog ended"},
        {VELMOR_GLOBAL_NAMED(iWorstRmsScan), "the worst-fitted scan of the last Run, a result"},
        {VELMOR_GLOBAL_NAMED(nLinearFitSpecies),
         "the species the linear fits of a Run work on, set by each Run"},
        {VELMOR_GLOBAL_NAMED(piLinearFitSpecies),
         "the species the linear fits of a Run work on, set by each Run"},
        {VELMOR_GLOBAL_NAMED(FixedGridRange), "the solvers' working state during a simulation"},
        {VELMOR_GLOBAL_NAMED(MovingHatState), "the solvers' working state during a simulation"},
        {VELMOR_GLOBAL_NAMED(dStepRate), "the solvers' working state during a simulation"},
        {VELMOR_GLOBAL_NAMED(RetryGrids), "the solvers' working state during a simulation"},
    };
    return kNotPart;
}
#undef VELMOR_GLOBAL_NAMED

void BeginKindAnalyses() {
    KindAnalyses = KindAnalysesRecord{};
    KindAnalyses.startUp.emplace();
}

OwnAnalysisOfLoad::OwnAnalysisOfLoad(DataKind kind)
    : kind_(kind),
      parked_(nScans > 0 && KindAnalyses.live != kind && KindAnalyses.parked.count(kind) != 0) {}

bool OwnAnalysisOfLoad::CameBack() const {
    return parked_ && KindAnalyses.live == kind_;
}

std::unique_ptr<KindChange> BeginKindChange(TXLAWindow* window) {
    return std::make_unique<LoadOfKind>(window);
}
