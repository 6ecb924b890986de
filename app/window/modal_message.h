// Keeps the main window from painting while a command's boxes are up: sets
// its modal-message flag for the life of the guard and gives back the value
// before on every way out, so that a box shown while another is up leaves the
// outer one's flag set.
#pragma once

#include <cstdint>

#include "app/window/txla_window.h"
#include "numerics/scoped_value.h"

class ModalMessage {
  public:
    explicit ModalMessage(TXLAWindow& window) : up_(window.bModalMessageUp, std::uint8_t{1}) {}

  private:
    ScopedValue<std::uint8_t> up_;
};
