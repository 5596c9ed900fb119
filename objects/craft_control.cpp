#include "objects/craft_control.h"

// TODO(stand-in): craft slots are not built yet; no object has a control record, so there is
// nothing to arm.
craft_control* craft_control_of(dynamic* object)
{
    (void)object;
    return nullptr;
}

void craft_arm_weapons(dynamic* object)
{
    (void)object;
}
