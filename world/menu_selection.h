// The object the command menus and the tactical map have selected.
#pragma once

struct dynamic;

// The object last selected in the command menus or on the tactical map; null for none.
extern dynamic* selected_object;
