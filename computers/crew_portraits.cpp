/*
 * Loads and frees the shared officer and pilot portraits. The commander's file name is built from
 * the player record at the time of the call, and the others come from fixed lists whose order
 * decides which index shows whom.
 */
#include "computers/crew_portraits.h"

#include <cstdio>

#include "ship/gamer.h"

ui_bitmap officer_bitmaps[officer_portrait_count] = {};
ui_bitmap pilot_bitmaps[pilot_portrait_count] = {};

void load_pilot_portraits()
{
    const GAMER_CLASS* const record = gamer;
    char commander[64];
    // Without a record this gives "mcmdr_TERRAN.bmp"; sex 1 selects f and any other value m.
    std::snprintf(commander, sizeof commander, "%ccmdr_%s.bmp", record != nullptr && record->sex == 1 ? 'f' : 'm',
        record != nullptr ? record->raceName() : "TERRAN");
    const char* const officers[officer_portrait_count] = {commander, "officer_ce.bmp", "officer_flo.bmp",
        "officer_cmo.bmp", "officer_no.bmp", "officer_co.bmp", "officer_mo.bmp", "officer_re.bmp", "officer_to.bmp"};
    const char* const pilots[pilot_portrait_count] = {"pilot_scorpion.bmp", "pilot_nightwing.bmp",
        "pilot_hellraiser.bmp", "pilot_roamer.bmp", "pilot_lace.bmp", "pilot_rogue.bmp", "pilot_shadow.bmp",
        "pilot_starfire.bmp"};
    for (int i = 0; i < officer_portrait_count; ++i)
        ui_bitmap_load(officers[i], &officer_bitmaps[i]);
    for (int i = 0; i < pilot_portrait_count; ++i)
        ui_bitmap_load(pilots[i], &pilot_bitmaps[i]);
}

void free_pilot_portraits()
{
    for (ui_bitmap& bitmap : officer_bitmaps)
        ui_bitmap_free(&bitmap);
    for (ui_bitmap& bitmap : pilot_bitmaps)
        ui_bitmap_free(&bitmap);
}
