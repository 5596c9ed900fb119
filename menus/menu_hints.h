// The one-line hint under the pointer, drawn over everything else of the frame.
#pragma once

// Draws the hovered button's information text, else the labels of the contacts under the pointer
// on the map and target displays, else the due tool-tip of the row under the pointer.
void menu_hint_draw();
