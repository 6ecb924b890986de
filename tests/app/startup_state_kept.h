// The program's state as a test found it, given back at the test's end: every
// global of state/ (the models' settings and flags, the preferences, the run's
// outcome) and every one outside it that a command changes (the file list,
// the tables of app/hooks/), the program's paths and settings, every record the program's
// start-up writes (StartupRecords, listed beside the start-up itself) and
// what a command leaves for the next one. Every fixture that starts the
// program or runs its commands holds one, so that a test leaves nothing
// behind for the next, in whatever order they run.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "app/commands/generate_commands.h"
#include "app/commands/load_commands.h"
#include "app/window/plot_programs.h"
#include "app/wiring/startup_records.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "distributions/distribution_state.h"
#include "numerics/escape_key.h"
#include "numerics/key_polling.h"
#include "plot/distribution_plot.h"
#include "plot/fit_refresh.h"
#include "plot/main_plots.h"
#include "plot/residual_bitmap.h"
#include "tests/app/app_globals_guard.h"
#include "tests/app/command_globals_kept.h"
#include "tests/app/state_globals_kept.h"
#include "tests/support/hook_tables_kept.h"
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

}  // namespace startupkept

class StartupStateKept {
  public:
    StartupStateKept() = default;
    // The last live refresh of a fit belongs to the test's session, whose
    // clock the next session starts again.
    ~StartupStateKept() { ForgetLastFitRefresh(); }
    StartupStateKept(const StartupStateKept&) = delete;
    StartupStateKept& operator=(const StartupStateKept&) = delete;

  private:
    // Every global of state/, given back last.
    StateGlobalsKept state_;
    // Every global outside state/ that a command changes: the file list, the
    // folder of the last file dialog, the tables of app/hooks/ and the
    // switches of the c(M) smoothing.
    CommandGlobalsKept commands_;
    AppGlobalsGuard settings_;
    modeltest::ModelGlobalsGuard models_;
    startupkept::KeepRecords<decltype(StartupRecords())> startup_{StartupRecords()};
    // Every hook table of the libraries below the window.
    HookTablesKept hooks_;
    // The paths a load points beside the data, those of the plot programs the
    // window's set-up finds beside the program, with whether each is there,
    // and the file a Generate chose last: all lie in the test's folders, which
    // go with the test.
    modeltest::Keep<std::string, std::string, std::string, std::string, std::string, std::string,
                    std::string, std::string, std::string, std::uint8_t, std::uint8_t, std::uint8_t,
                    std::uint8_t, std::uint8_t, std::uint8_t, std::string>
        paths_{szTmpParamsPath, szSdistPath,    szNotesPath,     szTarvu3dstPath,
               szTarvu3dmoPath, szTarvundfPath, szTarvundfdPath, szTarvusasPath,
               szTarvuxelPath,  bHasTarvu3dst,  bHasTarvu3dmo,   bHasTarvundf,
               bHasTarvundfd,   bHasTarvusas,   bHasTarvuxel,    szGeneratedFile};
    // The last run's M(s) table, which the next paint reads; the load under
    // way that a question nobody answers (an exception in a headless session)
    // leaves set; the residual bitmap's colouring and the residual plots shown
    // in place of the data (bitmap, histogram); a key the window noted and an
    // Escape a poll took, which the next computation reads; the size of the
    // last run's grid, whose arrays the run's end frees.
    modeltest::Keep<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                    std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, int, int>
        left_{bLastRunMsTable,
              bLoadingData,
              bLoadingMultiSpeed,
              bBitmapBlackWhite,
              bBitmapHighlightExtremes,
              bBitmapContinuousShading,
              bShowResidualsBitmap,
              bShowResidualsHistogram,
              bKeyInterrupt,
              bEscapePressed,
              nKernelComponents,
              nRegComponents};
};
