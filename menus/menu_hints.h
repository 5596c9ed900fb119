// The hint line of the open command menu.
#pragma once

// TODO(stand-in): the command menus have no hint line yet; nothing is drawn.
void menu_hint_draw();
