#include "app/window/menu_changes.h"

#include <string>

#include "app/window/command_table.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "platform/window.h"

bool bEqCopyItemsInserted = false;
bool bFloToolsItemInserted = false;

namespace {

// A command item as inserted at run time, with the text of its command's
// row; it is grayed while its command cannot run.
platform::MenuItem CommandItem(int id) {
    platform::MenuItem item;
    item.text = CommandText(id);
    item.id = id;
    item.grayed = !IsCommandBuilt(id);
    return item;
}

// Enables the item when asked to and when its command can run.
void EnableCommand(platform::Window& window, int id, bool on) {
    window.enableItem(id, on && IsCommandBuilt(id));
}

}  // namespace

void InsertEqCopyMenuItems(platform::Window& window) {
    bEqCopyItemsInserted = window.insertItemBefore(896, CommandItem(918)) &&
                           window.insertItemBefore(896, CommandItem(919)) &&
                           window.insertItemBefore(896, CommandItem(920));
    if (bEqCopyItemsInserted) {
        window.invalidate(true);
    }
}

void RemoveEqCopyMenuItems(platform::Window& window) {
    if (!bEqCopyItemsInserted) {
        return;
    }
    if (window.deleteItem(918) && window.deleteItem(919) && window.deleteItem(920)) {
        bEqCopyItemsInserted = false;
    }
    window.invalidate(true);
}

void UpdateFluorescenceMenu(platform::Window& window) {
    if (nScans <= 0) {
        return;
    }
    if (bFluorescenceData) {
        if (!bFloToolsItemInserted) {
            bFloToolsItemInserted = window.insertItemBefore(552, CommandItem(915));
        }
    } else if (bFloToolsItemInserted && window.deleteItem(915)) {
        bFloToolsItemInserted = false;
    }
    window.invalidate(true);
    EnableCommand(window, 231, bIntensityData);
    EnableCommand(window, 226, true);
}
