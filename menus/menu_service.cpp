#include "menus/menu_service.h"

// TODO(stand-in): the popup menus' frame service is not built yet; the open menus are neither
// served nor drawn here.
void menus_update()
{
}
