// The settings a load of light-scattering records changes for them (the kind
// of data, the noise fits, the floated s, the parametrization by D, the
// solvent, the lag-time window and the fitting limits), each kept as it was
// before the first such load in a row and given back when data of another
// kind take the records' place, so that scans loaded after records find the
// analysis as they left it.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

class SettingsBeforeLightScatteringRecord {
  public:
    // Keeps the settings as they are now, given back together: one setting
    // alone, or several that make one choice (the parametrization and the
    // values it converted). Settings kept already (by a load of records
    // before) keep the values they had before it.
    template <typename... T>
    void keep(T&... settings) {
        static_assert((std::is_trivially_copyable_v<T> && ...));
        Group group;
        (group.ranges.push_back(Range(&settings, sizeof(T))), ...);
        if (!keptAlready(group)) {
            groups_.push_back(std::move(group));
        }
    }

    // The load is done: what every kept setting holds now is what it left.
    void noteLeft();

    // Data of another kind take the records' place: every group whose
    // settings all still hold what the load left gets its kept values back
    // (the last kept first); a group the user changed since stays as it is.
    // Nothing is kept afterwards. Returns the values given back settings
    // held, which putBack writes again should that load fail.
    SettingsBeforeLightScatteringRecord giveBack();

    // Writes every kept value back, the last kept first.
    void putBack() const;

    // Whether anything is kept, and whether the bytes at address are.
    bool held() const { return !groups_.empty(); }
    bool covers(const void* address, std::size_t size) const;

  private:
    struct Range {
        Range(void* at, std::size_t size);
        std::byte* address;
        std::vector<std::byte> kept;  // the value before the load
        std::vector<std::byte> left;  // the value the load left
    };
    struct Group {
        std::vector<Range> ranges;
    };
    bool keptAlready(const Group& group) const;

    std::vector<Group> groups_;
};

extern SettingsBeforeLightScatteringRecord SettingsBeforeLightScattering;
