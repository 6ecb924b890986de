// A headless session's starts of outside programs can be made to fail, so
// that what a command does when a program cannot be started is seen.
#pragma once

namespace platform::headless {

// While one lives, every headless session refuses to start programs:
// startProgram returns false and records nothing. Not nested.
class ProgramStartsRefused {
  public:
    ProgramStartsRefused();
    ~ProgramStartsRefused();
    ProgramStartsRefused(const ProgramStartsRefused&) = delete;
    ProgramStartsRefused& operator=(const ProgramStartsRefused&) = delete;
};

}  // namespace platform::headless
