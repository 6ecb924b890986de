// A scoped enumeration whose enumerators the pair's first source brings
// into the global namespace.
#pragma once

enum class Colour { Red, Green };
