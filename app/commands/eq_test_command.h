// The EQ TEST in the main window (app/commands/eq_test_command.cpp).
#pragma once

class TXLAWindow;

// Re-sorts the loaded scans into series, asks about new series, computes and
// plots the test and offers to save it; Run and Fit call it while the EQ TEST
// mode is on. False when the user cancelled the save dialog.
bool RunEqTest(TXLAWindow& window);
// Gives the plot areas back to the data plots and ends the EQ TEST mode;
// nothing when the EQ TEST plots are not shown.
void CloseEqTest(TXLAWindow& window);
// Installs the EQ TEST as the engine of Run and Fit in its mode and as what
// the loaders, the model reset and the parameters dialog close.
void InstallEqTestHooks(TXLAWindow& window);
