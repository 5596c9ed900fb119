// The object the command menus and the tactical map have selected.
#pragma once

struct dynamic;

// TODO(stand-in): the command menus and the map do not select objects yet; it stays null.
extern dynamic* selected_object;
