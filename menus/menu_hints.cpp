#include "menus/menu_hints.h"

void menu_hint_draw() {}
