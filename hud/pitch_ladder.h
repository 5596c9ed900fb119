// The pitch ladder turned with the view's roll about the flight path marker, and the labels
// drawn at its rotated points.
#pragma once

struct screen_point {
    int x;
    int y;
};
// The screen point the ladder is drawn on this frame.
extern screen_point pitch_ladder_centre;

// One line of the ladder in ladder coordinates, turned by the roll (cos and sin on the 2^30
// scale) about the ladder centre; dashed lines are five dashes.
void pitch_ladder_line(int x1, int y1, int x2, int y2, int cos, int sin, bool dashed);
// The text centred at (x, y) turned about the ladder centre, in the HUD colour; skipped when
// it falls outside the viewport (10 pixels of slack left and right).
void map_label_draw(int x, int y, int cos, int sin, const char* text);
// The rungs from -120 to 120 degrees inside the rectangle.
void pitch_ladder_draw(int left, int top, int right, int bottom);
