#include "menus/hotbar.h"

// TODO(stand-in): the hot-button bar is not built yet.
void hotbar_init_texts()
{
}

// TODO(stand-in): the hot-button bar is not built yet; it draws nothing.
void hotbar_update()
{
}
