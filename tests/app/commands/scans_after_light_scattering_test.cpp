// Velocity scans, light-scattering records, the same scans again, from the
// program's start-up: the scans find every setting the records' load changed
// as it was before it (the parametrization by M, the species' values, the
// fitting limits, the solvent), so that the Parameters dialog opens with the
// same record and the Fit gives what it gave before the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/common_grid.h"
#include "data/scan_file.h"
#include "data/scan_format.h"
#include "state/light_scattering_kept.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "tests/support/globals_kept_entries.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

class ScansAfterLightScattering : public DataStatesFixture {
  protected:
    // What a user sees of the analysis of the loaded scans: the Parameters
    // dialog as it opens (then cancelled), the parametrization with its menu
    // mark, the fitting limits and the solvent.
    struct Seen {
        platform::Transfer dialog;
        std::uint8_t byMass = 0;
        bool byMassMarked = false;
        float left = 0, right = 0;
        float viscosity = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen Look() {
        Seen seen;
        session.clearTranscript();
        session.dialog([](platform::Transfer&) {}, platform::IdCancel);
        Run(212);
        const std::vector<Event> shown = session.events(Event::Kind::Dialog);
        EXPECT_EQ(shown.size(), 1u) << session.transcriptText();
        if (!shown.empty()) {
            seen.dialog = shown[0].before;
        }
        seen.byMass = FitControl.bParamsAsM;
        seen.byMassMarked = session.window().isChecked(217);
        seen.left = FitLeftLim;
        seen.right = FitRightLim;
        seen.viscosity = SolutionParams.fRelViscosity;
        session.clearTranscript();
        return seen;
    }
    // The Fit's result: every parameter value and the rmsd.
    struct Fitted {
        std::vector<float> values;
        float rmsd = 0;
    };
    Fitted Fit() {
        session.clearTranscript();
        Run(215);
        session.dropPendingAnswers();
        Fitted fitted;
        fitted.values.assign(ModelParams.pValue + 1, ModelParams.pValue + 13);
        fitted.rmsd = FitControl.fRmsd;
        return fitted;
    }
    // The same scans loaded as Load loads them, after a Fit left its
    // parameter file beside them: the previous analysis is not taken, as a
    // user loading them afresh would not.
    void LoadFittedScansAgain() {
        const std::string folder = session.programFolder() + "/data/";
        std::vector<std::string> paths;
        for (const std::string& name : WriteSigmoidScans(folder, 5)) {
            paths.push_back(folder + name);
        }
        session.choose(paths).enterShown().answer(platform::IdNo, "load previous analysis?");
        Run(200);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, 5) << session.transcriptText();
        ASSERT_EQ(bDlsData, 0);
        session.clearTranscript();
    }
    static void ExpectSameFit(const Fitted& fresh, const Fitted& again) {
        EXPECT_NEAR(again.rmsd, fresh.rmsd, 1e-3 * fresh.rmsd);
        for (std::size_t k = 0; k < fresh.values.size(); ++k) {
            EXPECT_NEAR(again.values[k], fresh.values[k], 1e-3 * std::fabs(fresh.values[k]))
                << "slot " << k + 1;
        }
    }

    modeltest::ModelGlobalsGuard modelGuard;
};

// The scans as loaded from start-up, and as fitted: each time the records
// come between two loads of the same scans, the scans find what they left.
TEST_F(ScansAfterLightScattering, FindWhatTheyLeft) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    const Seen fresh = Look();
    ASSERT_EQ(fresh.byMass, 1);

    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    ASSERT_EQ(FitControl.bParamsAsM, 0) << "the records are parametrized by D";
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    EXPECT_EQ(Look(), fresh);

    const Fitted first = Fit();
    ASSERT_GT(first.rmsd, 0) << session.transcriptText();
    const Seen fitted = Look();
    for (int records = 1; records <= 2; ++records) {
        ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    }
    ASSERT_NO_FATAL_FAILURE(LoadFittedScansAgain());
    EXPECT_EQ(Look(), fitted);
    ExpectSameFit(first, Fit());
}

// Every global the headers of state/ declare and the settings of the data layer, as they are
// now: which of them, and which bytes of a plain one, have changed since.
class SettingsNow {
  public:
    SettingsNow() {
        for (const globalskept::GlobalEntry& global : globalskept::EveryDeclaredGlobal()) {
            if (std::string_view(global.header).starts_with("state/")) {
                Take(global);
            }
        }
        Take("FitLeftLim", FitLeftLim);
        Take("FitRightLim", FitRightLim);
        Take("fRT", fRT);
        Take("bIntensityData", bIntensityData);
        Take("bAbsorbanceData", bAbsorbanceData);
        Take("bInterferenceData", bInterferenceData);
        Take("bFluorescenceData", bFluorescenceData);
        Take("bEquilibriumData", bEquilibriumData);
        Take("bAltScanFormat", bAltScanFormat);
        Take("dSignalPerConc", dSignalPerConc);
    }
    // "<global> byte <k>" for every changed byte of a plain global that no
    // kept setting covers; "<global>" for a changed record of another kind.
    std::vector<std::string> ChangedAndNotKept(const std::set<std::string_view>& setsOwn) const {
        std::vector<std::string> missed;
        for (const Plain& p : plain_) {
            if (setsOwn.count(p.name) != 0) {
                continue;
            }
            for (std::size_t k = 0; k < p.bytes.size(); ++k) {
                if (p.address[k] != p.bytes[k] &&
                    !SettingsBeforeLightScattering.covers(p.address + k, 1)) {
                    missed.push_back(std::string(p.name) + " byte " + std::to_string(k));
                }
            }
        }
        for (const Other& o : other_) {
            if (setsOwn.count(o.name) == 0 && o.changed()) {
                missed.push_back(std::string(o.name));
            }
        }
        return missed;
    }

  private:
    struct Plain {
        std::string_view name;
        const std::byte* address;
        std::vector<std::byte> bytes;
    };
    struct Other {
        std::string_view name;
        std::function<bool()> changed;
    };
    void Take(const globalskept::GlobalEntry& global) {
        if (global.kind == globalskept::Kind::Bytes) {
            const auto* at = static_cast<const std::byte*>(global.address);
            plain_.push_back({global.name, at, std::vector<std::byte>(at, at + global.size)});
        } else if (global.kind == globalskept::Kind::Copy && global.same != nullptr) {
            std::shared_ptr<void> was(global.copy(global.address), global.drop);
            other_.push_back(
                {global.name, [global, was] { return !global.same(global.address, was.get()); }});
        }
    }
    template <typename T>
    void Take(std::string_view name, T& global) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            const auto* at = reinterpret_cast<const std::byte*>(&global);
            plain_.push_back({name, at, std::vector<std::byte>(at, at + sizeof(T))});
        } else if constexpr (std::equality_comparable<T>) {
            other_.push_back({name, [&global, was = global] { return !(global == was); }});
        }
    }
    std::vector<Plain> plain_;
    std::vector<Other> other_;
};

// The load of records, with the parametrization by D its command makes,
// after velocity scans parametrized by M with species 1's s floated: every
// setting it changes is kept for the scans loaded next, read from what the
// load changes, so that a setting it comes to change later without keeping
// it is named here. Only what belongs to the loaded set itself is its own:
// the records' paths beside them and the record kept.
TEST_F(ScansAfterLightScattering, TheRecordsLoadKeepsEverySettingItChanges) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    ASSERT_EQ(FitControl.bParamsAsM, 1);
    ASSERT_EQ(DiscreteSpecies.pSFloated[1], 1);
    const SettingsNow before;
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    ASSERT_EQ(FitControl.bParamsAsM, 0);
    const std::set<std::string_view> setsOwn = {"SettingsBeforeLightScattering", "szTmpParamsPath",
                                                "szNotesPath"};
    EXPECT_EQ(before.ChangedAndNotKept(setsOwn), std::vector<std::string>{});
}

}  // namespace
