/*
 * Checks how scanning raises an object's ident until it counts as identified. The first group
 * calls add_identification directly and works out the gain from size, distance, activity,
 * friendship and cloak. The second goes through update_craft_systems, where the craft's systems
 * and crew set the scan rate and decide whether a cloak is pierced. The gain scales with the
 * global frame_ms, so the expected numbers hold only for 33 ms frames. Passing the threshold turns
 * ident into INT_MAX, which later scans leave alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/frame_clock.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/region_update.h"
#include "ship/crew_classes.h"
#include "ship/person.h"
#include "tests/objects/craft_systems_fixture.h"
#include "world/contact_list.h"

namespace {

// Castes that count each other as friends, and one that is nobody's friend.
constexpr uint8_t ident_friendly_caste = 1;
constexpr uint8_t ident_stranger_caste = 0;
// A scan of 31000 at 31 m of a 1000 m object at rest over 33 ms gains 33000.
constexpr int ident_amount = 31000;

class IdentificationTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_frame_ms_ = frame_ms;
        // The frame time is a global that other tests share, so TearDown puts the saved value
        // back.
        frame_ms = 33;
        observer_.side = ident_friendly_caste;
    }

    void TearDown() override { frame_ms = saved_frame_ms_; }

    dynamic scanned_at(double x)
    {
        dynamic scanned;
        scanned.pos = {x, 0.0, 0.0};
        scanned.radius = 1000.0f;
        scanned.side = ident_stranger_caste;
        return scanned;
    }

    dynamic observer_;
    int saved_frame_ms_ = 0;
};

TEST_F(IdentificationTest, AScanGainsBySizeActivityAndNearness)
{
    struct scan_case {
        const char* what;
        double x;
        uint8_t side;
        uint8_t activity;
        int32_t cloak;
        uint8_t fx_flags;
        bool force;
        int32_t ident_after;
    };
    // The gain is amount x radius / (distance + 31) x 33 / 1000. At distance 0 that is 31000 x
    // 1000 / 31 x 0.033 = 33000, and at 31 m the divisor doubles to 62, giving 16500. Activity 7
    // multiplies by 8, and a friend's gain is cut to an eighth. Force overrides a cloak but not
    // FX_UNTARGETABLE.
    const scan_case cases[] = {
        {"right beside the observer it counts as 31 m away", 0.0, ident_stranger_caste, 0, 0, 0, false, 33000},
        {"31 m away", 31.0, ident_stranger_caste, 0, 0, 0, false, 16500},
        {"a busy stranger", 0.0, ident_stranger_caste, 7, 0, 0, false, 264000},
        {"a busy friend at one eighth", 0.0, ident_friendly_caste, 7, 0, 0, false, 33000},
        {"cloaked", 0.0, ident_stranger_caste, 0, 2, 0, false, 0},
        {"cloaked, but the scan is forced", 0.0, ident_stranger_caste, 0, 2, 0, true, 33000},
        {"only fading into its cloak", 0.0, ident_stranger_caste, 0, 1, 0, false, 33000},
        {"excluded from scans", 0.0, ident_stranger_caste, 0, 0, FX_UNTARGETABLE, true, 0},
    };
    for (const scan_case& c : cases) {
        dynamic scanned = scanned_at(c.x);
        scanned.side = c.side;
        scanned.activity = c.activity;
        scanned.cloak = c.cloak;
        scanned.fx_flags = c.fx_flags;
        dynamic::add_identification(&scanned, &observer_, ident_amount, c.force);
        EXPECT_EQ(scanned.ident, c.ident_after) << c.what;
    }
}

TEST_F(IdentificationTest, BeyondTwoBillionMetresTheDistanceSaturates)
{
    dynamic scanned = scanned_at(3.0e9);
    // With the distance held at INT_MAX, it cancels the amount and leaves 1000 x 33 / 1000 = 33.
    // The true 3.0e9 m would give about 23.
    dynamic::add_identification(&scanned, &observer_, INT_MAX, false);
    EXPECT_EQ(scanned.ident, 33) << "a far object gains a little, never loses";
}

TEST_F(IdentificationTest, AnObjectOnceIdentifiedStaysSo)
{
    dynamic scanned = scanned_at(0.0);
    // One scan gains 33000, far more than the 101 still missing to the threshold of 0x800000.
    scanned.ident = 0x7FFFFF - 100;
    contact_count = 5;
    dynamic::add_identification(&scanned, &observer_, ident_amount, false);
    EXPECT_EQ(scanned.ident, INT_MAX);
    EXPECT_EQ(contact_count, -1) << "the contact list is rebuilt";

    // Setting the count back to 5 would expose a second rebuild request. The cloak put on next
    // must not take away the identity either.
    contact_count = 5;
    scanned.cloak = 2;
    dynamic::add_identification(&scanned, &observer_, ident_amount, false);
    EXPECT_EQ(scanned.ident, INT_MAX);
    EXPECT_EQ(contact_count, 5);
}

TEST_F(IdentificationTest, WithTheDebugLogOpenAScanFinishesAtOnce)
{
    const test_support::CapturedDebugLog log(0);
    dynamic scanned = scanned_at(5000.0);
    // An amount of 1 from 5000 m would normally gain less than one point, so only the open log can
    // explain INT_MAX.
    dynamic::add_identification(&scanned, &observer_, 1, false);
    EXPECT_EQ(scanned.ident, INT_MAX);

    dynamic hidden = scanned_at(0.0);
    hidden.fx_flags = FX_UNTARGETABLE;
    dynamic::add_identification(&hidden, &observer_, 1, false);
    EXPECT_EQ(hidden.ident, 0x800000) << "put at the threshold, but not scanned";
}

class CraftScanTest : public craft_kit::CraftSystemsTest {
protected:
    void SetUp() override
    {
        CraftSystemsTest::SetUp();
        // 969 m away a 1000 m target at rest gains 33 / 1000 of the rate each frame.
        target_.pos = {969.0, 0.0, 0.0};
        // The scan adds 31 m to the distance, so 969 becomes 1000 and cancels the radius of 1000.
        target_.radius = 1000.0f;
        target_.flags |= DYN_FLAG_LIVE;  // only live objects are scanned
    }

    craft_slot& scanning(int slot)
    {
        craft_slot& craft = deployed(slot);
        craft.side = ident_friendly_caste;
        craft.radar_range_mode = 0;
        craft.sensor_boost = 0;
        static_cast<craft_control&>(craft).target = &target_;
        return craft;
    }

    dynamic target_;
};

TEST_F(CraftScanTest, AFighterScansFasterWithAFitCrewAboard)
{
    constexpr int cockpit = room_first_fighter;
    constexpr int elsewhere = 3;
    struct crew_case {
        const char* what;
        int pilot_room;
        int8_t pilot_health;
        int copilot_room;
        int32_t ident_after;
    };
    // The bare rate: 3 x 2 x (130 x 120 x 110 / 10000) = 1026.
    const crew_case cases[] = {
        {"nobody aboard: the bare systems' rate", -1, 100, -1, 1026 * 33 / 1000},
        {"the pilot assigned but not aboard", elsewhere, 100, -1, 1026 * 33 / 1000},
        {"the pilot aboard, skill 100", cockpit, 100, -1, 102600 * 33 / 1000},
        {"the pilot aboard but hurt", cockpit, 30, -1, 1026 * 33 / 1000},
        {"pilot and copilot (skill 50) aboard", cockpit, 100, cockpit, 5130000 * 33 / 1000},
    };
    for (const crew_case& c : cases) {
        // Crew from the previous case would still count, so both records are emptied first; a room
        // of -1 then leaves the place vacant.
        record_.record->crew[9].reset();
        record_.record->crew[10].reset();
        if (c.pilot_room >= 0)
            record_.place<SCORPION_CLASS>(9, 9, ASSIGN_FC_PILOT, c.pilot_room, c.pilot_health);
        if (c.copilot_room >= 0)
            record_.place<NIGHTWING_CLASS>(10, 10, ASSIGN_FC_COPILOT, c.copilot_room).skill = 50;
        target_.ident = 0;
        update_craft_systems(&scanning(craft_kit::fighter_slot));
        EXPECT_EQ(target_.ident, c.ident_after) << c.what;
        // The rooms are emptied before the next case destroys the crew members, so no one from
        // this case is still found aboard.
        for (const int room : {cockpit, elsewhere})
            record_.room(room).occupants.clear();
    }
}

TEST_F(CraftScanTest, AShuttleScansWithItsOwnSystems)
{
    craft_slot& shuttle = scanning(craft_kit::shuttle_slot);
    shuttle.radar_range_mode = 1;
    shuttle.sensor_boost = 1;
    update_craft_systems(&shuttle);
    // 10 x 3 x 171 = 5130, times 2500, times 33 / 1000.
    EXPECT_EQ(target_.ident, 423225);

    // INT_MAX is also the largest value ident can hold, so any further gain would overflow it.
    target_.ident = INT_MAX;
    update_craft_systems(&shuttle);
    EXPECT_EQ(target_.ident, INT_MAX) << "an identified target is not scanned again";
}

TEST_F(CraftScanTest, ASkilledTacticalOfficerOnStationSeesThroughACloak)
{
    struct officer_case {
        const char* what;
        uint8_t skill;
        int16_t assignment;
        bool gains;
    };
    // Skill must be above 75, and the officer must be on station: 76 passes, 75 does not, and 90
    // off duty does not either.
    const officer_case cases[] = {
        {"skill 76 on station", 76, ASSIGN_ON_STATION, true},
        {"skill 75 on station", 75, ASSIGN_ON_STATION, false},
        {"skill 90 off duty", 90, ASSIGN_OFF_DUTY, false},
    };
    // Cloak 2 stops a scan that is not forced, so any gain here shows that the officer made the
    // difference. The size of the gain is not checked.
    target_.cloak = 2;
    for (const officer_case& c : cases) {
        record_.place<TACTICAL_OFFICER_CLASS>(8, 8, c.assignment, -1).skill = c.skill;
        target_.ident = 0;
        update_craft_systems(&scanning(0));
        EXPECT_EQ(target_.ident > 0, c.gains) << c.what;
    }
}

}  // namespace
