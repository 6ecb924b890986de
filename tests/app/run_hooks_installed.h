// The hooks that Run, Fit and the scan generator reach, installed as the
// program installs them at start-up (all but those of the program's own main
// window); every hook record is given back as it was at the end.
#pragma once

#include "app/wiring/txla_app.h"
#include "tests/app/hook_records_kept.h"

class RunHooksInstalled {
  public:
    static void Install() { InstallStartupHooks(); }

  private:
    HookRecordsKept kept_;
};
