// The orders overlay: the orders menu for the selected target, or the refusal menu when it
// takes no orders from the player.
#pragma once

// Builds the menu for the selected target (or closes the overlay without one).
void orders_overlay_build();
// Keys of the orders menu: F1-F10 give an order, "," and "." move to another contact.
void orders_menu_key(int code);
// Keys of the refusal menu: Esc closes it, "," and "." move to another contact.
void refusal_menu_key(int code);
