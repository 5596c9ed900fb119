// The hot-button bar.
#pragma once

// One button of a vehicle's bar: positions in 640 x 480 layout units. mask bit 0: the button
// gets a craft-button label on the HUD; bit 1: a status read-out.
struct hotbar_button {
    int kind;
    int id;
    int x1;
    int y1;
    int x2;
    int height;
    int mask;
    const char* text;
};

// The bar of the player's vehicle kind (command craft, fighter, shuttle or ground vehicle), ended
// by a button whose id is 0; null for any other kind.
hotbar_button* hotbar_select_table();

// Looks the tool-tip texts of the hot buttons up in the text table again.
void hotbar_init_texts();
// Serves and draws the bar for this frame.
void hotbar_update();
