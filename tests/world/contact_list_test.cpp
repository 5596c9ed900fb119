// The contact list: its 250 entries, the colours by relation and state, the range on planet
// surfaces, the person-only display modes and the objects the sensors do not show.
#include <gtest/gtest.h>

#include <functional>

#include "core/object_types.h"
#include "core/region_table.h"
#include "hud/sensor_fixture.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/contact_list.h"

namespace {

using sensor_test::SensorFixture;

class ContactListTest : public SensorFixture {};

// Fills the list to exactly contact_capacity, then adds one object more. A rebuild returns true
// when its walk got through the region's objects and false when the list ran full, so the return
// value separates 250 objects from 251 although contact_count is 250 both times.
TEST_F(ContactListTest, TheListHoldsTwoHundredAndFiftyEntries)
{
    for (int k = 0; k < contact_capacity; ++k)
        make(test_support::SENSOR_CRUISER, {1000.0 + k, 0, 0});
    EXPECT_TRUE(contacts_rebuild(space)) << "the 250th entry fits";
    EXPECT_EQ(contact_count, contact_capacity);

    dynamic* const extra = make(test_support::SENSOR_CRUISER, {5000, 0, 0});
    // A count of -1 marks the list stale, so the next call has to walk. Without it the call would
    // also return false, but because the list is still current, and the full list would go
    // untested.
    contact_count = -1;
    EXPECT_FALSE(contacts_rebuild(space)) << "the 251st fills the list";
    EXPECT_EQ(contact_count, contact_capacity);
    // A slot of -1 means the object has no entry: the one that did not fit is left out and takes
    // no other object's place.
    EXPECT_EQ(extra->contact_slot, -1);

    // The walk left early must not block the region's next walk.
    contact_count = -1;
    // False alone could also mean a current list; the count going from -1 back to 250 is what
    // proves that a second walk took place.
    EXPECT_FALSE(contacts_rebuild(space));
    EXPECT_EQ(contact_count, contact_capacity);
}

// contact_count doubles as the stale mark: a list with a count of 0 or more for the same region is
// kept as it is, and -1 forces a new walk.
TEST_F(ContactListTest, AStaleListIsRebuiltAndACurrentOneKept)
{
    dynamic* const cruiser = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    EXPECT_TRUE(contacts_rebuild(space));
    ASSERT_EQ(contact_count, 1);
    EXPECT_EQ(cruiser->contact_slot, 0);
    make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    // The second cruiser is already in the region, yet the count stays at 1 until the list is
    // marked stale. Code that adds an object and needs it listed at once must set the mark itself.
    EXPECT_FALSE(contacts_rebuild(space)) << "current: nothing is walked";
    EXPECT_EQ(contact_count, 1);
    contact_count = -1;
    EXPECT_TRUE(contacts_rebuild(space));
    EXPECT_EQ(contact_count, 2);
}

TEST_F(ContactListTest, EachLaterColourRuleWins)
{
    struct Case {
        const char* what;
        // The setter gets the fixture as well as the object because the tractor beam is recorded
        // on the player, in towing, and not on the towed object.
        std::function<void(SensorFixture&, dynamic&)> set;
        uint16_t colour;
    };
    // Each case starts from a new cruiser that is hostile and identified, colour 79, and changes
    // what its rule looks at. Where two rules apply, the result shows which one wins: disabled
    // alone gives 7, disabled with derelict gives 8, and disabled while towed gives 11.
    const Case cases[] = {
        {"an unidentified hostile", [](SensorFixture&, dynamic& o) { o.ident = 0x100000; }, 9},
        {"an identified hostile", [](SensorFixture&, dynamic&) {}, 79},
        {"a friend of another fleet", [](SensorFixture&, dynamic& o) { o.race = test_support::sensor_player_race; },
         101},
        {"known on sight", [](SensorFixture&, dynamic& o) { o.objdef_index = test_support::SENSOR_KNOWN; }, 15},
        {"a disabled hostile", [](SensorFixture&, dynamic& o) { o.disabled = 1; }, 7},
        {"an abandoned hostile",
         [](SensorFixture&, dynamic& o) {
             o.disabled = 1;
             o.derelict = 1;
         },
         8},
        {"in the tractor beam, whatever its side",
         [](SensorFixture& f, dynamic& o) {
             f.player->towing = &o;
             o.disabled = 1;
         },
         11},
    };
    for (const Case& c : cases) {
        dynamic* const object = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
        c.set(*this, *object);
        EXPECT_EQ(contact_colour(object, object_display_flags(object)), c.colour) << c.what;
        // The player outlives the case, so a tow left set would still be there for the next one.
        player->towing = nullptr;
    }
}

// Asks for the colour of the same cruiser twice, with the target pointer first in record 0 of
// mtd_states and then in record 4 as well. Record 0 leaves the hostile colour 79 alone; record 4
// turns it into 14.
TEST_F(ContactListTest, TheCommandCraftsLocksAreMarked)
{
    player_craft = &craft_slots[0];
    player_craft->race = test_support::sensor_player_race;
    player_craft->side = test_support::sensor_military;
    dynamic* const object = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    craft_slots[0].mtd_states[0].target = object;
    EXPECT_EQ(contact_colour(object, 0), 79) << "the first record is the selected target's";
    craft_slots[0].mtd_states[4].target = object;
    EXPECT_EQ(contact_colour(object, 0), 14);
    // craft_slots is global, so the pointers to this test's cruiser are taken out again before the
    // test ends.
    craft_slots[0].mtd_states[0].target = nullptr;
    craft_slots[0].mtd_states[4].target = nullptr;
}

TEST_F(ContactListTest, ARefreshRecoloursTheListedObjectOnly)
{
    dynamic* const object = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    contacts_rebuild(space);
    ASSERT_EQ(contact_list[0].colour, 79);
    object->disabled = 1;
    // Changing the object does not touch its entry, which keeps the colour of the last build, here
    // 79, until this call works it out again as 7.
    contact_refresh_colour(object);
    EXPECT_EQ(contact_list[0].colour, 7);
    // This object was never listed. Refreshing it must neither add an entry nor disturb the one
    // that is there.
    dynamic outsider;
    contact_refresh_colour(&outsider);
    EXPECT_EQ(contact_count, 1);
}

TEST_F(ContactListTest, TheRadarRangeAppliesOnPlanetsFromTheSecondBuild)
{
    struct Case {
        uint8_t range_mode;
        double distance;
        bool listed;
    };
    // The distances lie on either side of a mode's limit: mode 1 lists 4000 but not 6000, mode 2
    // still lists 200000, and mode 3 drops 260000. Modes 0 and 9 show no limit at the distances
    // tried.
    const Case cases[] = {{0, 6000, true}, {1, 6000, false}, {1, 4000, true}, {2, 200000, true},
                          {3, 260000, false}, {9, 260000, true}};
    player->region = terra;
    for (const Case& c : cases) {
        // Empties the region's list so that the walk meets this case's cruiser and not those of
        // earlier cases.
        terra->objects = nullptr;
        dynamic* const object = make(test_support::SENSOR_CRUISER, {c.distance, 0, 0}, test_support::sensor_enemy_race,
                                     terra);
        control().radar_range_mode = c.range_mode;
        // Naming another region here makes the next build the first one for terra, which ignores
        // the range. That build sets contacts_region to terra, so the one after it applies the
        // range: in mode 1 a cruiser at 6000 is listed at first and then dropped.
        contacts_region = space;
        contact_count = -1;
        contacts_rebuild(terra);
        EXPECT_GE(entry_of(object), 0) << "a new region's first build has no range";
        contact_count = -1;
        contacts_rebuild(terra);
        EXPECT_EQ(entry_of(object) >= 0, c.listed) << "mode " << int(c.range_mode) << " at " << c.distance;
    }
}

TEST_F(ContactListTest, APersonWithoutCheatsSeesFiftyThousandOnAPlanetAndAllInSpace)
{
    player->objdef_index = test_support::SENSOR_PERSON;
    // The type index and the type pointer are changed together, so that both describe a person.
    player->objdef = &object_types[test_support::SENSOR_PERSON];
    for (region* where : {space, terra}) {
        player->region = where;
        dynamic* const near = make(test_support::SENSOR_CRUISER, {49000, 0, 0}, test_support::sensor_enemy_race, where);
        dynamic* const far = make(test_support::SENSOR_CRUISER, {51000, 0, 0}, test_support::sensor_enemy_race, where);
        // With the region already current, the single build below counts as a later one and the
        // planet range applies at once: 49000 is listed and 51000 is not. In space both are.
        contacts_region = where;
        contact_count = -1;
        contacts_rebuild(where);
        EXPECT_GE(entry_of(near), 0);
        EXPECT_EQ(entry_of(far) >= 0, where == space);
    }
}

TEST_F(ContactListTest, PersonModesListHostileOrOtherPersonsOnly)
{
    dynamic* const soldier = make(test_support::SENSOR_PERSON, {100, 0, 0});
    dynamic* const crewman = make(test_support::SENSOR_PERSON, {200, 0, 0}, test_support::sensor_player_race);
    dynamic* const cruiser = make(test_support::SENSOR_CRUISER, {300, 0, 0});
    struct Case {
        uint8_t mode;
        bool soldier;
        bool crewman;
        bool cruiser;
    };
    // The soldier has the default enemy race and the crewman the player's. Mode 4 keeps the first,
    // mode 5 the second, and both drop the cruiser because it is no person; mode 0 keeps all
    // three.
    const Case cases[] = {{4, true, false, false}, {5, false, true, false}, {0, true, true, true}};
    for (const Case& c : cases) {
        control().target_display_mode = c.mode;
        contact_count = -1;
        contacts_rebuild(space);
        EXPECT_EQ(entry_of(soldier) >= 0, c.soldier) << "mode " << int(c.mode);
        EXPECT_EQ(entry_of(crewman) >= 0, c.crewman) << "mode " << int(c.mode);
        EXPECT_EQ(entry_of(cruiser) >= 0, c.cruiser) << "mode " << int(c.mode);
    }
    // The person's entry stands at its stance height.
    control().target_display_mode = 4;
    // The loop ended in mode 0, so the list has to be built again for mode 4. The soldier was
    // placed at z = 0; the 1.2 comes from the entry, not from the object's own position.
    contact_count = -1;
    contacts_rebuild(space);
    EXPECT_FLOAT_EQ(static_cast<float>(contact_list[entry_of(soldier)].position.z), 1.2f) << "a standing person's eyes";
}

TEST_F(ContactListTest, StowedCloakedAndUntargetableObjectsAreLeftOut)
{
    struct Case {
        const char* what;
        std::function<void(dynamic&)> set;
        bool listed;
    };
    // The flag rows change one bit and leave the rest. The light object therefore keeps
    // DYN_FLAG_PLACED, which the last row shows an object needs to be listed, so it is dropped for
    // being a light. A vanished object stays listed, unlike a stowed one.
    const Case cases[] = {
        {"active", [](dynamic&) {}, true},
        {"stowed", [](dynamic& o) { o.status = STATUS_STOWED; }, false},
        {"vanished", [](dynamic& o) { o.status = STATUS_VANISHED; }, true},
        {"cloaked", [](dynamic& o) { o.cloak = 2; }, false},
        {"untargetable", [](dynamic& o) { o.fx_flags = 0x20; }, false},
        {"light", [](dynamic& o) { o.flags |= DYN_FLAG_LIGHT; }, false},
        {"not placed", [](dynamic& o) { o.flags &= ~DYN_FLAG_PLACED; }, false},
    };
    for (const Case& c : cases) {
        space->objects = nullptr;
        dynamic* const object = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
        c.set(*object);
        contact_count = -1;
        contacts_rebuild(space);
        EXPECT_EQ(entry_of(object) >= 0, c.listed) << c.what;
    }
}

TEST_F(ContactListTest, TheFilterDropsFriendsHostilesOrClasses)
{
    dynamic* const hostile = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    dynamic* const friendly = make(test_support::SENSOR_CRUISER, {2000, 0, 0}, test_support::sensor_player_race);
    struct Case {
        int32_t filter;
        bool hostile;
        bool friendly;
    };
    // Each row clears bits from the full filter. Without 0x2000 the hostile goes, without 0x4000
    // the friend. 0x1c00 is the three bits 0x1000, 0x800 and 0x400, and clearing them drops both
    // ships whatever their side. 0x63fd is 0x6000 + 0x3fd, so it holds both side bits and both
    // ships go as well.
    const Case cases[] = {{test_support::sensor_filter_all, true, true},
                          {test_support::sensor_filter_all & ~0x2000, false, true},
                          {test_support::sensor_filter_all & ~0x4000, true, false},
                          {test_support::sensor_filter_all & ~0x1c00, false, false},
                          {test_support::sensor_filter_all & ~0x63fd, false, false}};
    for (const Case& c : cases) {
        control().rtm_filter = c.filter;
        contact_count = -1;
        contacts_rebuild(space);
        EXPECT_EQ(entry_of(hostile) >= 0, c.hostile) << std::hex << c.filter;
        EXPECT_EQ(entry_of(friendly) >= 0, c.friendly) << std::hex << c.filter;
    }
}

TEST_F(ContactListTest, ANewRegionDropsATargetElsewhere)
{
    dynamic* const away = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    control().target = away;
    // Makes space the region of the last build, so the call for terra is a change of region. The
    // target is still in space, and the change must clear it.
    contacts_region = space;
    contacts_rebuild(terra);
    EXPECT_EQ(control().target, nullptr);
    EXPECT_EQ(contacts_region, terra);
}

}  // namespace
