/*
 * Answers questions about an object type from one constant table with a row per type code. The
 * table queries go through row_of, which turns the code into a row or falls back to a default; the
 * explosion file of type 0, rebuilding and resupply are decided by direct tests instead. Nothing
 * here is changed at run time, so the queries need no set-up and no order.
 */
#include "objects/type_tables.h"

#include <cstdint>

#include "core/object_types.h"

namespace {

// Type codes run 0-42; any other code takes the default of each table.
constexpr int type_code_count = 43;

struct type_row {
    const char* xpl;        // explosion file, for every code but munitions (0)
    uint8_t impact_class;
    bool shield_flash;
    uint8_t subsystem_mask;
    uint8_t home_type;
};

// Serves codes outside the table. It equals row 0, so an unknown type has no explosion file, no
// subsystems and home type 43.
constexpr type_row no_row{nullptr, 0, false, 0, 43};

// A row's position is its type code; the numbers in the comments are not checked. With too few
// rows this would still compile, and the missing ones at the end would get home type 0 instead of
// 43.
constexpr type_row type_rows[type_code_count] = {
    /*  0 */ {nullptr, 0, false, 0, 43},
    /*  1 */ {nullptr, 0, false, 2, 43},
    /*  2 */ {"civil.xpl", 2, false, 16, 43},
    /*  3 */ {"milit.xpl", 2, true, 16, 43},
    /*  4 */ {"cargo.xpl", 2, false, 0, 43},
    /*  5 */ {nullptr, 1, false, 0, 25},
    /*  6 */ {"asteroid.xpl", 3, false, 0, 43},
    /*  7 */ {nullptr, 1, false, 0, 43},
    /*  8 */ {nullptr, 1, false, 0, 43},
    /*  9 */ {nullptr, 1, false, 0, 43},
    /* 10 */ {"mine.xpl", 2, false, 10, 43},
    /* 11 */ {"ground3.xpl", 2, false, 15, 43},
    /* 12 */ {"probe.xpl", 2, false, 12, 26},
    /* 13 */ {"milit.xpl", 2, true, 8, 43},
    /* 14 */ {"ground2.xpl", 2, false, 14, 43},
    /* 15 */ {"ods.xpl", 3, true, 14, 43},
    /* 16 */ {nullptr, 0, false, 0, 43},
    /* 17 */ {"naval1.xpl", 3, false, 15, 43},
    /* 18 */ {"ground1.xpl", 2, false, 14, 43},
    /* 19 */ {"closeair.xpl", 2, true, 14, 11},
    /* 20 */ {"shuttle.xpl", 2, true, 13, 43},
    /* 21 */ {"transport.xpl", 3, true, 15, 43},
    /* 22 */ {"fighter.xpl", 2, true, 14, 43},
    /* 23 */ {"cruiser.xpl", 3, true, 14, 43},
    /* 24 */ {"carrier.xpl", 3, true, 15, 43},
    /* 25 */ {"base.xpl", 3, true, 15, 43},
    /* 26 */ {"station.xpl", 3, true, 15, 43},
    /* 27 */ {"ground4.xpl", 2, false, 14, 43},
    /* 28 */ {"ground3.xpl", 0, true, 14, 43},
    /* 29 */ {nullptr, 0, false, 0, 43},
    /* 30 */ {"grenade_frag.xpl", 0, false, 0, 43},
    /* 31 */ {nullptr, 0, false, 0, 43},
    /* 32 */ {"naval1.xpl", 0, false, 14, 43},
    /* 33 */ {"naval2.xpl", 0, false, 14, 43},
    /* 34 */ {nullptr, 1, false, 0, 43},
    /* 35 */ {nullptr, 1, false, 0, 43},
    /* 36 */ {nullptr, 1, false, 0, 43},
    /* 37 */ {nullptr, 1, false, 0, 43},
    /* 38 */ {"grenade_prox.xpl", 0, false, 0, 43},
    /* 39 */ {"grenade_frag.xpl", 0, false, 0, 43},
    /* 40 */ {"grenade_frag.xpl", 0, false, 0, 43},
    /* 41 */ {nullptr, 0, false, 0, 43},
    /* 42 */ {nullptr, 0, false, 0, 43},
};

const type_row& row_of(const objdef& def)
{
    return def.type >= 0 && def.type < type_code_count ? type_rows[def.type] : no_row;
}

}  // namespace

const char* xpl_file_for_type(const objdef& def)
{
    // Type 0 is settled by the munition flag and subtype, so its table row is not consulted for
    // the file.
    if (def.type == 0) {
        if (!objdef_is_munition(def))
            return nullptr;
        return def.subtype == 4 || def.subtype == 10 ? "random.xpl" : "missile.xpl";
    }
    return row_of(def).xpl;
}

int objdef_impact_class(const objdef& def)
{
    return row_of(def).impact_class;
}

bool objdef_has_shield_flash(const objdef& def)
{
    return row_of(def).shield_flash;
}

bool objdef_is_rebuilt(const objdef& def)
{
    // A dormant_ms of 0 rules out rebuilding even for the three listed types.
    return def.dormant_ms != 0 && (def.type == 2 || def.type == 3 || def.type == 25);
}

int objdef_subsystem_mask(const objdef& def)
{
    // Type 20 gives 13, which is 0x1 + 0x4 + 0x8: health, level_a and level_c.
    return row_of(def).subsystem_mask;
}

int objdef_home_type(const objdef& def)
{
    return row_of(def).home_type;
}

bool objdef_can_resupply(const objdef& def)
{
    return def.type == 20 || def.type == 21 || def.type == 23 || def.type == 24;
}
