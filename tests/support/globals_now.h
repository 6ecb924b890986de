// Every global the program's headers declare, as it is now, read through the
// generated table of them: which have changed since. A plain global is taken
// byte for byte, a copied one by a copy that compares; a pointer, or an
// owner of what it points to, by its fingerprint (the guard's view of it:
// the same memory, the same size).
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/globals_kept_entries.h"

namespace globalskept {

// Whether a global held as bytes is as its saved bytes: a record that
// compares is compared member by member, the bytes between its members
// aside (they may differ where nothing the program reads does).
inline bool SameBytes(const GlobalEntry& global, const std::vector<std::byte>& saved) {
    return std::memcmp(global.address, saved.data(), saved.size()) == 0 ||
           (global.same != nullptr && global.same(global.address, saved.data()));
}

class GlobalsNow {
  public:
    // Every global, or those the filter keeps.
    explicit GlobalsNow(const std::function<bool(const GlobalEntry&)>& keep = nullptr) {
        for (const GlobalEntry& global : EveryDeclaredGlobal()) {
            if (keep && !keep(global)) {
                continue;
            }
            if (global.kind == Kind::Bytes) {
                const auto* at = static_cast<const std::byte*>(global.address);
                values_.push_back({global, std::vector<std::byte>(at, at + global.size), nullptr});
            } else if (global.kind == Kind::Copy && global.same != nullptr) {
                values_.push_back(
                    {global, {}, std::shared_ptr<void>(global.copy(global.address), global.drop)});
            } else if (global.kind == Kind::Watched && global.fingerprint != nullptr) {
                watched_.push_back({global, global.fingerprint(global.address)});
            }
        }
    }
    // The plain and copied globals that differ now from what was taken.
    std::vector<GlobalEntry> Changed() const {
        std::vector<GlobalEntry> changed;
        for (const Value& v : values_) {
            const bool same = v.copy ? v.global.same(v.global.address, v.copy.get())
                                     : SameBytes(v.global, v.bytes);
            if (!same) {
                changed.push_back(v.global);
            }
        }
        return changed;
    }
    // The pointers and owners whose fingerprint differs now.
    std::vector<GlobalEntry> ChangedWatched() const {
        std::vector<GlobalEntry> changed;
        for (const Print& w : watched_) {
            if (w.global.fingerprint(w.global.address) != w.print) {
                changed.push_back(w.global);
            }
        }
        return changed;
    }

  private:
    struct Value {
        GlobalEntry global;
        std::vector<std::byte> bytes;
        std::shared_ptr<void> copy;
    };
    struct Print {
        GlobalEntry global;
        std::string print;
    };
    std::vector<Value> values_;
    std::vector<Print> watched_;
};

}  // namespace globalskept
