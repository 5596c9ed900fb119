// Choosing the player's target: cycling through the contacts by model and class, the contact
// straight ahead, the object ahead within touching distance, and the nearest contact of a kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "hud/ahead_object.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/radar_selection.h"
#include "objects/target_picks.h"
#include "sensor_fixture.h"
#include "world/contact_list.h"

namespace {

using sensor_test::SensorFixture;

// Drives the selection calls against a small region and checks the two places where a choice
// lands: the player's control().target and, outside the map view, the camera's viewed_object.
class TargetSelectionTest : public SensorFixture {
protected:
    // Cruiser, cruiser, fighter, cruiser, in list order, all ahead.
    void four_contacts()
    {
        // The case tables index into this order. The lone fighter at index 2, with cruisers on
        // both sides, is what lets stepping by model be told from plain stepping.
        listed = {make(test_support::SENSOR_CRUISER, {1000, 0, 0}), make(test_support::SENSOR_CRUISER, {2000, 0, 0}),
                  make(test_support::SENSOR_FIGHTER, {3000, 0, 0}), make(test_support::SENSOR_CRUISER, {4000, 0, 0})};
        // Focus 2 lets cruisers and the fighter through together; focus 1 would leave the fighter
        // alone.
        control().mfd_focus = 2;
    }

    std::vector<dynamic*> listed;
};

// Runs each selection mode from a given starting target, including none, and compares the result
// by list index.
TEST_F(TargetSelectionTest, CyclingWrapsAndStepsByModel)
{
    four_contacts();
    struct Case {
        int target;  // index into the list, -1 none
        int mode;
        int chosen;  // -1 none
    };
    // Modes 1 and 2 step back and forward with wrap-around: from index 3, mode 2 gives 0, and from
    // 0, mode 1 gives 3. Mode 4 goes forward to another model, so from cruiser 0 it passes cruiser
    // 1 and takes fighter 2. The mode 3 rows land on the entry just before, whatever its model.
    // Mode 0 keeps a listed target, and the unknown mode 7 leaves none.
    const Case cases[] = {
        {-1, 1, 3}, {-1, 2, 0}, {-1, 3, 3}, {-1, 4, 0}, {0, 2, 1}, {3, 2, 0}, {0, 1, 3}, {2, 1, 1},
        {0, 4, 2},  {2, 4, 3},  {1, 3, 0},  {0, 3, 3},  {3, 3, 2}, {2, 0, 2}, {-1, 0, -1}, {1, 7, -1},
    };
    for (const Case& c : cases) {
        control().target = c.target >= 0 ? listed[c.target] : nullptr;
        // Cleared for each row, so that a match below shows this call moved the camera and not an
        // earlier one.
        viewed_object = nullptr;
        radar_select_target(c.mode);
        dynamic* const expected = c.chosen >= 0 ? listed[c.chosen] : nullptr;
        EXPECT_EQ(control().target, expected) << "target " << c.target << " mode " << c.mode;
        // Mode 0 only re-checks the present target, so nothing is demanded of the camera there.
        if (c.mode != 0) {
            EXPECT_EQ(viewed_object, expected) << "target " << c.target << " mode " << c.mode;
        }
    }
}

// With two cruisers and no other model, mode 4 has nothing different to stop at; it must then
// behave like a plain step and go from index 0 to 1.
TEST_F(TargetSelectionTest, EveryContactOfTheTargetsModelStepsAsNext)
{
    listed = {make(test_support::SENSOR_CRUISER, {1000, 0, 0}), make(test_support::SENSOR_CRUISER, {2000, 0, 0})};
    control().mfd_focus = 2;
    control().target = listed[0];
    radar_select_target(4);
    EXPECT_EQ(control().target, listed[1]);
}

// Mode 0 drops a target that the class filter no longer lists, unless target_hold is set.
TEST_F(TargetSelectionTest, TheClassFilterDropsTheTargetUnlessHeld)
{
    four_contacts();
    control().mfd_focus = 1;  // the fighter only
    control().target = listed[0];
    radar_select_target(0);
    EXPECT_EQ(control().target, nullptr);

    control().target_hold = 1;
    control().target = listed[0];
    radar_select_target(0);
    EXPECT_EQ(control().target, listed[0]);
    // The held cruiser is not among the filtered contacts, so there is no position to step from;
    // stepping forward still has to arrive at the fighter.
    radar_select_target(2);
    EXPECT_EQ(control().target, listed[2]) << "the only contact of the class";
}

// In the tactical map a selection changes the target but must leave viewed_object alone.
TEST_F(TargetSelectionTest, InTheMapViewTheCameraStays)
{
    four_contacts();
    view_mode = view_mode_tactical_map;
    const int32_t kept_filter = tacops_filter;
    // The map view has its own filter, a global that outlives the test, so it is opened to all
    // contacts here and put back at the end.
    tacops_filter = test_support::sensor_filter_all;
    radar_select_target(2);
    EXPECT_EQ(control().target, listed[0]);
    EXPECT_EQ(viewed_object, nullptr);
    tacops_filter = kept_filter;
}

// The choice goes by angle off the nose. The contact at (1000, 100) is about 6 degrees off and the
// one at (1000, 1000) is 45 degrees off, so the former wins; the one behind is out of the running.
TEST_F(TargetSelectionTest, TheAheadTargetIsTheContactMostNearlyAlongTheNose)
{
    control().mfd_focus = 2;
    dynamic* const behind = make(test_support::SENSOR_CRUISER, {-1000, 0, 0});
    dynamic* const aside = make(test_support::SENSOR_CRUISER, {1000, 1000, 0});
    dynamic* const ahead = make(test_support::SENSOR_CRUISER, {1000, 100, 0});
    EXPECT_EQ(radar_get_ahead_target(), ahead);
    EXPECT_EQ(control().target, ahead);
    EXPECT_EQ(viewed_object, ahead);
    (void)aside;

    // With every contact behind, the target stays.
    space->objects = nullptr;
    // A small sideways offset does not bring a contact in front: its x is still negative.
    dynamic* const only_behind = make(test_support::SENSOR_CRUISER, {-1000, 10, 0});
    // A count of -1 cannot be real; it marks the contacts gathered for the first call as out of
    // date, now that the region's object list has been replaced.
    contact_count = -1;
    EXPECT_EQ(radar_get_ahead_target(), nullptr);
    EXPECT_EQ(control().target, ahead);
    (void)behind;
    (void)only_behind;
}

// For an ATV the same call also starts a lock: the first mtd state goes to 1 and takes the chosen
// contact as its target.
TEST_F(TargetSelectionTest, AnAtvTracksItsAheadTargetAtOnce)
{
    control().mfd_focus = 2;
    control().is_atv = 1;
    dynamic* const ahead = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    radar_get_ahead_target();
    EXPECT_EQ(craft_slots[1].mtd_states[0].state, 1);
    EXPECT_EQ(craft_slots[1].mtd_states[0].target, ahead);
    // The craft slots are global, so a lock left here would carry a pointer to this test's cruiser
    // into later tests.
    mtd_state_reset(craft_slots[1].mtd_states[0]);
}

// A found object is returned with its kind and also becomes the target; when nothing is near
// enough, the target stays empty.
TEST_F(TargetSelectionTest, TheAheadObjectMustBeWithinTouchingDistance)
{
    const int kept_platform = supply_platform_type;
    // Making the station type the supply platform type is what gives the object a usable kind.
    supply_platform_type = test_support::SENSOR_STATION;
    struct Case {
        double gap;  // hull to hull
        int kind;
    };
    // The rows bracket the limit: a gap of 0.5 counts as touching, 1.5 does not.
    const Case cases[] = {{500.0, ahead_kind_none}, {0.5, ahead_kind_usable}, {1.5, ahead_kind_none}};
    for (const Case& c : cases) {
        // Each row starts with an empty region, or the platform of the row before could be found
        // instead.
        space->objects = nullptr;
        control().target = nullptr;
        // The 20 is taken up by the two hulls, so a gap of 0.5 puts the centres 20.5 apart.
        dynamic* const platform = make(test_support::SENSOR_STATION, {20.0 + c.gap, 0, 0});
        const ahead_object found = radar_get_ahead_object();
        EXPECT_EQ(found.kind, c.kind) << "gap " << c.gap;
        EXPECT_EQ(control().target, c.kind != ahead_kind_none ? platform : nullptr) << "gap " << c.gap;
    }
    supply_platform_type = kept_platform;
}

// Each filter must pass over nearer objects that do not fit. The friendly cruiser at 500 is the
// closest of all and is never chosen, and the far enemy is made before the near one, so taking the
// first match would fail.
TEST_F(TargetSelectionTest, TheNearestContactOfAKind)
{
    dynamic* const far_enemy = make(test_support::SENSOR_CRUISER, {3000, 0, 0});
    dynamic* const near_enemy = make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    dynamic* const friendly = make(test_support::SENSOR_CRUISER, {500, 0, 0}, test_support::sensor_player_race);
    dynamic* const incoming = make(test_support::SENSOR_MISSILE, {2500, 0, 0});
    dynamic* const own = make(test_support::SENSOR_MISSILE, {2600, 0, 0}, test_support::sensor_player_race);
    // The launcher marks the missile as the player's own; it lies at 2600, behind the incoming one
    // at 2500, so distance alone would not pick it.
    own->launcher = player;
    (void)far_enemy;
    (void)friendly;

    struct Case {
        int filter;
        dynamic* chosen;
    };
    const Case cases[] = {{contact_filter_not_installation, near_enemy},
                          {contact_filter_munition, incoming},
                          {contact_filter_own_munition, own}};
    for (const Case& c : cases) {
        control().target = nullptr;
        EXPECT_EQ(radar_get_nearest_target(c.filter), c.chosen) << c.filter;
        EXPECT_EQ(control().target, c.chosen) << c.filter;
    }
}

// Measuring from the target without having one finds nothing, although the cruiser would otherwise
// qualify, and selects nothing either.
TEST_F(TargetSelectionTest, NearestFromTheTargetNeedsATarget)
{
    make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    control().target = nullptr;
    EXPECT_EQ(radar_get_nearest_target(contact_filter_from_target | contact_filter_not_installation), nullptr);
    EXPECT_EQ(control().target, nullptr);
}

// The idle fighter is nearer, so only the attacker's own target pointer can decide. The
// attacking-player filter asks for more than aiming: it also needs the 0x4 bit in fx_flags.
TEST_F(TargetSelectionTest, TheAttackerOfTheReferenceIsFound)
{
    dynamic* const idle = make(test_support::SENSOR_FIGHTER, {1000, 0, 0});
    dynamic* const attacker = make(test_support::SENSOR_FIGHTER, {2000, 0, 0});
    attacker->target = player;
    EXPECT_EQ(radar_get_nearest_target(contact_filter_aiming), attacker);
    EXPECT_EQ(radar_get_nearest_target(contact_filter_attacking_player), nullptr) << "not marked";
    attacker->fx_flags = 0x4;
    EXPECT_EQ(radar_get_nearest_target(contact_filter_attacking_player), attacker);
    (void)idle;
    // The reference to the player is dropped before the fixture takes the objects down.
    attacker->target = nullptr;
}

}  // namespace
