// What a test of a command that ends without a result of its own compares
// before and after it: the distribution as drawn and its values, the texts
// drawn into the window, and the distribution a Save writes.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/window/txla_window.h"
#include "distributions/grid_arrays.h"
#include "platform/headless/headless.h"
#include "plot/distribution_plot.h"
#include "tests/app/window_messages.h"
#include "tests/app/window_paint_fixture.h"

namespace shownresult {

// What the distribution plot draws (nothing without one).
inline std::vector<std::string> DistributionPicture() {
    return pContiDistPlot && pContiDistPlot->hMetafile
               ? window_paint_test::Describe(*pContiDistPlot->hMetafile)
               : std::vector<std::string>{};
}

// The grid, the distribution and its second array, bit for bit.
inline std::vector<float> DistributionValues() {
    std::vector<float> values;
    for (int k = 0; k < 3 && nGridArrayPoints > 0; ++k) {
        values.insert(values.end(), ContiArrays[k] + 1, ContiArrays[k] + 1 + nGridArrayPoints);
    }
    return values;
}

// The distribution saved into the file (Data > Save Continuous
// Distribution); empty when nothing was written.
inline std::string SavedDistribution(platform::headless::Session& session, TXLAWindow& window,
                                     const std::string& path) {
    session.choose({path});
    windowmessages::PostCode(session, window, platform::Msg::Command, 271);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How often the window was drawn into, outside painting, with a text that
// contains `fragment`.
inline int TimesDrawn(const platform::headless::HeadlessWindow& window, std::string_view fragment) {
    int times = 0;
    for (const auto& picture : window.directDrawing()) {
        for (const auto& op : picture->ops()) {
            const auto* text = std::get_if<platform::op::TextOut>(&op);
            if (text && text->text.find(fragment) != std::string::npos) {
                ++times;
            }
        }
    }
    return times;
}

}  // namespace shownresult
