// What the run planner reaches of the main window: its diagnostics log, a
// repaint, and the slot of the progress plot the paint shows.
#pragma once

class TXLAWindow;

void InstallPlannerHooks(TXLAWindow& window);
