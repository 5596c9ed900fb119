// The two orders the movement programs and the scripts give that no other code does.
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/relations.h"

void dynamic::order_sar(int zone, int param)
{
    if (zone >= 0 && zone < region_count)
        nav_region = static_cast<int16_t>(zone);
    order_param = static_cast<int16_t>(param);
    order = ORDER_SAR;
}

// A cruiser or carrier sent against a live station takes it rather than destroys it.
void dynamic::order_attack(dynamic* attacked)
{
    if (attacked == nullptr || attacked == this)
        return;
    order_target = set_target(attacked);
    ai_state = AI_STATE_PURSUE;
    const int own_type = objdef != nullptr ? objdef->type : -1;
    const bool takes_station = (own_type == OBJTYPE_CRUISER || own_type == OBJTYPE_CARRIER) && attacked->is_station() &&
        (attacked->flags & DYN_FLAG_LIVE) != 0;
    order = takes_station ? ORDER_CAPTURE : ORDER_STRIKE;
    alliance_link(this, attacked, true);
}
