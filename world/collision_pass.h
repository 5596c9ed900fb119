// The region's collision pass.
#pragma once

struct region;

// Tests the objects of the region against each other for this frame's contacts.
void collide_region(region* where);
