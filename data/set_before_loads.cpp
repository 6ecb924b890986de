#include "data/set_before_loads.h"

#include <utility>

namespace {

// The command under way that keeps the set before it (the innermost one).
SetBeforeLoads* waiting = nullptr;

}  // namespace

SetBeforeLoads::SetBeforeLoads() : outer_(waiting) {
    waiting = this;
}

SetBeforeLoads::~SetBeforeLoads() {
    waiting = outer_;
}

void SetBeforeLoads::PutBack() {
    if (kept_) {
        kept_->PutBack();
        kept_.reset();
    }
}

void KeepReplacedSet(std::unique_ptr<ParkedDataSet>& replaced) {
    if (waiting && !waiting->kept_) {
        waiting->kept_ = std::move(replaced);
    }
}
