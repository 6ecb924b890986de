// A value a command changes while it is under way (a flag that marks it, a
// request it was given, the values it tries), given back when the command's
// scope ends, however it ends: normally, or by a NumericalFailure that passes
// on to the window. A command whose result is the changed value keeps it.
#pragma once

#include <utility>

template <class T>
class ScopedValue {
  public:
    // Remembers the value now held.
    explicit ScopedValue(T& target) : target_(&target), before_(target) {}
    // Remembers the value now held and sets this one for the scope.
    ScopedValue(T& target, T value) : ScopedValue(target) { target = std::move(value); }
    ~ScopedValue() {
        if (target_) {
            *target_ = std::move(before_);
        }
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

    // The value now held stays when the scope ends: the command's result.
    void Keep() { target_ = nullptr; }
    // Another value for the rest of the scope; the value before the scope
    // still comes back at its end.
    void Set(T value) { *target_ = std::move(value); }
    const T& Before() const { return before_; }

  private:
    T* target_;
    T before_;
};
