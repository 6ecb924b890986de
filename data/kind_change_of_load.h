// The kind change of one load as the loaders hold it: begun where the load
// begins, before it changes anything, through the hook the owner of the
// analyses installs; without an owner installed it does nothing.
#pragma once

#include <memory>

#include "data/kind_change.h"
#include "data/load_hooks.h"

class KindChangeOfLoad {
  public:
    explicit KindChangeOfLoad(TXLAWindow* window)
        : change_(LoadHooks.beginKindChange ? LoadHooks.beginKindChange(window) : nullptr) {}

    void KindKnown() {
        if (change_) {
            change_->KindKnown();
        }
    }
    void DefaultsSet() {
        if (change_) {
            change_->DefaultsSet();
        }
    }
    void Whole() {
        if (change_) {
            change_->Whole();
        }
    }

  private:
    std::unique_ptr<KindChange> change_;
};
