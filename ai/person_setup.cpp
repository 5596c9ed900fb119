#include "ai/item_manager.h"
#include "core/recorded_calls.h"
#include "objects/dynamic.h"

// TODO(stand-in): person equipment is not built yet; a new person carries nothing.
void dynamic::fp_equip()
{
}

// TODO(stand-in): the weapon choice of persons is not built yet; nothing is chosen.
void dynamic::fp_best_weapon(int flag)
{
    (void)flag;
}

// TODO(stand-in): person equipment is not built yet; the kind goes into the hands as asked (-1
// empties them) and the choice is recorded.
int dynamic::fp_select_item(int kind, int mode)
{
    record_call({"fp_select_item", this, nullptr, kind, nullptr, {}});
    if (items == nullptr)
        return -1;
    items->hold(kind);
    return kind;
}
