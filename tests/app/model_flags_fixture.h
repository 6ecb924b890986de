// A window fixture whose model selection starts cleared; the shell's guard
// gives every flag, the model records and the hooks back at the end of a test.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "data/data_set.h"
#include "platform/ui.h"
#include "shell_fixture.h"
#include "tests/app/model_flag_table.h"

// A set-up window whose model selection starts cleared.
class ModelWindowFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        MakeSetUpWindow();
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
