#include "objects/dynamic.h"

// TODO(stand-in): the home search is not built yet; the object docks with its launcher when it
// has one and otherwise holds.
void dynamic::return_to_base()
{
    if (launcher == nullptr) {
        hold();
        return;
    }
    set_target(launcher);
    dock_target = launcher;
    order = ORDER_DOCK;
}
