// The whole model selection of the main window as a table of named flags,
// and a window fixture that gives every flag, the model records and the
// solver choice back at the end of a test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/hooks/model_reset_hooks.h"
#include "data/data_set.h"
#include "equilibrium/mstar_hooks.h"
#include "platform/ui.h"
#include "shell_fixture.h"
#include "state/model_flags.h"
#include "state/realtime_update.h"
#include "tests/support/model_globals_guard.h"

struct NamedFlag {
    const char* name;
    std::uint8_t* flag;
};

// Every flag of the model family, the reset's survivors included.
inline std::vector<NamedFlag> AllModelFlags() {
#define VELMOR_FLAG(f) \
    NamedFlag {        \
#f, &f         \
    }
    return {VELMOR_FLAG(bModelDiscreteSpecies),
            VELMOR_FLAG(bModelMonomerDimer),
            VELMOR_FLAG(bModelMonomerTrimer),
            VELMOR_FLAG(bModelSelfAssoc148),
            VELMOR_FLAG(bModelSelfAssoc124),
            VELMOR_FLAG(bModelHeteroAB),
            VELMOR_FLAG(bModelNonidealSingle),
            VELMOR_FLAG(bModelNonidealMultiple),
            VELMOR_FLAG(bModelZone),
            VELMOR_FLAG(bModelLinearGeometry),
            VELMOR_FLAG(bModelExternalLoading),
            VELMOR_FLAG(bModelGeometry282),
            VELMOR_FLAG(bModelElectrophoresis),
            VELMOR_FLAG(bModelDlsStokesRadii),
            VELMOR_FLAG(bModelDlsCumulants),
            VELMOR_FLAG(bModelContinuous),
            VELMOR_FLAG(bModelContinuousInS),
            VELMOR_FLAG(bModelZoneContiS),
            VELMOR_FLAG(bModelZoneLsgStar),
            VELMOR_FLAG(bModelLsGStar),
            VELMOR_FLAG(bModelElectroLsgV),
            VELMOR_FLAG(bModelLsgStarPlusDiscrete),
            VELMOR_FLAG(bModelHybrid),
            VELMOR_FLAG(bHybridDiscreteComponent),
            VELMOR_FLAG(bModelContiSDiscreteFromEst),
            VELMOR_FLAG(bModelContiSMsTable),
            VELMOR_FLAG(bModelContiSPlusDiscrete),
            VELMOR_FLAG(bDiscreteComponentByMass),
            VELMOR_FLAG(bModelContiV),
            VELMOR_FLAG(bModelConformational),
            VELMOR_FLAG(bModelLinearRods),
            VELMOR_FLAG(bModelCsFf0),
            VELMOR_FLAG(bModelCsFf0Discrete),
            VELMOR_FLAG(bModelBimodal),
            VELMOR_FLAG(bModelBimodalPlusDiscrete),
            VELMOR_FLAG(bModelFixFf0FloatVbar),
            VELMOR_FLAG(bModelWormlike),
            VELMOR_FLAG(bModelScalingLaw),
            VELMOR_FLAG(bModelFMScaling),
            VELMOR_FLAG(bSuppressDistributionPlot),
            VELMOR_FLAG(bModelContiSInvariantD),
            VELMOR_FLAG(bModelCMInvariantD),
            VELMOR_FLAG(bModelPowerLaw),
            VELMOR_FLAG(bModelVbarM),
            VELMOR_FLAG(bModelDlsRh),
            VELMOR_FLAG(bModelDlsD),
            VELMOR_FLAG(bModelDlsRhTime),
            VELMOR_FLAG(bModelVanHoldeWeischet),
            VELMOR_FLAG(bVhwFlotation),
            VELMOR_FLAG(bLsgAreaExtrapolation),
            VELMOR_FLAG(bShowLsgExtrapolationPlot),
            VELMOR_FLAG(bExtrapolationPlotShown),
            NamedFlag{"bModelSedEq[0]", &bModelSedEq[0]},
            NamedFlag{"bModelSedEq[1]", &bModelSedEq[1]},
            VELMOR_FLAG(bEqTestMode),
            VELMOR_FLAG(bMovingHat),
            VELMOR_FLAG(bClaverie),
            VELMOR_FLAG(bAutoFEAlgorithm),
            VELMOR_FLAG(bRegTikhonov),
            VELMOR_FLAG(bRegMaxEnt),
            VELMOR_FLAG(bRegShowBoth),
            VELMOR_FLAG(bAutoTimesFromW2t),
            VELMOR_FLAG(bContiGridSizeOverride),
            VELMOR_FLAG(bNonidealComponent1),
            VELMOR_FLAG(bNonidealKsFromEntry),
            VELMOR_FLAG(bSimulateToEquilibrium)};
#undef VELMOR_FLAG
}

// A set-up window whose model selection starts cleared and is given back as
// the test found it.
class ModelWindowFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        for (const NamedFlag& f : AllModelFlags()) {
            saved_.emplace_back(f.flag, *f.flag);
            *f.flag = 0;
        }
        MakeSetUpWindow();
        session.clearTranscript();
    }
    void TearDown() override {
        for (const auto& [flag, value] : saved_) {
            *flag = value;
        }
        ModelResetHooks = resetHooks_;
        MstarHooks = mstarHooks_;
    }

    // Scans whose headers record the temperatures (C); no points.
    static void LoadHeaders(std::initializer_list<float> celsius) {
        AllocateScanArrays(static_cast<int>(celsius.size()));
        nScans = static_cast<int>(celsius.size());
        int i = 0;
        for (float t : celsius) {
            pScanHeaders[++i].fTemperature = t;
        }
    }

    // The control of a shown dialog with the id.
    static const platform::ControlTemplate& Control(const platform::DialogTemplate& dialog,
                                                    int id) {
        for (const platform::ControlTemplate& c : dialog.controls) {
            if (c.id == id) {
                return c;
            }
        }
        throw std::logic_error("no control " + std::to_string(id));
    }

    modeltest::ModelGlobalsGuard modelGuard;

  private:
    std::vector<std::pair<std::uint8_t*, std::uint8_t>> saved_;
    ModelResetHookTable resetHooks_ = ModelResetHooks;
    MstarHookTable mstarHooks_ = MstarHooks;
};
