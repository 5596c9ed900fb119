// System status icons of the craft status page: the colour by the weakest listed system the
// ship has, failed systems, and the zoom of a freshly hit system's icon.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/asset_manager.h"
#include "core/asset_names.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "draw/g2d_frame.h"
#include "hud/status_icons.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"

namespace {

using test_support::hud_call;
using test_support::hud_op;
using test_support::HudRecorder;

// Checks how one status icon is drawn for a list of systems: its colour from health, status and
// blink phase, and its rectangle while a hit is fresh. SetUp builds a craft slot, gives the
// player's record an asset class without the cloak, and fixes the viewport, blink phase and frame
// time that the expected numbers rest on. The tests then change the record or the craft control
// and read the single bitmap cell the recorder caught.
class StatusIconsTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO)});
        objects.craft_slots();
        test_support::command_first_asset_class(record,
            "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
            "    SEXCLUDE\n    {\n        DV_CLOAKING_SYSTEM;\n    }\n}\n");
        cloak = system_code_index("DV_CLOAKING_SYSTEM");
        cargo = system_code_index("DV_CARGO_BAY_1");
        player_craft = &craft_slots[0];
        set_viewport(0, 0, 399, 299);
        blink_on = 0;
        frame_ms = 100;
    }

    void TearDown() override
    {
        player_craft = nullptr;
        asset_manager.parse("");
    }

    // Returns 0 when the draw gave no cell or more than one; no case expects 0, so either fails
    // the caller's comparison.
    uint32_t drawnColour(const int* systems, int count)
    {
        recorder.clear();
        system_icon_draw(10, 20, 30, 14, 3, system_icon_list{count, systems});
        const std::vector<hud_call> cells = recorder.of(hud_op::bitmap_cell);
        return cells.size() == 1 ? cells[0].colour : 0;
    }

    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    // Refers into kit, so kit has to be declared first: members are initialised in the order of
    // declaration.
    GAMER_CLASS& record = *kit.record;
    HudRecorder recorder;
    int cloak = 0;
    int cargo = 0;
};

TEST_F(StatusIconsTest, ColourFollowsTheWeakestSystemTheShipHas)
{
    const int both[] = {cloak, cargo};
    const int absent[] = {cloak};
    struct Case {
        int health;
        int blink;
        uint32_t colour;
    };
    // The pairs 90/89 and 26/25 pin both edges of the middle band. At 25 the colour also depends
    // on the blink phase.
    const Case cases[] = {
        {100, 0, 0xFF7F0000}, {90, 0, 0xFF7F0000}, {89, 0, 0xFFFFFF00}, {26, 0, 0xFFFFFF00},
        {25, 1, 0xFF7F0000}, {25, 0, 0x0FFF0000},
    };
    for (const Case& c : cases) {
        record.systems[cargo].health = static_cast<int8_t>(c.health);
        blink_on = c.blink;
        // The cloak is listed first but the class lacks it: the cargo bay still decides.
        EXPECT_EQ(drawnColour(both, 2), c.colour) << c.health << " blink " << c.blink;
    }
    EXPECT_EQ(drawnColour(absent, 1), 0xFF3F3F3Fu);

    // Health is still 25 from the last case, which alone would give 0x0FFF0000 in this blink
    // phase; the status overrides it.
    record.systems[cargo].status = 4;
    blink_on = 0;
    EXPECT_EQ(drawnColour(both, 2), 0xFF3F3FFFu);
}

TEST_F(StatusIconsTest, FreshHitZoomsTheIconFromTheWholePage)
{
    craft_control& control = *craft_control_of(player_craft);
    control.hit_system = cargo;
    // Drawing itself runs the timer down by frame_ms, here 100, so each draw counts as one frame:
    // 350 becomes 250.
    control.hit_flash_ms = 350;
    const int list[] = {cargo};
    system_icon_draw(10, 20, 30, 14, 3, system_icon_list{1, list});
    // 250 ms left: halfway between the icon (10..40, 20..34) and the page (0..399, 0..299).
    EXPECT_EQ(control.hit_flash_ms, 250);
    const std::vector<hud_call> cells = recorder.of(hud_op::bitmap_cell);
    ASSERT_EQ(cells.size(), 1u);
    // Each edge is the midpoint, cut to a whole pixel: (10 + 0) / 2 = 5, (20 + 0) / 2 = 10, (40 +
    // 399) / 2 = 219, (34 + 299) / 2 = 166.
    EXPECT_EQ(cells[0].at, (std::vector<int>{5, 10, 219, 166}));

    recorder.clear();
    // Less than one frame is left: the timer stops at 0 instead of going to -50, and the icon is
    // back at its own place.
    control.hit_flash_ms = 50;
    system_icon_draw(10, 20, 30, 14, 3, system_icon_list{1, list});
    EXPECT_EQ(control.hit_flash_ms, 0);
    EXPECT_EQ(recorder.of(hud_op::bitmap_cell)[0].at, (std::vector<int>{10, 20, 40, 34}));
}

}  // namespace
