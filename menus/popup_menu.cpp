#include "menus/popup_menu.h"

// TODO(stand-in): popup menus are not built yet; no menu is ever opened, and the mouse flight
// and aim modes are only stored.
Menu* open_menus = nullptr;
uint8_t iod_on = 0;
uint8_t iod_mode = 0;
