// The missile read-out: the selected missile's name and count, its class code telling whether it
// suits the target, the blinking lock state and the master mode; and the real-time map's filter
// rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "hud/hud_colour.h"
#include "hud/hud_panels.h"
#include "hud/mfd_pages.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "sensor_fixture.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"

namespace {

using sensor_test::SensorFixture;
using test_support::hud_op;

// Checks the missile read-out and the map's filter rows by setting the flown craft's control
// fields, drawing, and looking the results up among the recorded texts. The read-out follows a
// chain: lock record 0 names weapon slot 0, that loadout entry names an item, and the item gives
// the name to draw. draw() clears the recorder first, so shows() answers for the latest read-out
// alone. The item table pointer, the blink phase, the object type's flags and the craft slots are
// shared state, which the tests have to put back.
constexpr int status_test_atv = 33;

class MissileStatusTest : public SensorFixture {
protected:
    void SetUp() override
    {
        SensorFixture::SetUp();
        // The shown name begins at the fifth character, so "ATA-" is skipped and WARRIOR is left.
        // The size limit keeps the text inside the item's fixed name field.
        std::snprintf(items_[test_support::sensor_missile_item].name, sizeof(ItemDef::name), "ATA-WARRIOR");
        item_defs = items_.data();
        for (int16_t& item : record.fighters[0].loadout)
            item = no_item;
        record.fighters[0].loadout[0] = test_support::sensor_missile_item;
        control().weapons_armed = 1;
        control().mtd_states[0].weapon_slot = 0;
    }

    void TearDown() override
    {
        // The table belongs to the fixture and is destroyed with it, so the global pointer has to
        // let go of it here.
        item_defs = nullptr;
        hud_blink_phase = 0;
        // The master mode test changes these flags on the object type itself, not on a copy.
        player->objdef->flags = 0;
        mtd_state_reset(control().mtd_states[0]);
        SensorFixture::TearDown();
    }

    std::vector<std::string> draw()
    {
        recorder.clear();
        missile_status_draw(180, 315, 460, 315, 460, 300);
        return recorder.texts();
    }

    bool shows(const std::string& text) { return recorder.text(text) != nullptr; }

    std::vector<ItemDef> items_ = std::vector<ItemDef>(item_def_count);
    test_support::ScreenSizeScope screen{640, 480};
    test_support::CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    test_support::HudRecorder recorder;
};

TEST_F(MissileStatusTest, TheLockStateShowsItsTextAndTheLockBlinks)
{
    struct Case {
        int state;
        int fast_blink;
        const char* text;
    };
    // Scanning and tracking show with the fast blink at 0, where the lock text is hidden; the lock
    // needs it at 1. State 7 has no text at all, and the name must still be drawn.
    const Case cases[] = {
        {0, 0, "HUD_ML_SCAN"}, {1, 0, "HUD_ML_TRACK"}, {3, 1, "HUD_ML_JAM"},
        {2, 1, "HUD_ML_LOCK"}, {2, 0, nullptr},        {7, 1, nullptr},
    };
    for (const Case& c : cases) {
        control().mtd_states[0].state = static_cast<int8_t>(c.state);
        hud_blink_phase = c.fast_blink;
        draw();
        // All four keys are looked up in each case, so a second state text drawn beside the right
        // one would fail too.
        for (const char* key : {"HUD_ML_SCAN", "HUD_ML_TRACK", "HUD_ML_LOCK", "HUD_ML_JAM"})
            EXPECT_EQ(shows(key), c.text != nullptr && std::string(key) == c.text) << c.state << " " << key;
        EXPECT_TRUE(shows("WARRIOR")) << "the name from its fifth character";
    }
}

TEST_F(MissileStatusTest, TheClassCodeShowsInTheHudColourOnlyForATargetTheMissileSuits)
{
    struct Case {
        bool target;
        int fast_blink;
        bool shown;
        bool warning;
    };
    // Having no target counts as unsuitable: the code is then drawn in colour 4 in the blink's on
    // phase and left out in the other. With the cruiser as target it shows even with the blink at
    // 0.
    const Case cases[] = {{true, 0, true, false}, {false, 1, true, true}, {false, 0, false, false}};
    for (const Case& c : cases) {
        control().target = c.target ? make(test_support::SENSOR_CRUISER, {1000, 0, 0}) : nullptr;
        hud_blink_phase = c.fast_blink;
        draw();
        const test_support::hud_call* const code = recorder.text("ATA");
        ASSERT_EQ(code != nullptr, c.shown) << c.target;
        if (code != nullptr) {
            EXPECT_EQ(code->colour, c.warning ? 4u : static_cast<uint32_t>(hud_colour())) << c.target;
        }
    }
    control().target = nullptr;
}

TEST_F(MissileStatusTest, AnAtvCountsTheSlotsHoldingTheMissile)
{
    // This slot is filled in by hand: it borrows the player's object type and gets its own armed
    // weapons and lock record, since the read-out follows player_craft.
    dynamic& atv = craft_slots[status_test_atv];
    atv.objdef = player->objdef;
    atv.flags = DYN_FLAG_LIVE;
    craft_slots[status_test_atv].is_atv = 1;
    craft_slots[status_test_atv].weapons_armed = 1;
    craft_slots[status_test_atv].mtd_states[0].weapon_slot = 0;
    for (int16_t& item : record.vehicles[0].loadout)
        item = no_item;
    // Three entries with gaps between them, in a loadout otherwise empty, so the 3 in the text has
    // to come from looking through the slots and not from a run at the start.
    for (const int k : {0, 4, 9})
        record.vehicles[0].loadout[k] = test_support::sensor_missile_item;
    player_craft = &atv;
    draw();
    EXPECT_TRUE(shows("WARRIOR X 3"));
    // TearDown resets the one lock record that control() gives, so the ATV's record and flag are
    // cleared here and the player's craft is made current again.
    mtd_state_reset(craft_slots[status_test_atv].mtd_states[0]);
    craft_slots[status_test_atv].is_atv = 0;
    player_craft = player;
}

TEST_F(MissileStatusTest, OnlyACarrierLaunchedCraftShowsItsMasterMode)
{
    struct Case {
        int32_t type_flags;
        bool armed;
        const char* mode;
    };
    // Bit 0x20 of the type's flags decides whether a mode is shown at all, and the armed weapons
    // choose between TAC and NAV. Without the bit neither appears, armed or not.
    const Case cases[] = {{0x20, true, "TAC"}, {0x20, false, "NAV"}, {0, true, nullptr}, {0, false, nullptr}};
    for (const Case& c : cases) {
        player->objdef->flags = c.type_flags;
        control().weapons_armed = c.armed ? 1 : 0;
        draw();
        EXPECT_EQ(shows("TAC"), c.mode != nullptr && std::string(c.mode) == "TAC") << c.type_flags << c.armed;
        EXPECT_EQ(shows("NAV"), c.mode != nullptr && std::string(c.mode) == "NAV") << c.type_flags << c.armed;
    }
}

TEST_F(MissileStatusTest, FilterRowsAreLitByTheirBits)
{
    struct Case {
        int mode;
        int32_t filter;
        const char* key;
        uint32_t colour;
    };
    // Colour 111 is a lit row and 68 an unlit one. In mode 0 the bit 0x4 lights the personnel row
    // and 0x20 does not; in mode 3 the bit 0x20000 leaves the probes row unlit.
    const Case cases[] = {
        {0, 0x4, "HUD_RTM_PERSONNEL", 111},
        {0, 0x20, "HUD_RTM_PERSONNEL", 68},
        {0, 0x1, "HUD_RTM_MISC", 111},
        {3, 0x20000, "HUD_RTM_ALL", 111},   // any craft class lights both
        {3, 0x20000, "HUD_RTM_NONE", 111},
        {3, 0x20000, "HUD_RTM_PROBES", 68},
        {3, 0, "HUD_RTM_ALL", 68},
    };
    for (const Case& c : cases) {
        control().target_display_mode = static_cast<uint8_t>(c.mode);
        control().rtm_filter = c.filter;
        recorder.clear();
        rtm_filter_page_draw(10, 20);
        const test_support::hud_call* const row = recorder.text(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->colour, c.colour) << c.mode << " " << c.key;
    }
    // The recorder was cleared for each case, so this counts the texts of the last one, drawn in
    // mode 3.
    EXPECT_EQ(recorder.of(hud_op::text).size(), 9u) << "nine craft-class rows";
}

}  // namespace
