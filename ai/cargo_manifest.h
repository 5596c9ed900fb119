// The scratch cargo manifest: one count per item, gathered from objects' cargo and written back
// as an object's cargo, to move goods between objects.
#pragma once

#include <array>
#include <cstdint>

#include "core/item_defs.h"

extern std::array<int16_t, item_def_count> cargo_manifest;

void cargo_manifest_clear();
