// The continuous-model fits on generated velocity scans of two species (3.0
// and 7.0 S at f/f0 1.25, meniscus 6.0 cm): the data with c(s) selected, f/f0
// 1.5 and the meniscus 6.015 floated, the optimizer chosen, and the texts
// the fits draw in the window. The fit's state is cleared after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/common_grid.h"
#include "distributions/conti_fit_support.h"
#include "distributions/distribution_state.h"
#include "numerics/random_numbers.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/distributions/velocity_run_fixture.h"
#include "tests/support/two_species_velocity_data.h"

class ContiFitFixture : public VelocityRunFixture {
  protected:
    ContiFitFixture() {
        // A test that evaluates the fit's objective without a fit around it
        // sees the counters of the simplex, as a fit that was never run.
        eContiOptimizer = ContiOptimizer::Simplex;
        bFinalFitRun = 0;
        bRealtimeStop = bFitStoppedByUser = 0;
        szTmpParamsPath.clear();
    }
    ~ContiFitFixture() override {
        CurrentPlots.pDataPlot.reset();
        bContiInnerRun = bFinalFitRun = 0;
        FitControl.bFitRunning = 0;
    }

    // The data of the shape given, c(s) over 0-sMax S on this many grid
    // points, f/f0 1.5 and meniscus 6.015 floated within 5.95..6.04 cm, the
    // bottom held, and the optimizer chosen: Marquardt-Levenberg, annealing (3
    // temperatures of 100 iterations from T 2, then Marquardt-Levenberg),
    // else the simplex.
    static void Prepare(const velocity_data::Shape& shape, int gridPoints, bool ml, bool annealing,
                        float sMax = 15) {
        velocity_data::Make(shape);
        velocity_data::SelectCs(gridPoints, sMax);
        CurrentPlots.pDataPlot = std::make_unique<CWINPlot>();
        fContiFf0 = 1.5f;
        bContiFf0Floated = 1;
        Meniscus = {1, 6.015f};
        Bottom.bFloated = 0;
        FitControlRecord& f = FitControl;
        f.fMeniscusMin = 5.95f;
        f.fMeniscusMax = 6.04f;
        f.fGridMeniscus = f.fGridBottom = 0;
        f.bAlgML = ml;
        f.bAlgAnnealing = annealing;
        f.bAlgSimplex = !ml && !annealing;
        f.fAnnealTmax = f.fAnnealT = 2.0f;
        f.nAnnealTemperatures = 3;
        f.nAnnealItersPerT = 100;
        f.bAnnealFinalML = 1;
        f.bAnnealFinalSimplex = 0;
        f.fRestartTolerance = 0.01f;
        SeedGaussianDeviate(7);
    }

    // The same on a small data set (6 scans 300 s apart of 150 radii, c(s)
    // over 0-10 S on 8 grid points), for what a fit shows, saves, flags and
    // does on a key: none of it depends on the data's size, and every
    // evaluation solves a kernel per grid point up to the last scan's time,
    // which the short interval keeps early.
    static void PrepareSmall(bool ml, bool annealing = false) {
        Prepare({.scans = 6, .interval = 300, .points = 150, .spacing = 0.008}, 8, ml, annealing,
                10);
    }

    // The texts drawn at (x, y) since the transcript began, in order.
    std::vector<std::string> TextsAt(int x, int y) {
        std::vector<std::string> texts;
        for (const auto& picture : session.window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                const auto* text = std::get_if<platform::op::TextOut>(&op);
                if (text && text->p.x == x && text->p.y == y) {
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }
};
