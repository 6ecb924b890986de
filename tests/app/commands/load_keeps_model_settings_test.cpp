// Every loader keeps the settings of the selected model: c(s) and c(M) keep
// their grid, confidence level, frictional ratio, partial specific volume and
// hydration, and the discrete species keep their s and loading, whichever
// parameterization (M or D) the load switches to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "fitting/model_params_transfer.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/dls_text.h"
#include "tests/support/model_globals_guard.h"

namespace {

class LoadKeepsModelSettings : public LoadFixture {
  protected:
    // Interference scans: the scan's type letter 'P'.
    std::vector<std::string> InterferenceScans() const {
        std::vector<std::string> paths;
        for (int k = 1; k <= 2; ++k) {
            constexpr int n = 61;
            std::vector<float> radius(n + 1), signal(n + 1), third(n + 1);
            for (int i = 1; i <= n; ++i) {
                radius[i] = 6.0f + 0.02f * static_cast<float>(i - 1);
                signal[i] = 1.0f;
            }
            ScanHeader header = AbsorbanceScanHeader(1000.0 * k, 0);
            header.cType = 'P';
            paths.push_back(folder + "0000" + std::to_string(k) + ".ip1");
            EXPECT_TRUE(WriteScanFile(paths.back().c_str(), n, radius.data(), signal.data(),
                                      third.data(), "fringes", 1, &header));
        }
        return paths;
    }
    std::vector<std::string> Measurements() const { return WritePlainMeasurements(folder, 2); }

    modeltest::ModelGlobalsGuard guard_;
};

struct Loader {
    const char* name;
    int command;
    bool interference, dls;
};

struct Model {
    const char* name;
    int command;
    std::vector<int> slots;  // the parameter slots of the model's settings
};

TEST_F(LoadKeepsModelSettings, EveryLoaderKeepsTheSettingsOfEveryModel) {
    const Loader loaders[] = {
        {"absorbance scans", 200, false, false},
        {"interference scans", 200, true, false},
        {"equilibrium scans", 515, false, false},
        {"light scattering", 298, false, true},
    };
    // c(s) and c(M): grid ends (1, 5), confidence (2), f/f0 or vbar (3),
    // hydration (4), resolution (9), f/f0 (11). Discrete species 1 and 2:
    // s (5, 6) and loading (9, 10).
    const Model models[] = {
        {"c(s)", 275, {1, 2, 3, 4, 5, 9, 11}},
        {"c(M)", 235, {1, 2, 3, 4, 5, 9, 11}},
        {"discrete species", 198, {5, 6, 9, 10}},
    };
    for (const Model& model : models) {
        for (const Loader& loader : loaders) {
            for (const std::uint8_t asMass : {0, 1}) {
                SCOPED_TRACE(std::string(model.name) + " / " + loader.name +
                             (asMass ? " / as M" : " / as D"));
                FreeDataSet();
                Command(model.command);
                FitControl.bParamsAsM = asMass;
                if (model.command == 198) {
                    ModelParams.pValue[1] = asMass ? 50000.0f : 6.0f;
                    ModelParams.pValue[5] = 4.4f;
                    ModelParams.pValue[9] = 0.5f;
                    ModelParams.pValue[2] = ModelParams.pValue[6] = ModelParams.pValue[10] = 0;
                    ApplyModelParams();
                }
                std::vector<float> before;
                for (int slot : model.slots) {
                    before.push_back(ModelParams.pValue[slot]);
                }
                session.clearTranscript();
                const std::vector<std::string> paths = loader.dls ? Measurements()
                                                       : loader.interference
                                                           ? InterferenceScans()
                                                           : NumberedScans(2, "ra1");
                session.choose(paths);
                if (loader.command == 200) {
                    session.enter("1");
                }
                Command(loader.command);
                ASSERT_EQ(nScans, 2) << session.transcriptText();
                for (std::size_t k = 0; k < model.slots.size(); ++k) {
                    EXPECT_EQ(ModelParams.pValue[model.slots[k]], before[k])
                        << "slot " << model.slots[k];
                }
                if (model.command == 198) {
                    // Species 1 in M or D as the load left the parameterization.
                    const float mOrD = ModelParams.pValue[1];
                    EXPECT_TRUE(std::isfinite(mOrD) && mOrD > 0) << mOrD;
                    EXPECT_EQ(mOrD > 1000, FitControl.bParamsAsM != 0) << mOrD;
                }
            }
        }
    }
}

}  // namespace
