// The small buttons the main window draws into itself beside the plots: the
// two noise buttons, the confirm/cancel pair of a moved marker line, the
// menu of a clicked scan point with its second level, and the label that
// names the scan under the pointer. Each exists only while it is shown; the
// paint replays every existing one last.
#pragma once

#include <memory>

#include "platform/canvas.h"
#include "plot/screen_button.h"

extern std::unique_ptr<CScreenButton> pRemoveNoiseButton;
extern std::unique_ptr<CScreenButton> pRestoreNoiseButton;
extern std::unique_ptr<CScreenButton> pConfirmButton;
extern std::unique_ptr<CScreenButton> pDecisionCancelButton;
extern std::unique_ptr<CScreenButton> pScanEditButton;
extern std::unique_ptr<CScreenButton> pScanDeleteButton;
extern std::unique_ptr<CScreenButton> pScanMenuCancelButton;
extern std::unique_ptr<CScreenButton> pDeletePointButton;
extern std::unique_ptr<CScreenButton> pNotepadButton;
extern std::unique_ptr<CScreenButton> pScanNameLabel;

// Window pixels of the last confirm/cancel pair.
extern int xDecisionButtons;
extern int yDecisionButtons;
// The open scan-point menu: the scan's display position (0: none), the
// point, the click, the anchor of the second level and its side.
extern int iMenuScan;
extern int iMenuPoint;
extern int xMenuClick;
extern int yMenuClick;
extern int xMenuAnchor;
extern int yMenuAnchor;
extern bool bMenuOnRight;
// The labelled scan's display position (0: none) and where the label stands.
extern int iLabelScan;
extern int xLabel;
extern int yLabel;

// Plays every existing button on a canvas mapped onto the plots' logical
// space (the end of a paint of the data display).
void PlayWindowButtons(platform::Canvas& dc);
// Deletes every button without drawing; for a new window.
void DeleteAllWindowButtons();

// The two noise buttons above the right end of the data plot, made when
// missing, and their removal; neither draws (the window's members that
// create and delete them redraw the data plot).
void MakeNoiseButtons();
void FreeNoiseButtons();
// Lets the scan-name label go without drawing (the scans it named are gone,
// or the window is painted anew under it).
void FreeScanNameLabel();

// Logical x and y of the 1400 x 1000 space for window pixels, as the buttons
// placed beside a pointer position take them (0 while no size is known).
float ButtonLogicalX(float px);
float ButtonLogicalY(float py);
