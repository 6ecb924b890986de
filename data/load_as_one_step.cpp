#include "data/load_as_one_step.h"

#include <utility>

#include "data/data_set.h"
#include "data/file_list.h"
#include "platform/window.h"

namespace {

// The load command under way (the innermost one: Load Electrophoresis Data
// and the multi-speed load run Load New Files within their own step).
LoadAsOneStep* underWay = nullptr;

}  // namespace

LoadAsOneStep::LoadAsOneStep()
    : equilibrium_(bEquilibriumData),
      step_(nLoadEveryNth),
      listCount_(nListFiles),
      list_(ppListFiles),
      dataChanged_(bDataChanged),
      title_(platform::mainWindow().title()),
      outer_(underWay) {
    underWay = this;
}

LoadAsOneStep::~LoadAsOneStep() {
    underWay = outer_;
    if (whole_) {
        return;
    }
    bEquilibriumData = equilibrium_;
    nLoadEveryNth = step_;
    nListFiles = listCount_;
    ppListFiles = std::move(list_);
    bDataChanged = dataChanged_;
    platform::mainWindow().setTitle(title_);
}

void LoadEndedWhole() {
    for (LoadAsOneStep* step = underWay; step; step = step->outer_) {
        step->whole_ = true;
    }
}
