#include "ai/item_manager.h"
#include "objects/dynamic.h"

// TODO(stand-in): the on-foot walking model is not built yet; every person walks at the normal
// factor.
float dynamic::fp_speed_factor() const
{
    return 1.0f;
}

// TODO(stand-in): the stance rules and animations of persons are not built yet; the item manager
// takes the stance asked for.
void dynamic::fp_set_stance(int stance)
{
    if (items != nullptr)
        items->setStance(stance);
}

// TODO(stand-in): persons carry no weapons yet, so none is heavy.
bool dynamic::fp_light_weapon() const
{
    return true;
}
