/*
 * Renews the object's group keepalive by passing the object to pte_touch_references.
 */
#include "objects/dynamic.h"
#include "world/surface_objects.h"

void dynamic::renew_group_keepalive()
{
    pte_touch_references(*this);
}
