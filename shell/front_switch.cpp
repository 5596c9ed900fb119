#include "shell/front_switch.h"

int loaded_profile_slot = -1;

// TODO(stand-in): profiles are not built yet; there is nothing to save.
bool profile_save(int mode)
{
    (void)mode;
    return true;
}

// TODO(stand-in): the front end is not built yet; every screen leads back to the main menu
// (exit code 2).
int frontend_enter()
{
    return 2;
}

// TODO(stand-in): the options screen is not built yet; nothing changes.
void options_screen(bool from_game)
{
    (void)from_game;
}

// TODO(stand-in): the sound and control settings are applied at start-up only.
void apply_sound_and_control_settings()
{
}
