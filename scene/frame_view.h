// The 3-D view of the flight frame: its field and near plane by view and place, and the view
// record handed to the renderer.
#pragma once

struct region;

struct frame_view_choice {
    float fov;
    float near_plane;
};

// Field of view and near plane for the region (a planet surface sees closer), the view code and
// whether the player is on foot, and the cockpit zoom.
frame_view_choice choose_frame_view(const region& r, int view, bool on_foot, float zoom);

// Sets view 0 to the full screen with the choice (far plane 90000), selects it and keeps its
// projection in projection_matrix; view_fov takes the choice's field.
void set_frame_view(const frame_view_choice& choice);
