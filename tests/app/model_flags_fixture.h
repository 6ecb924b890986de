// A set-up window with no model selected, in place of the program's
// start-up: the start-up selects the discrete-species model with its start
// species and installs the hooks of the lower libraries, and these tests look
// at what a model command or dialog itself sets and reads, which the start
// model's flags and species would hide. Only the loader's hooks are
// installed; a test that runs or fits installs the start-up's own
// (ModelRunFixture). The shell's guard gives every flag, the model records
// and the hooks back at the end of a test.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "data/data_set.h"
#include "platform/ui.h"
#include "shell_fixture.h"
#include "tests/app/model_flag_table.h"

class ModelWindowWithoutStartupFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        MakeSetUpWindowWithoutStartup();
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
