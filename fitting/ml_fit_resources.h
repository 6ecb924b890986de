// The workspace of one Marquardt-Levenberg fit and its progress line at
// (10, 10) of the main window, released on every return from the fit.
#pragma once

#include "fitting/ml_workspace.h"
#include "platform/window.h"
#include "plot/progress_line.h"

struct MLFitResources {
    MLWorkspace ws;
    CProgressLine line;
    bool linePlaced = false;

    // Shows the line, which the derivative passes then advance.
    void Place() {
        line.Place(platform::mainWindow(), 10, 10);
        linePlaced = true;
        ws.pProgress = &line;
    }
    ~MLFitResources() {
        if (linePlaced) {
            line.Hide(platform::mainWindow());
        }
        FreeMLArrays(ws);
    }
};
