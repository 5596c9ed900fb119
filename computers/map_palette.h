// The region whose palette the tactical map set up last.
#pragma once

struct region;

// TODO(stand-in): the tactical map does not set up palettes yet; it stays null.
extern region* map_palette_region;
