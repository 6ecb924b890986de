// A key pressed on the Qt window during a Lamm-equation Run stops the Run at
// whatever moment of its course it arrives, for every engine of the
// Lamm-equation models: the discrete species (one solver per species), the
// linear geometry (280, the species loop of the global solvers), several
// nonideal species (893), a first component that interacts (the species
// loop on the moving frame) and the nonideal species (227). The key is
// posted to the window as the window system posts it, at the n-th look of
// the Run at the queue, counted by a back end that is the program's own but
// for the count: early (the first look), half-way, at the solvers' last
// look, and at the Run's last look after the solvers have ended. Each
// stopped Run says "user interrupt" in one box and leaves the fits of the
// Run before it. A key pressed before the Run was chosen is the idle
// window's key and stops nothing; one pressed after the Run was chosen,
// before its solvers start, stops it.
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/synthetic_data.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "numerics/escape_key.h"
#include "numerics/key_polling.h"
#include "numerics/random_numbers.h"
#include "platform/qt/qt_backend.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/qt/run_window_fixture.h"
#include "tests/support/run_fit_scenario.h"

namespace {

using namespace velmor_qt_test;

constexpr int kRunCommand = 213;

// The program's Qt back end, which counts the looks at the window thread's
// queue and calls atLook before each one is made.
class QtBackendCountingLooks : public platform::qt::QtBackend {
  public:
    std::optional<platform::Message> takeMessage(platform::Take take, int waitMs) override {
        ++looks;
        if (atLook) {
            atLook(looks);
        }
        return QtBackend::takeMessage(take, waitMs);
    }
    int looks = 0;
    std::function<void(int look)> atLook;
};

// Escape pressed and released on the main window, queued as the window
// system queues input: the window takes it when Qt next processes events.
void PostEscape(QWidget& frame) {
    const QString escape(QChar(0x1b));
    QCoreApplication::postEvent(
        &frame, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, escape));
    QCoreApplication::postEvent(
        &frame, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, escape));
}

// Passes every message on to the main window; before the Run command is
// passed on, the looks are counted from zero and beforeRun is called, and
// after a key-up is passed on, afterKeyUp is.
class RunWatcher : public platform::WindowHandler {
  public:
    RunWatcher(TXLAWindow& window, QtBackendCountingLooks& backend)
        : window_(window), backend_(backend) {}
    void onMessage(const platform::Message& message) override {
        const bool run = message.kind == platform::Msg::Command && message.code == kRunCommand;
        if (run) {
            backend_.looks = 0;
            if (beforeRun) {
                beforeRun();
            }
        }
        window_.onMessage(message);
        if (run) {
            ranRun = true;
        }
        if (message.kind == platform::Msg::KeyUp && afterKeyUp) {
            afterKeyUp();
        }
    }
    bool onPaint(platform::Canvas& canvas, bool erase, platform::Rect update) override {
        return window_.onPaint(canvas, erase, update);
    }
    std::function<void()> beforeRun;
    std::function<void()> afterKeyUp;
    bool ranRun = false;

  private:
    TXLAWindow& window_;
    QtBackendCountingLooks& backend_;
};

struct LammEngine {
    const char* name;
    int model;  // chosen after the discrete species (198); 0 for none
    void (*settings)();
};

void NoSettings() {}

// The linear geometry's column holds the species' loading.
void LoadingInTheColumn() {
    ModelParams.pValue[9] = DiscreteSpecies.pSpeciesConc[1] = 0.5f;
}

// Species 1 interacts: its s and D follow its local concentration.
void FirstComponentInteracts() {
    bNonidealComponent1 = 1;
}

const LammEngine kLammEngines[] = {
    {"DiscreteSpecies", 0, NoSettings},
    {"LinearGeometry", 280, LoadingInTheColumn},
    {"SeveralNonidealSpecies", 893, NoSettings},
    {"InteractingFirstComponent", 0, FirstComponentInteracts},
    {"NonidealSpecies", 227, NoSettings},
};

class LammRunKeyOnQtBackendCountingLooks : public RunWindowFixture,
                                           public ::testing::WithParamInterface<LammEngine> {
  protected:
    std::unique_ptr<platform::qt::QtBackend> makeBackend() override {
        auto made = std::make_unique<QtBackendCountingLooks>();
        counting_ = made.get();
        return made;
    }

    // Chooses the menu item and runs the message loop until the window has
    // handled its command.
    bool Choose(int id, RunWatcher& watcher) {
        const std::vector<QAction*> items = window().menu().actions(id);
        if (items.empty() || !items.front()->isEnabled()) {
            return false;
        }
        watcher.ranRun = false;
        QTimer::singleShot(0, items.front(), [action = items.front()] { action->trigger(); });
        return runUntil(
            watcher, [&] { return id != kRunCommand || watcher.ranRun; }, commandWaitLimitMs());
    }
    bool Choose(int id) {
        RunWatcher watcher(main(), *counting_);
        return Choose(id, watcher);
    }

    // One species (4.4 S, 6e-7 cm^2/s, loading 0.5) in 6 scans 600 s apart
    // of the cell from 6.0 to 7.2 cm, then the engine's model from start
    // values off the truth (4.0 S, 5e-7 cm^2/s).
    void ScansAndEngine(const LammEngine& engine) {
        SetCell(6.0f, 7.2f);
        ASSERT_TRUE(Choose(198));
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = 0.5f;
        DiscreteSpecies.pS[1] = 4.4f;
        DiscreteSpecies.pMOrD[1] = 6.0f;
        CollectModelParams();
        {
            ModalScript none({});
            SeedGaussianDeviate(2031);
            GenerateSyntheticData(&main(), 0.005f, 50000, -1, 0.005f, 600, 0, kScans,
                                  programFolder_ + "/00000.ra0");
            bInteractiveRun = 0;
            EXPECT_EQ(none.unexpected(), 0);
        }
        ASSERT_EQ(nScans, kScans);
        DiscreteSpecies.pS[1] = 4.0f;
        DiscreteSpecies.pMOrD[1] = 5.0f;
        CollectModelParams();
        if (engine.model != 0) {
            ModalScript none({});
            ASSERT_TRUE(Choose(engine.model));
            EXPECT_EQ(none.unexpected(), 0);
        }
        engine.settings();
    }

    // The Run from the menu with the watcher; the boxes it shows are accepted
    // and their texts kept.
    std::vector<std::string> Run(RunWatcher& watcher) {
        std::vector<std::string> said;
        const ModalScript::Action accept = [&said](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                said.push_back(box->text().toStdString());
                box->accept();
            }
        };
        ModalScript boxes({accept, accept});
        EXPECT_TRUE(Choose(kRunCommand, watcher));
        EXPECT_EQ(boxes.unexpected(), 0);
        return said;
    }

    static std::vector<float> Fits() {
        std::vector<float> fits;
        for (int k = 1; k <= nScans; ++k) {
            fits.insert(fits.end(), ppFit[k] + 1, ppFit[k] + 1 + pnPoints[k]);
        }
        return fits;
    }

    static constexpr int kScans = 6;
    QtBackendCountingLooks* counting_ = nullptr;
};

TEST_P(LammRunKeyOnQtBackendCountingLooks, StopsTheRunAtEveryMomentOfItsCourse) {
    ASSERT_NO_FATAL_FAILURE(ScansAndEngine(GetParam()));
    RunWatcher watcher(main(), *counting_);
    QWidget& frame = window().frame();

    // Escape pressed before the Run is chosen: the idle window takes it, and
    // the Run that follows computes its fits.
    const std::vector<float> unsimulated = Fits();
    watcher.afterKeyUp = [&] {
        watcher.afterKeyUp = nullptr;
        QAction* run = window().menu().actions(kRunCommand).front();
        QTimer::singleShot(0, run, [run] { run->trigger(); });
    };
    {
        ModalScript none({});
        PostEscape(frame);
        ASSERT_TRUE(runUntil(
            watcher, [&] { return watcher.ranRun; }, commandWaitLimitMs()));
        EXPECT_EQ(none.unexpected(), 0) << "no box";
    }
    watcher.afterKeyUp = nullptr;
    const int looks = counting_->looks;
    const std::vector<float> fits = Fits();
    const float rmsd = CalculateRmsd();
    ASSERT_NE(fits, unsimulated) << "the Run computed its fits";
    ASSERT_TRUE(std::isfinite(rmsd) && rmsd > 0) << rmsd;
    ASSERT_GE(looks, 3) << "the solvers look at the queue while they step";

    // Escape at the Run's first look, half-way, at the solvers' last look
    // and at the Run's own last look after them.
    for (const int look : {1, looks / 2, looks - 1, looks}) {
        SCOPED_TRACE("Escape at look " + std::to_string(look) + " of " + std::to_string(looks));
        counting_->atLook = [&frame, look](int n) {
            if (n == look) {
                PostEscape(frame);
            }
        };
        const std::vector<std::string> said = Run(watcher);
        counting_->atLook = nullptr;
        EXPECT_EQ(said, std::vector<std::string>{"user interrupt"});
        EXPECT_TRUE(Fits() == fits) << "the fits are those of the Run before";
        EXPECT_EQ(CalculateRmsd(), rmsd);
        EXPECT_EQ(bAbortComputation, 0);
    }

    // Escape pressed once the Run has been chosen, before it starts.
    watcher.beforeRun = [&frame] { PostEscape(frame); };
    const std::vector<std::string> said = Run(watcher);
    watcher.beforeRun = nullptr;
    EXPECT_EQ(said, std::vector<std::string>{"user interrupt"});
    EXPECT_TRUE(Fits() == fits) << "the fits are those of the Run before";
}

INSTANTIATE_TEST_SUITE_P(LammEngines, LammRunKeyOnQtBackendCountingLooks,
                         ::testing::ValuesIn(kLammEngines),
                         [](const ::testing::TestParamInfo<LammEngine>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
