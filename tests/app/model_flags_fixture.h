// The main window as the program's start-up leaves it, set up: the start
// model selected with its start species and every start-up hook in place,
// for the tests of the model commands and dialogs. The shell's guard gives
// every flag, the model records and the hooks back at the end of a test.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "data/data_set.h"
#include "platform/ui.h"
#include "shell_fixture.h"
#include "tests/app/model_flag_table.h"

class ModelWindowFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        session.clearTranscript();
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
};

// The same window without the program's start-up: no model selected and only
// the loader's hooks. The wizard's tests replace Run's engines and look at
// the wizard's remarks alone, which a model's own questions on the data (the
// start model asks of light-scattering data whether to transform them) would
// come before.
class ModelWindowWithoutStartupFixture : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        MakeSetUpWindowWithoutStartup();
        session.clearTranscript();
    }
};
