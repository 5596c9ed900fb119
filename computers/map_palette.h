// The region whose palette the tactical map set up last.
#pragma once

struct region;

extern region* map_palette_region;
