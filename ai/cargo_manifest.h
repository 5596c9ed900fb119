// The scratch cargo manifest: one count per item, gathered from objects' cargo and written back
// as an object's cargo, to move goods between objects.
#pragma once

#include <array>
#include <cstdint>

#include "core/item_defs.h"

extern std::array<int16_t, item_def_count> cargo_manifest;

// The most item kinds a compact cargo list holds: its count is a byte.
inline constexpr int cargo_compact_most_kinds = UINT8_MAX;

void cargo_manifest_clear();
// Counts first..last become 0 (last capped at the last item); nothing when first < 0 or
// last < first.
void cargo_manifest_clear_range(int first, int last);
// Item kinds with a count.
int cargo_manifest_kinds();
// The first n kinds with a count (in item order) become 0: what a compact list took of them.
void cargo_manifest_drop_first_kinds(int n);

struct dynamic;

// Rebuilds the object's compact list from its full table (at most the kinds a list holds).
void cargo_compact(dynamic& object);
// The player's shuttle or ground vehicle drops all its cargo as a pod beside it; nothing moves
// when no pod can be launched.
void drop_cargo_pod(dynamic& craft);
