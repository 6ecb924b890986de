// What a test of a command ended by a failure compares before and after it:
// the records start-up writes (as bytes: a command that fails leaves each as
// it found it), the flags that mark a command under way, the files below a
// folder, and the boxes that were said rather than asked; and the failure
// made at a look of the window thread at its queue.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/commands/load_commands.h"
#include "app/window/peak_labels.h"
#include "app/window/txla_window.h"
#include "app/wiring/startup_records.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "data/scan_format.h"
#include "distributions/distribution_state.h"
#include "equilibrium/planner_optimize.h"
#include "fitting/sed_eq_model.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "state/lamm_solver_state.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "tests/support/file_lines.h"

namespace failedcommand {

// The bytes of every record start-up writes: a command that fails leaves
// each as it found it.
template <class T>
inline void AppendBytes(std::vector<unsigned char>& bytes, const T& record) {
    const auto* first = reinterpret_cast<const unsigned char*>(&record);
    bytes.insert(bytes.end(), first, first + sizeof(T));
}
inline std::vector<std::vector<unsigned char>> StartupRecordBytes() {
    std::vector<std::vector<unsigned char>> bytes;
    std::apply(
        [&](const auto&... record) {
            ((bytes.emplace_back(), AppendBytes(bytes.back(), record)), ...);
        },
        StartupRecords());
    return bytes;
}

// The places (in the order of StartupRecords) of the records that differ.
inline std::vector<std::size_t> ChangedRecords(
    const std::vector<std::vector<unsigned char>>& before) {
    const std::vector<std::vector<unsigned char>> now = StartupRecordBytes();
    std::vector<std::size_t> changed;
    for (std::size_t k = 0; k < now.size(); ++k) {
        if (now[k] != before[k]) {
            changed.push_back(k);
        }
    }
    return changed;
}

// The flags that mark a command under way, and the request a series keeps.
inline std::vector<int> UnderWayFlags(const TXLAWindow& window) {
    return {bBatchMode,
            bSerialRestoreParams,
            bMonteCarloRunning,
            bGeneratingSeries,
            bLoadingData,
            bLoadingMultiSpeed,
            bAltFormatLoadRequested,
            window.bRunInProgress,
            window.bFitInProgress,
            FitControl.bFitRunning,
            bInteractiveRun,
            bContiInnerRun,
            bAbortComputation,
            bEqFitRunning,
            bPlannerOptimizerRunning,
            window.bModalMessageUp,
            bPeakButtonsBusy,
            LammSolverState.bFaxenApproximation};
}

// The files whose contents differ between two listings, or that only one holds.
inline std::vector<std::string> ChangedFiles(const std::map<std::string, std::string>& before,
                                             const std::map<std::string, std::string>& now) {
    std::vector<std::string> changed;
    for (const auto& [path, contents] : now) {
        const auto found = before.find(path);
        if (found == before.end() || found->second != contents) {
            changed.push_back(path);
        }
    }
    for (const auto& [path, contents] : before) {
        if (!now.count(path)) {
            changed.push_back(path);
        }
    }
    return changed;
}

// Every file below the folder with its contents.
inline std::map<std::string, std::string> FilesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = FileText(entry.path().string());
        } else {
            files[entry.path().string() + "/"] = {};
        }
    }
    return files;
}

// The fits of the loaded scans, bit for bit.
inline std::vector<float> Fits() {
    std::vector<float> fits;
    for (int i = 1; i <= nScans; ++i) {
        fits.insert(fits.end(), ppFit[i] + 1, ppFit[i] + 1 + pnPoints[i]);
    }
    return fits;
}

// The boxes shown that ask nothing.
inline std::vector<platform::headless::Event> SaidBoxes(
    const platform::headless::Session& session) {
    using platform::headless::Event;
    std::vector<Event> boxes = session.events(Event::Kind::Box);
    std::erase_if(boxes, [](const Event& box) { return box.buttons != platform::Buttons::Ok; });
    return boxes;
}

// Makes the N-th look of the window thread at its queue throw a
// NumericalFailure, or with N = 0 only counts the looks. The session keeps
// the condition for its lifetime; once made, the failure is not made again.
class FailureAtQueueLook {
  public:
    FailureAtQueueLook(platform::headless::Session& session, int look)
        : state_(std::make_shared<State>()) {
        state_->at = look;
        state_->thread = std::this_thread::get_id();
        platform::Message never;
        never.kind = platform::Msg::Command;
        session.postWhen(
            [state = state_] {
                if (std::this_thread::get_id() != state->thread || state->made) {
                    return false;
                }
                if (++state->looks == state->at) {
                    state->made = true;
                    throw NumericalFailure(Text(state->at));
                }
                return false;
            },
            never);
    }
    int Looks() const { return state_->looks; }
    bool Made() const { return state_->made; }
    static std::string Text(int look) {
        return "failure made at look " + std::to_string(look) + " at the queue";
    }

  private:
    struct State {
        int at = 0;
        int looks = 0;
        bool made = false;
        std::thread::id thread;
    };
    std::shared_ptr<State> state_;
};

}  // namespace failedcommand
