/*
 * Checks which word flight_mode_label gives for a craft in different flight states, and which
 * state wins when several hold. A table of cases runs through one loop: each case gets rebuilt
 * craft slots, a setter changes the craft or the globals, and the returned word is compared
 * including its spaces. The craft borrows pointers to objects local to the loop body, so these are
 * cleared again before the body ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "menus/flight_mode_label.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"
#include "world/anomalies.h"

namespace {

std::string flight_mode_test_word(const dynamic& craft)
{
    // A null label means no mode applies. It is turned into a word because a std::string must not
    // be built from a null pointer.
    const char* const word = flight_mode_label(craft);
    return word != nullptr ? word : "none";
}

}  // namespace

TEST(FlightModeLabel, TheFirstMatchingModeNamesTheFlight)
{
    struct Case {
        const char* name;
        int slot;
        void (*set)(dynamic& craft, dynamic& other, region& surface, ::anomaly& hole);
        const char* word;
    };
    // Some rows test priority or a missing half of a condition. Towing needs both pointers to
    // agree, so towed_by alone gives no label; the countdown shows only with a debug log open, and
    // then beats landing; a ground vehicle keeps " C" even while rolling.
    const Case cases[] = {
        {"flying", 1, [](dynamic&, dynamic&, region&, ::anomaly&) {}, "none"},
        {"towed", 1, [](dynamic& c, dynamic& o, region&, ::anomaly&) { c.towed_by = &o; o.towing = &c; }, " TOWED "},
        {"towing record stale", 1, [](dynamic& c, dynamic& o, region&, ::anomaly&) { c.towed_by = &o; }, "none"},
        {"engine off", 1, [](dynamic& c, dynamic&, region&, ::anomaly&) { static_cast<craft_control&>(static_cast<craft_slot&>(c)).engine_on = 0; }, " OFF "},
        {"in hyperspace", 1, [](dynamic& c, dynamic&, region&, ::anomaly& a) { c.anomaly = &a; }, " H/S "},
        {"landing", 1, [](dynamic& c, dynamic&, region& s, ::anomaly&) { c.region = &s; c.ai_state = AI_STATE_LAND; }, " LAND "},
        {"rolling", 1, [](dynamic& c, dynamic&, region& s, ::anomaly&) { c.region = &s; c.on_ground = 1; }, " TAXI "},
        {"afloat", 1, [](dynamic& c, dynamic&, region& s, ::anomaly&) { c.region = &s; c.move_mode = MOVE_FLOATING; }, " FLOAT "},
        {"lift-off countdown", 1, [](dynamic& c, dynamic&, region&, ::anomaly&) { c.ground_timer = 4000; debug_log = stderr; }, " A/L "},
        {"lift-off countdown, no log", 1, [](dynamic& c, dynamic&, region&, ::anomaly&) { c.ground_timer = 4000; }, "none"},
        {"landing before the countdown", 1, [](dynamic& c, dynamic&, region& s, ::anomaly&) { c.ground_timer = 4000; debug_log = stderr; c.region = &s; c.ai_state = AI_STATE_LAND; }, " A/L "},
        {"hovering", 1, [](dynamic& c, dynamic&, region&, ::anomaly&) { static_cast<craft_control&>(static_cast<craft_slot&>(c)).landing_state = 1; }, " VTOL "},
        {"taxi gear", 1, [](dynamic& c, dynamic&, region&, ::anomaly&) { static_cast<craft_control&>(static_cast<craft_slot&>(c)).landing_state = 2; }, " TAXI "},
        {"ground vehicle on the stick", 33, [](dynamic&, dynamic&, region&, ::anomaly&) { iod_mode = 1; }, " W"},
        {"ground vehicle", 33, [](dynamic&, dynamic&, region&, ::anomaly&) {}, " C"},
        {"ground vehicle ground roll", 33, [](dynamic& c, dynamic&, region& s, ::anomaly&) { c.region = &s; c.on_ground = 1; }, " C"},
    };
    const SettingDefault settings[] = {{"config", config_type_int, "Controller", "1"}};
    config_mgr.setSettingTable(settings, 1);
    // The controller setting is the same for the whole table, so iod_mode alone separates " W"
    // from " C" in slot 33.
    config_mgr.setController(1);
    for (const Case& c : cases) {
        craft_slots_construct();
        craft_slot& craft = craft_slots[c.slot];
        craft.slot = static_cast<int16_t>(c.slot);
        // A craft with its engine off is labelled " OFF ", so the plain flying case needs the
        // engine running.
        static_cast<craft_control&>(craft).engine_on = 1;
        dynamic other;
        region surface{};
        surface.surface_kind = 7;
        ::anomaly hole{};
        // These are globals that rebuilding the slots does not reset, and one case sets iod_mode.
        iod_mode = 0;
        iod_on = 0;
        c.set(craft, other, surface, hole);
        EXPECT_EQ(flight_mode_test_word(craft), c.word) << c.name;
        // The three pointers refer to locals of this pass, which are about to be destroyed. The
        // log is closed too, since the case after the countdown expects no log.
        craft.towed_by = nullptr;
        craft.anomaly = nullptr;
        craft.region = nullptr;
        debug_log = nullptr;
    }
    iod_mode = 0;
}
