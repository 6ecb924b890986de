// Menu items that come and go with what is shown and loaded: the three copy
// commands of the equilibrium display and the fluorescence tools item.
#pragma once

namespace platform {
class Window;
}

// The copy items 918 to 920 are in the menu.
extern bool bEqCopyItemsInserted;
// The "FloTools" item (915) is in the menu.
extern bool bFloToolsItemInserted;

// Inserts "Copy Ln(c) Data" (918), "Copy M* Data" (919) and "Copy Mavg Data"
// (920) before item 896, each only after the previous one succeeded.
void InsertEqCopyMenuItems(platform::Window& window);
// Deletes the three copy items when they are in the menu.
void RemoveEqCopyMenuItems(platform::Window& window);
// After a load: the "FloTools" item before item 552 for fluorescence data
// only; item 231 enabled for intensity data only; item 226 enabled. Nothing
// while no scans are loaded.
void UpdateFluorescenceMenu(platform::Window& window);
