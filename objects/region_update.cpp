#include "objects/region_update.h"

// TODO(stand-in): the object update is not built yet; objects stand still.
void update_region_objects(int ms, region* where, bool shown)
{
    (void)ms;
    (void)where;
    (void)shown;
}

// TODO(stand-in): gun damage is not tracked yet; guns are whole.
int craft_gun_health(const dynamic* craft)
{
    (void)craft;
    return 100;
}

// TODO(stand-in): the per-object fast-forward is not built yet; objects stand still.
void fast_forward_objects(int ms)
{
    (void)ms;
}
