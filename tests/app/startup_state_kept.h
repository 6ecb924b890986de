// The program's state as a test found it, given back at the test's end: the
// settings and paths, the model records and settings, every model flag, every
// record the program's start-up writes (StartupRecords, listed beside the
// start-up itself) and what a command leaves for the next one. Every fixture
// that starts the program or runs its commands holds one, so that a test
// leaves nothing behind for the next, in whatever order they run.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "app/commands/load_commands.h"
#include "app/wiring/startup_records.h"
#include "data/load_data.h"
#include "distributions/distribution_hooks.h"
#include "numerics/escape_key.h"
#include "numerics/key_polling.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "plot/residual_bitmap.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/realtime_update.h"
#include "state/run_outcome.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "tests/app/app_globals_guard.h"
#include "tests/app/model_flag_table.h"
#include "tests/support/model_globals_guard.h"

namespace startupkept {

// The copy of a record: the record itself, or the elements of an array.
template <typename T>
struct Copy {
    using type = T;
};
template <typename T, std::size_t N>
struct Copy<T[N]> {
    using type = std::array<T, N>;
};

template <typename T>
T Save(const T& record) {
    return record;
}
template <typename T, std::size_t N>
std::array<T, N> Save(const T (&record)[N]) {
    std::array<T, N> copy;
    std::copy(record, record + N, copy.begin());
    return copy;
}

template <typename T>
void Restore(T& record, const T& copy) {
    record = copy;
}
template <typename T, std::size_t N>
void Restore(T (&record)[N], const std::array<T, N>& copy) {
    std::copy(copy.begin(), copy.end(), record);
}

// A saved copy of each record of a tuple of references, put back by the
// destructor.
template <typename Tuple>
class KeepRecords;

template <typename... T>
class KeepRecords<std::tuple<T&...>> {
  public:
    explicit KeepRecords(std::tuple<T&...> records)
        : records_(records),
          saved_(std::apply(
              [](auto&... r) { return std::tuple<typename Copy<T>::type...>(Save(r)...); },
              records)) {}
    ~KeepRecords() { RestoreAll(std::index_sequence_for<T...>{}); }
    KeepRecords(const KeepRecords&) = delete;
    KeepRecords& operator=(const KeepRecords&) = delete;

  private:
    template <std::size_t... I>
    void RestoreAll(std::index_sequence<I...>) {
        (Restore(std::get<I>(records_), std::get<I>(saved_)), ...);
    }

    std::tuple<T&...> records_;
    std::tuple<typename Copy<T>::type...> saved_;
};

// Every model flag of the table.
class ModelFlagsKept {
  public:
    ModelFlagsKept() {
        for (const NamedFlag& f : AllModelFlags()) {
            saved_.emplace_back(f.flag, *f.flag);
        }
    }
    ~ModelFlagsKept() {
        for (const auto& [flag, value] : saved_) {
            *flag = value;
        }
    }
    ModelFlagsKept(const ModelFlagsKept&) = delete;
    ModelFlagsKept& operator=(const ModelFlagsKept&) = delete;

  private:
    std::vector<std::pair<std::uint8_t*, std::uint8_t>> saved_;
};

}  // namespace startupkept

class StartupStateKept {
  private:
    AppGlobalsGuard settings_;
    modeltest::ModelGlobalsGuard models_;
    startupkept::ModelFlagsKept flags_;
    startupkept::KeepRecords<decltype(StartupRecords())> startup_{StartupRecords()};
    // The model's settings a Parameters dialog, a loaded parameter file or a
    // Generate changes and the model records above leave out: the start time
    // and time offset fitted, the local meniscus, bottom and baseline, the
    // synthetic boundary and the first scan as initial profile, the species'
    // extinctions, the electrophoresis cell and the zone's inverted loading.
    modeltest::Keep<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                    std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                    std::uint8_t, float, float, int>
        model_{bFitStartTime,
               bTimeOffset,
               bFitT0,
               bLocalMeniscus,
               bLocalBottom,
               bLocalBaseline,
               bSyntheticBoundary,
               bFirstScanIsInitialProfile,
               bMeniscusBottomLimitsKnown,
               bConstantSignalSpecies,
               bInvertedZoneLoading,
               fTimeOffset,
               fElectrophoresisLength,
               iFirstSimulatedScan};
    modeltest::KeepArray<float, 4> extinctions_{fExtinctionSpecies};
    // The distribution's hooks a test installs; the association's loading
    // Generate reads; the last run's M(s) table and the fit information a
    // Fit leaves for the next paint, which a headless session never makes;
    // the load under way that a question nobody answers (an exception in a
    // headless session) leaves set; the residual bitmap's colouring and the
    // residual plots shown in place of the data (bitmap, histogram); a series
    // under way, a fit stopped or refused and a real-time stop; a key the
    // window noted and an Escape a poll took, which the next computation reads.
    modeltest::Keep<DistributionHooksRecord, AssociationParamsRecord, std::uint8_t, std::uint8_t,
                    std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                    std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                    std::uint8_t, std::uint8_t, std::uint8_t>
        left_{DistributionHooks,
              AssocParams,
              bLastRunMsTable,
              bFitInfoPending,
              bLoadingData,
              bLoadingMultiSpeed,
              bBitmapBlackWhite,
              bBitmapHighlightExtremes,
              bBitmapContinuousShading,
              bShowResidualsBitmap,
              bShowResidualsHistogram,
              bBatchMode,
              bFitStoppedByUser,
              bFitRefused,
              bRealtimeStop,
              bKeyInterrupt,
              bEscapePressed};
};
