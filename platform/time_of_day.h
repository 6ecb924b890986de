// The local time of day, as the program shows it in its status texts.
#pragma once

namespace platform {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};
// The local time of day. The scripted back end starts at 12:00:00 and runs
// with its virtual clock.
TimeOfDay localTimeOfDay();

}  // namespace platform
