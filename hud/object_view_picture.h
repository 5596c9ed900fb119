// The object view's live picture: the object, or a planet, drawn through the renderer's second
// view into the panel's rectangle over whatever the screen already shows there.
#pragma once

struct dynamic;
struct frame3d;
struct GfxView;

// The renderer view the panel draws through.
inline constexpr int object_view_index = 1;

// Fills the panel's view record: its rectangle (pixels, edges included), a 60 degree field and
// depth planes around the object (or out to a planet seen from far away).
void object_view_fill(GfxView& view, int left, int right, int top, int bottom, float radius, bool planet);

// Draws the picture seen from the camera frame. Only the depth and stencil inside the rectangle
// are cleared, so the screen around the panel and behind the object keeps its pixels. View 0 is
// selected again at the end.
void object_view_picture(int left, int right, int top, int bottom, const frame3d& camera, dynamic& object,
                         bool planet);

// Draws the targeted planet's turning globe through the same view into a display's rectangle,
// over whatever the display already shows there. View 0 is selected again at the end.
void target_globe_picture(int left, int right, int top, int bottom, const frame3d& camera, dynamic& planet);
