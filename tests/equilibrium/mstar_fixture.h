// A main window with equilibrium scans loaded from scan files: synthetic
// sedimentation-equilibrium profiles of one or two ideal species, whose molar
// masses are the independent truth of the M* display's results. The display's
// state and options are put back around every test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/hooks/model_reset_hooks.h"
#include "app/load_fixture.h"
#include "app/window/mstar_window.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/mstar_state.h"
#include "numerics/random_numbers.h"

// One species of a synthetic profile: molar mass (g/mol) and its signal at
// the meniscus.
struct EqSpecies {
    double mass;
    double a0;
};

// The profile's cell and sampling.
struct EqProfile {
    std::vector<EqSpecies> species{{50000.0, 0.3}};
    double rpm = 12000.0;
    double baseline = 0.0;
    double meniscus = 6.90;
    double from = 6.905;
    double to = 7.195;
    double step = 0.001;
    // Gaussian noise added to the written signal (from the deviate's
    // current seed).
    float noise = 0.0f;
};

class MstarFixture : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        ResetMstarState();
        InstallEquilibriumHooks();
        SolutionParams.fVRho = 0.73f;
    }
    void TearDown() override {
        LeaveMstarDisplay();
        ResetMstarState();
        LoadFixture::TearDown();
    }

    static void ResetMstarState() {
        LeaveMstarDisplay();
        MstarHooks = MstarHookTable{};
        ModelResetHooks = ModelResetHookTable{};
        bCofMSmoothing = 0;
        bMstarEntered = 0;
        bAskCofMRange = 1;
        iLncSmoothWidth = 20;
        iLncSmoothOrder = 1;
        iMwSmoothWidth = 10;
        iMeniscusExtrapOrder = 2;
        iBottomExtrapOrder = 2;
        bFixA0 = 0;
        bMwappFromDcDr = 1;
        bMwappVsSignal = 1;
    }

    // k = (1 - vbar rho) omega^2 / (2RT) at 20 C, mol/(g cm^2).
    static double K(double rpm) {
        const double omega = rpm * 2.0 * std::numbers::pi / 60.0;
        return 0.27 * omega * omega / (2.0 * 8.31451e7 * 293.15);
    }
    static double Signal(const EqProfile& p, double r) {
        double s = p.baseline;
        for (const EqSpecies& sp : p.species) {
            s += sp.a0 * std::exp(K(p.rpm) * sp.mass * (r * r - p.meniscus * p.meniscus));
        }
        return s;
    }

    // Writes the profile as a scan file at 20 C and the profile's speed (or
    // the given one, for the same profile recorded at another speed).
    std::string WriteEqScan(const std::string& name, const EqProfile& p, double time,
                            double headerRpm = 0.0) const {
        std::vector<float> radius{0}, signal{0}, third{0};
        for (int k = 0;; ++k) {
            const double r = p.from + p.step * k;
            if (r > p.to + 1e-9) {
                break;
            }
            radius.push_back(static_cast<float>(r));
            signal.push_back(static_cast<float>(Signal(p, r)) +
                             (p.noise > 0.0f ? GaussianDeviate(p.noise) : 0.0f));
            third.push_back(0.0f);
        }
        ScanHeader header = AbsorbanceScanHeader(time, 0);
        header.fRpm = static_cast<float>(headerRpm > 0.0 ? headerRpm : p.rpm);
        const std::string path = folder + name;
        EXPECT_TRUE(WriteScanFile(path.c_str(), static_cast<int>(radius.size()) - 1, radius.data(),
                                  signal.data(), third.data(), "equilibrium scan", 1, &header));
        return path;
    }

    // Loads the profiles as equilibrium scans with the given cell and limits.
    void LoadEq(const std::vector<EqProfile>& profiles, float meniscus = 6.90f,
                float bottom = 7.20f, float left = 6.92f, float right = 7.18f,
                const std::vector<double>& headerRpms = {}) {
        std::vector<std::string> paths;
        for (std::size_t k = 0; k < profiles.size(); ++k) {
            paths.push_back(WriteEqScan("eq" + std::to_string(k + 1) + ".ra1", profiles[k],
                                        1000.0 + 100.0 * static_cast<double>(k),
                                        k < headerRpms.size() ? headerRpms[k] : 0.0));
        }
        Meniscus.fValue = meniscus;
        Bottom.fValue = bottom;
        FitLeftLim = left;
        FitRightLim = right;
        bEquilibriumData = 1;
        LoadDirectly(paths);
    }

    void Enter() {
        Command(896);
        ASSERT_TRUE(bEqDisplayActive);
    }
};
