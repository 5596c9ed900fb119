#include "shell/front_switch.h"

int loaded_profile_slot = -1;

// TODO(stand-in): profiles are not built yet; there is nothing to save.
bool profile_save(int mode)
{
    (void)mode;
    return true;
}
