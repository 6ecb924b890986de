/*
 * Saves raw bytes of settings in groups and later restores them. keep stores the bytes before a
 * load, noteLeft then records what the load wrote, and giveBack compares that with the present
 * bytes to decide which groups to restore. The settings are held by address, so they must outlive
 * the record.
 */
#include "state/light_scattering_kept.h"

#include <algorithm>

SettingsBeforeLightScatteringRecord SettingsBeforeLightScattering;

// The member order in the struct matters: address is set first, kept is read through it, and left
// copies kept.
SettingsBeforeLightScatteringRecord::Range::Range(void* at, std::size_t size)
    : address(static_cast<std::byte*>(at)), kept(address, address + size), left(kept) {}

bool SettingsBeforeLightScatteringRecord::keptAlready(const Group& group) const {
    for (const Group& earlier : groups_) {
        for (const Range& e : earlier.ranges) {
            for (const Range& r : group.ranges) {
                // One shared range refuses the whole group, so a setting belongs in the same
                // grouping on every call.
                if (e.address == r.address && e.kept.size() == r.kept.size()) {
                    return true;
                }
            }
        }
    }
    return false;
}

void SettingsBeforeLightScatteringRecord::noteLeft() {
    for (Group& group : groups_) {
        for (Range& r : group.ranges) {
            std::memcpy(r.left.data(), r.address, r.left.size());
        }
    }
}

SettingsBeforeLightScatteringRecord SettingsBeforeLightScatteringRecord::giveBack() {
    SettingsBeforeLightScatteringRecord replaced;
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group) {
        const bool untouched =
            std::all_of(group->ranges.begin(), group->ranges.end(), [](const Range& r) {
                return std::memcmp(r.address, r.left.data(), r.left.size()) == 0;
            });
        // One changed byte in any range leaves the whole group alone, so settings that make one
        // choice are never half restored.
        if (!untouched) {
            continue;
        }
        Group now;
        for (const Range& r : group->ranges) {
            // The Range constructor copies the present bytes, so it must run before the memcpy
            // overwrites them.
            now.ranges.emplace_back(r.address, r.kept.size());
            std::memcpy(r.address, r.kept.data(), r.kept.size());
        }
        // putBack writes the last first: these writes are undone in reverse.
        replaced.groups_.push_back(std::move(now));
    }
    groups_.clear();
    return replaced;
}

void SettingsBeforeLightScatteringRecord::putBack() const {
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group) {
        for (const Range& r : group->ranges) {
            std::memcpy(r.address, r.kept.data(), r.kept.size());
        }
    }
}

bool SettingsBeforeLightScatteringRecord::covers(const void* address, std::size_t size) const {
    const auto* begin = static_cast<const std::byte*>(address);
    for (const Group& group : groups_) {
        for (const Range& r : group.ranges) {
            // The bytes must lie within a single range: of a 4-byte setting, 2 bytes at offset 2
            // are covered, 2 at offset 3 are not.
            if (begin >= r.address && begin + size <= r.address + r.kept.size()) {
                return true;
            }
        }
    }
    return false;
}
