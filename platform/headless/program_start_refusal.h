// A headless session's starts of outside programs can be made to fail, so
// that what a command does when a program cannot be started is seen.
#pragma once

namespace platform::headless {

// From now on every headless session refuses to start programs (or starts
// them again): startProgram returns false and records nothing.
void refuseProgramStarts(bool refuse);

}  // namespace platform::headless
