#include "menus/hotbar.h"

#include "objects/craft_control.h"
#include "objects/craft_slots.h"

namespace {

// TODO(stand-in): the bars' real layouts are not built yet; each vehicle's bar holds only the
// three buttons that the HUD's lamp row places, at no place until it does.
hotbar_button hotbar_lamp_buttons[] = {
    {0, 47, 0, 0, 0, 0, 0, nullptr},
    {0, 48, 0, 0, 0, 0, 0, nullptr},
    {0, 50, 0, 0, 0, 0, 0, nullptr},
    {0, 0, 0, 0, 0, 0, 0, nullptr},
};

}  // namespace

hotbar_button* hotbar_select_table()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return nullptr;
    const bool vehicle = control->is_command_craft != 0 || control->is_fighter != 0 || control->is_shuttle != 0 ||
                         control->is_atv != 0;
    return vehicle ? hotbar_lamp_buttons : nullptr;
}

// TODO(stand-in): the hot-button bar is not built yet.
void hotbar_init_texts()
{
}

// TODO(stand-in): the hot-button bar is not built yet; it draws nothing.
void hotbar_update()
{
}
