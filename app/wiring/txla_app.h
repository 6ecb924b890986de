// The application object and the program's entry: the program folder and the
// paths beside it, the main window, and the main window's message loop.
#pragma once

#include <memory>

class TXLAWindow;

class TXLAApp {
  public:
    TXLAApp();
    ~TXLAApp();
    TXLAApp(const TXLAApp&) = delete;
    TXLAApp& operator=(const TXLAApp&) = delete;

    // Builds the program paths, installs the start-up hooks and makes the
    // main window "Sedimentation Analysis", which reads the preference files,
    // so the paths come first; then the hooks that reach that window.
    void InitMainWindow();
    // Puts the set-up main window on screen, then says over it what start-up
    // found missing (the sibling program, once).
    void ShowMainWindow();
    // Creates the main window, sets it up, shows it and runs the message
    // loop; returns the loop's exit code.
    int Run();
    TXLAWindow* MainWindow() { return window_.get(); }

  private:
    std::unique_ptr<TXLAWindow> window_;
};

// What start-up does before the main window is made: selects the start
// model with its start species, builds the program paths and installs the
// start-up hooks. The records it writes are listed in startup_records.h.
void PrepareStart();
// The hooks that reach the main window once it is made.
void InstallMainWindowHooks(TXLAWindow& window);

// Installs the hooks of every subsystem that do not belong to one window:
// the loaders, the plots, the simulations and fits, the run engines, the
// generator, the equilibrium displays, the model selection and the save
// commands. The main window's own hooks follow when it is made.
void InstallStartupHooks();

// The program's entry once a platform back end is installed: takes the
// program folder from the platform (resolved to an absolute path once), runs
// the application and returns its exit code.
int RunApplication();
