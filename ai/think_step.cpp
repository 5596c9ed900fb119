#include "objects/dynamic.h"

// TODO(stand-in): the AI of craft and vehicles is not built yet; an object without a target only
// takes up the object of its order.
void dynamic::ai(int ms)
{
    (void)ms;
    if (target == nullptr && order_target != nullptr && order_target->status == STATUS_ACTIVE)
        set_target(order_target);
}

// TODO(stand-in): the AI of persons on foot is not built yet; a person keeps its orders.
void dynamic::fp_ai(int ms)
{
    (void)ms;
}

// TODO(stand-in): the player's contact list is not rebuilt by the think step yet.
void dynamic::update_contacts()
{
}

// TODO(stand-in): persons on foot do not use their weapons yet.
void dynamic::fp_fire()
{
}
