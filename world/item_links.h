// Region items seen from the surfaces they lead into.
#pragma once

#include <cstdint>

struct region;

// The table-wide number of the region item that leads into the surface region; -1 without one.
int16_t region_item_index_into(const ::region* surface);
