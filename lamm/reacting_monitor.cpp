// The reacting solver's developer monitor: with diagnostics output on, a
// table of free A, free B, their reaction fluxes and the complex at thirty
// grid points after the start guess and after every Newton pass of a step,
// and the keys that pause, single-step, resume or stop the run.
#include <cmath>
#include <cstdio>
#include <memory>

#include "lamm/global_fe_integrals.h"
#include "lamm/reacting_block.h"
#include "lamm/reacting_step.h"
#include "numerics/key_polling.h"
#include "platform/canvas.h"
#include "platform/system.h"
#include "platform/window.h"
#include "state/lamm_solver_state.h"
#include "state/preference_settings.h"
#include "state/reacting_system_params.h"
#include "state/run_state.h"

namespace {

constexpr int kLeft = 10;
constexpr int kRows = 30;
constexpr int kKeyResume = 114;  // r
constexpr int kKeyStop = 115;    // s
constexpr double kMonitorSectorFactor = 1.2 * 0.03490658503988659;

const char* const kHeader =
    "#:    -     FreeA    -     OldA    -      FluxA     -     FreeB     -     OldB     -     "
    "FluxB    -      dFlux    -   Complex";
const char* const kGuessHeader =
    "#:    -     FreeATemp -     OldA    -      FluxA     -     FreeBTemp  -     OldB     -     "
    "FluxB    -      dFlux    -   Complex";

// The grid point of table row n (0-based): the first ten, ten from the
// middle and the last ten.
int RowPoint(int n) {
    const int N = ReactingGridN();
    if (n < 10) {
        return n + 1;
    }
    if (n < 20) {
        return (N + 10) / 2 + n - 9;
    }
    return N - 29 + n;
}

struct RowValues {
    double freeA, oldA, fluxA, freeB, oldB, fluxB, complex;
};

RowValues ValuesAt(int i, double h) {
    const double K = ReactingSystemParams.fEqConstant;
    RowValues v;
    v.freeA = reacting_block::FreeA()[i];
    v.oldA = reacting_block::FreeAOld()[i];
    v.fluxA = ReactionFluxAt(i, reacting_block::FreeA(), reacting_block::FreeAOld(), h,
                             reacting_block::StiffA);
    v.freeB = reacting_block::FreeB()[i];
    v.oldB = reacting_block::FreeBOld()[i];
    v.fluxB = ReactionFluxAt(i, reacting_block::FreeB(), reacting_block::FreeBOld(), h,
                             reacting_block::StiffB);
    v.complex = K * v.freeA * v.freeB;
    return v;
}

// The sector integrals of the seven columns and the mean |FluxA - FluxB|.
struct Sums {
    double freeA = 0, oldA = 0, fluxA = 0, freeB = 0, oldB = 0, fluxB = 0, complex = 0;
    double asymmetry = 0;
};

Sums SumColumns(double h) {
    const int N = ReactingGridN();
    Sums s;
    for (int i = 1; i <= N; ++i) {
        const double w = kMonitorSectorFactor * HatIntegralRange(LammSolverArrays.pRadius, N, i, N);
        const RowValues v = ValuesAt(i, h);
        s.freeA += w * v.freeA;
        s.oldA += w * v.oldA;
        s.fluxA += w * v.fluxA;
        s.freeB += w * v.freeB;
        s.oldB += w * v.oldB;
        s.fluxB += w * v.fluxB;
        s.complex += w * v.complex;
        s.asymmetry += std::fabs(v.fluxA - v.fluxB);
    }
    s.asymmetry /= N;
    return s;
}

// The row's label: "__" below 10, "_" below 100.
const char* RowFormat(int point) {
    if (point < 10) {
        return "__%d:    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f ";
    }
    if (point < 100) {
        return "_%d:    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f ";
    }
    return "%d:    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f ";
}

void DrawTable(bool guess, double h) {
    const std::unique_ptr<platform::Canvas> canvas = platform::mainWindow().clientCanvas();
    char text[400];
    std::snprintf(text, sizeof text, "%.0f sec", LammSolverState.dTime + h);
    canvas->textOut({kLeft, 50}, text);
    canvas->textOut({kLeft, 70}, guess ? kGuessHeader : kHeader);
    int y = 85;
    for (int n = 0; n < kRows; ++n) {
        y = 85 + 15 * n + (n >= 10 ? 10 : 0) + (n >= 20 ? 10 : 0);
        const int i = RowPoint(n);
        if (i < 1 || i > ReactingGridN()) {
            continue;
        }
        const RowValues v = ValuesAt(i, h);
        std::snprintf(text, sizeof text, RowFormat(i), i, v.freeA, v.oldA, v.fluxA, v.freeB, v.oldB,
                      v.fluxB, v.fluxA - v.fluxB, v.complex);
        canvas->textOut({kLeft, y}, text);
    }
    const Sums s = SumColumns(h);
    y += 30;
    std::snprintf(text, sizeof text,
                  "sum:    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f    %3.6f", s.freeA,
                  s.oldA, s.fluxA, s.freeB, s.oldB, s.fluxB, s.complex);
    canvas->textOut({kLeft, y}, text);
    std::snprintf(text, sizeof text, "total A  = %3.6f    total B = %3.6f; assymfact = %e",
                  s.freeA + s.complex, s.freeB + s.complex, s.asymmetry);
    canvas->textOut({kLeft, y + 15}, text);
}

// Waiting: the run pauses until a key; r resumes without pauses, s stops
// the run after this step, any other key steps to the next table. Running:
// any key pauses from the next table on.
void HandleKeys() {
    platform::Window* window = &platform::mainWindow();
    if (!bReactingMonitorWait) {
        if (ReadKeyEcho(window) != -1) {
            bReactingMonitorWait = 1;
        }
        return;
    }
    for (;;) {
        const int key = ReadKeyEcho(window);
        if (key == -1) {
            platform::sleepMs(1);
            continue;
        }
        if (key == kKeyResume) {
            bReactingMonitorWait = 0;
        } else if (key == kKeyStop) {
            bReactingMonitorWait = 0;
            LammSolverState.bContinue = 0;
            bAbortComputation = 1;
        }
        return;
    }
}

}  // namespace

void SetReactingMonitorFlag() {
    bReactingMonitorWait = 1;
}

void ShowReactingSystemTable(bool predictor, double h) {
    if (!bReactingMonitorKeys) {
        return;
    }
    DrawTable(predictor, h);
    HandleKeys();
}
