// Helpers shared by the default process and sound services.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The path of an executable: the name itself when it contains a '/', else the
// first match on PATH. Empty when none is found.
std::string findOnPath(std::string_view name);

}  // namespace platform
