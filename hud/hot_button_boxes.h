// What the status and craft-button read-outs share: the places they compute for one hot-button
// row, the framed button and text box, and the label.
#pragma once

#include <cstdint>

struct hotbar_button;

// Palette index of a label on a button the vehicle lacks.
inline constexpr int hot_button_grey_label = 40;

// The read-out font for the screen width: 0 from 1024 pixels, 1 from 800, else 2.
int hot_button_readout_font();

// Pixel places of one row.
struct hot_button_place {
    int label_x;
    int label_y;
    int mid_y;  // the row's middle, layout units
};
hot_button_place hot_button_place_of(const hotbar_button& row, bool status_button);

// Fills, outlines and fills again the layout rectangle; grey outline when unavailable.
void hot_button_box(int x1, int y1, int x2, int height, bool unavailable);
// A connector line in the HUD colour between two layout points on one row.
void hot_button_connector(int x1, int x2, int y);
// The label centred on the row, font 2, grey when unavailable.
void hot_button_label(const hot_button_place& place, const char* label, bool unavailable);
