// The outlines of the three multi-function displays, each running on into its strip of page tabs,
// and the tabs themselves.
#pragma once

// Each draws its display's outline in (r, g, b), opaque; the fourth value is not used.
void mfd3_frame_draw(int r, int g, int b, int unused);
void mfd2_frame_draw(int r, int g, int b, int unused);
void mfd1_frame_draw(int r, int g, int b, int unused);
