// Answers that depend only on an object's type: explosion file, impact class, shield flash,
// integrity make-up, home type and a few flag tests. Fixed tables keyed by the type code; no state
// and no allocation.
#pragma once

#include "core/object_types.h"

// The explosion definition file of the type, or null when it has none.
const char* xpl_file_for_type(const objdef& def);
// Impact effect class 0-3.
int objdef_impact_class(const objdef& def);
bool objdef_has_shield_flash(const objdef& def);
// The munition flag 0x4000. Inline, with the mine test: the frame asks them of every object.
inline bool objdef_is_munition(const objdef& def)
{
    return (def.flags & OBJDEF_FLAG_MUNITION) != 0;
}
inline bool objdef_is_mine(const objdef& def)
{
    return def.type == 10;
}
// The wreck is rebuilt after objdef.dormant_ms minutes (civil and military ships and bases).
bool objdef_is_rebuilt(const objdef& def);
// Which subsystem levels make up the integrity: 0x1 health, 0x2 level_b, 0x4 level_a,
// 0x8 and 0x10 level_c.
int objdef_subsystem_mask(const objdef& def);
// The type code of the home an object of this type returns to (43: any).
int objdef_home_type(const objdef& def);
// Docking with a station restocks its market.
bool objdef_can_resupply(const objdef& def);
