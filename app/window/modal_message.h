// Keeps the main window from painting while a command's boxes are up: sets
// its modal-message flag for the life of the guard, cleared on every way out.
#pragma once

#include "app/window/txla_window.h"

class ModalMessage {
  public:
    explicit ModalMessage(TXLAWindow& window) : window_(window) { window_.bModalMessageUp = 1; }
    ~ModalMessage() { window_.bModalMessageUp = 0; }
    ModalMessage(const ModalMessage&) = delete;
    ModalMessage& operator=(const ModalMessage&) = delete;

  private:
    TXLAWindow& window_;
};
