/*
 * Runs one table of craft through craft_orbit_entered and checks the move mode, the orbit body and
 * the comm texts asked for. Each row gets a fresh craft, while the body and the comm message state
 * are shared by the whole run.
 */
#include "world/craft_transit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/recorded_calls.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "support/comm_keys.h"

namespace {

TEST(CraftOrbit, AStandardOrbitOrderHoldsTheFixedOrbitElseTheCraftFliesOn)
{
    struct orbit_case {
        const char* what;
        int slot;
        uint8_t order;
        bool player;
        uint8_t move_mode;
        bool keeps_body;
        std::vector<std::string> said;
    };
    // Slots 16 and 17 carry the same order, yet only 16 goes into fixed orbit; 17 and the slotless
    // object come out as they went in, body included.
    const orbit_case cases[] = {
        {"the player's command craft in standard orbit", 0, ORDER_STANDARD_ORBIT, true, MOVE_FIXED_ORBIT, true,
         {"DVV81LFO"}},
        {"the player's fighter without the order", 3, ORDER_NONE, true, MOVE_FOLLOW, false, {"DVV81MFO"}},
        {"a wingman in standard orbit", 16, ORDER_STANDARD_ORBIT, false, MOVE_FIXED_ORBIT, true, {}},
        {"a shuttle slot", 17, ORDER_STANDARD_ORBIT, false, MOVE_AVOID_COLLISION, true, {}},
        {"an object of the world", -1, ORDER_NONE, false, MOVE_AVOID_COLLISION, true, {}},
    };
    dynamic body;
    comm_messages_init();
    for (const orbit_case& c : cases) {
        dynamic craft;
        craft.slot = static_cast<int16_t>(c.slot);
        craft.order = c.order;
        // The last two rows expect this same mode back, which shows the call left them alone.
        craft.move_mode = MOVE_AVOID_COLLISION;
        craft.orbit_body = &body;
        player_craft = c.player ? &craft : nullptr;
        // Recorded calls pile up across rows, so they are cleared just before the call under test.
        clear_recorded_calls();
        craft_orbit_entered(&craft);
        EXPECT_EQ(craft.move_mode, c.move_mode) << c.what;
        EXPECT_EQ(craft.orbit_body == &body, c.keeps_body) << c.what;
        EXPECT_EQ(test_support::comm_texts_asked(), c.said) << c.what;
        comm_messages_flush();
    }
    player_craft = nullptr;
}

}  // namespace
