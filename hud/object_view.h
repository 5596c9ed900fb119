// A live picture of one object in a rectangle of the HUD, with its status read-out or its cargo
// manifest, and the missile read-out while the player's missile is the weapons target.
#pragma once

#include <cstdint>

struct dynamic;
struct frame3d;

// Draws the panel into left..right, top..bottom (pixels) as seen from the camera. page is the
// caller's manifest page, kept within the manifest's pages. The clip rectangle is left at the
// panel; the caller restores it.
void object_view_draw(int left, int right, int top, int bottom, const frame3d& camera, dynamic* object,
                      bool manifest, bool planet, int8_t& page);

// The pages a manifest of `entries` rows needs at `rows` rows a page (at least one row) and the
// page kept within them.
int manifest_page_count(int entries, int rows);
int manifest_page_clamp(int page, int pages);
