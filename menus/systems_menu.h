// The systems menu: the in-flight way to the ship computers and out of the game. Its entries push
// the Alt+letter codes of the keyboard shortcuts, so the key handling switches the screen.
#pragma once

struct Menu;

// The menu handler: built at the menu anchor when called with a null menu.
Menu* menu_systems(Menu* menu, int choice);
