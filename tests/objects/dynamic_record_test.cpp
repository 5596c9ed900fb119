/*
 * Checks the small predicates and the lifetime rules of a dynamic record, mostly as tables of
 * input and expected answer run against one object. The first group needs nothing but a
 * default-constructed record. The TypePredicateTest group first fills the global object_types
 * table, and its objects point into that table, so a test can change an answer either through the
 * object's own fields or through its type entry. The last test covers assignment, which shares
 * owned arrays between two records, so releasing them has to happen through one record alone.
 */
#include "objects/dynamic.h"

#include <gtest/gtest.h>

#include "ai/item_manager.h"
#include "core/object_types.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"

namespace {

using test_support::object_type;

TEST(DynamicRecordTest, SlotPredicatesBySlotNumber)
{
    struct Case {
        int16_t slot;
        bool command;
        bool fighter;
        bool shuttle;
        bool cargo_bay;
        bool fleet;
        bool player_person;
    };
    // The rows sit on the edges of the slot ranges: 1 and 16 are both fighters, 17 and 32 both
    // shuttles, and 66 is the one row that is the player's person. Slots 16, 32 and 48 have no
    // cargo bay although their neighbours 17, 33 and 49 do. Slot -1 is outside the fleet yet still
    // reports a cargo bay.
    const Case cases[] = {
        {-1, false, false, false, true, false, false}, {0, true, false, false, true, true, false},
        {1, false, true, false, true, true, false},    {16, false, true, false, false, true, false},
        {17, false, false, true, true, true, false},   {32, false, false, true, false, true, false},
        {33, false, false, false, true, true, false},  {48, false, false, false, false, true, false},
        {49, false, false, false, true, true, false},  {65, false, false, false, true, true, false},
        {66, false, false, false, true, true, true},   {67, false, false, false, true, true, false},
    };
    // One object serves all rows and nothing but its slot changes, so a differing answer can come
    // from the slot alone.
    dynamic object;
    for (const Case& c : cases) {
        object.slot = c.slot;
        EXPECT_EQ(object.is_command_craft(), c.command) << c.slot;
        EXPECT_EQ(object.is_fighter_slot(), c.fighter) << c.slot;
        EXPECT_EQ(object.is_shuttle_slot(), c.shuttle) << c.slot;
        EXPECT_EQ(object.slot_has_cargo_bay(), c.cargo_bay) << c.slot;
        EXPECT_EQ(object.in_player_fleet(), c.fleet) << c.slot;
        EXPECT_EQ(object.is_player_person(), c.player_person) << c.slot;
    }
}

TEST(DynamicRecordTest, ConstructionGivesTheStartValues)
{
    const dynamic object;
    EXPECT_EQ(object.radius, 1.0f);
    // The start orientation is the identity matrix: ones on the diagonal, zeros elsewhere.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(object.orient.rotation[r][c], r == c ? 1.0f : 0.0f);
    }
    EXPECT_EQ(object.model_instance, nullptr);
    // High indexes are sampled here so that start values given just to the first elements of these
    // arrays would not pass.
    EXPECT_EQ(object.mounts[2][3].pitch_max, 45.0f);
    EXPECT_EQ(object.mounts[0][0].offsets[7].w, 1.0f);
    EXPECT_EQ(object.tires[7].node, nullptr);
}

TEST(DynamicRecordTest, ScriptIdFallsBackToTheSecondIdentity)
{
    dynamic object;
    // script_id still has its start value here, so the second id answers. Once script_id is set, 7
    // wins although 42 is still stored.
    object.script_id2 = 42;
    EXPECT_EQ(object.get_script_id(), 42);
    object.script_id = 7;
    EXPECT_EQ(object.get_script_id(), 7);
}

TEST(DynamicRecordTest, AvoidingAndListing)
{
    dynamic object;
    // Modes 13, 14 and 15 count as avoiding; 12 is the highest that does not.
    for (int mode = 0; mode < 16; ++mode) {
        object.move_mode = static_cast<uint8_t>(mode);
        EXPECT_EQ(object.is_avoiding(), mode >= 13) << mode;
    }
    struct Case {
        uint8_t mode;
        bool starts;
    };
    const Case cases[] = {{MOVE_FOLLOW, true}, {MOVE_FLOATING, true}, {MOVE_LISTING, false},
                          {MOVE_SINKING, false}, {MOVE_SUNK, false}};
    for (const Case& c : cases) {
        object.move_mode = c.mode;
        // The 5 is a marker. A refused start must leave it alone, so calling start_listing on an
        // object that already lists does not put its timer back to 8000.
        object.listing_timer = 5;
        object.start_listing();
        // The mode is a uint8_t, which a stream would print as a character, hence the int cast in
        // the message.
        EXPECT_EQ(object.move_mode, c.starts ? uint8_t{MOVE_LISTING} : c.mode) << int(c.mode);
        EXPECT_EQ(object.listing_timer, c.starts ? 8000 : 5) << int(c.mode);
    }
}

// Predicates that depend on the object's type record.
class TypePredicateTest : public ::testing::Test {
protected:
    // The position in this list is the type index that the tests below pass to of_type, so a new
    // type belongs at the end; inserting one earlier would shift the numbers in every table.
    void SetUp() override
    {
        kit_.types({
            object_type("NONE.3D", 1),
            object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION),
            object_type("MINE.3D", 10, OBJDEF_FLAG_MUNITION),
            object_type("GRENADE.3D", 30, OBJDEF_FLAG_MUNITION),
            object_type("CARRIER.3D", 24),
            object_type("SPACE_CARRIER.3D", 24, OBJDEF_FLAG_FLIES),
            object_type("BOAT.3D", 32),
            object_type("TURRET.3D", 11, OBJDEF_FLAG_INSTALLATION),
            object_type("MARINE.3D", 5),
            object_type("CRUISER.3D", 23),
            object_type("CIVIL.3D", 2),
        });
    }

    // Builds an active, live object whose objdef and motion_def both point into the global table.
    // Later edits to object_types[index] are therefore seen by objects that already exist.
    dynamic of_type(int16_t index)
    {
        dynamic object;
        object.objdef_index = index;
        object.objdef = &object_types[index];
        object.motion_def = &object_types[index];
        object.status = STATUS_ACTIVE;
        object.flags = DYN_FLAG_LIVE;
        return object;
    }

    // GoogleTest constructs a new fixture for each test, so every test starts with its own kit and
    // its own run of SetUp.
    test_support::ObjectKit kit_;
};

TEST_F(TypePredicateTest, MissileLikeAndNaval)
{
    struct Case {
        int16_t type;
        bool missile_like;
        bool naval;
    };
    // Types 1, 2 and 3 are all munitions, but the missile alone, with type code 0, is
    // missile-like. Types 4 and 5 share code 24; the one with OBJDEF_FLAG_FLIES is not naval.
    const Case cases[] = {{1, true, false},   {2, false, false}, {3, false, false}, {4, false, true},
                          {5, false, false},  {6, false, true},  {9, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        const dynamic object = of_type(c.type);
        EXPECT_EQ(object.is_missile_like(), c.missile_like) << c.type;
        EXPECT_EQ(object.is_naval(), c.naval) << c.type;
    }
}

TEST_F(TypePredicateTest, SimpleMineNeedsAPlacedMineWithoutTurrets)
{
    dynamic mine = of_type(2);
    object_types[2].turret_count = 0;
    EXPECT_TRUE(mine.is_simple_mine());
    // Assigning flags replaces the whole set, so each check sees a single flag. LIVE or LIGHT is
    // enough by itself, PLACED is not.
    mine.flags = DYN_FLAG_LIGHT;
    EXPECT_TRUE(mine.is_simple_mine());
    mine.flags = DYN_FLAG_PLACED;
    EXPECT_FALSE(mine.is_simple_mine());
    mine.flags = DYN_FLAG_LIVE;
    // The turret count belongs to the type, and the mine made earlier sees the change through its
    // objdef pointer.
    object_types[2].turret_count = 2;
    EXPECT_FALSE(mine.is_simple_mine());
    EXPECT_FALSE(of_type(1).is_simple_mine());
}

TEST_F(TypePredicateTest, LiveInstallation)
{
    dynamic site = of_type(7);
    EXPECT_TRUE(site.is_live_installation());
    // Each condition is broken alone and put back before the next, so the later failure is due to
    // the status and not to the dormant time.
    site.dormant_ms = 100;
    EXPECT_FALSE(site.is_live_installation());
    site.dormant_ms = 0;
    site.status = STATUS_DESTROYED;
    EXPECT_FALSE(site.is_live_installation());
    EXPECT_FALSE(of_type(4).is_live_installation());
}

TEST_F(TypePredicateTest, WreckedBySubsystemMask)
{
    // Every mask of the table that names level_c decides by it; the rest by the hull.
    struct Case {
        int16_t type;       // 9 cruiser (mask 14), 10 civil (16), 0 code 1 (2)
        uint8_t level_c;
        int32_t hull;
        bool wrecked;
    };
    // The rows set the two measures against each other. A cruiser with level_c 0 is wrecked at
    // hull 100, and with level_c 1 it is not wrecked at hull 0. Type 0 goes the other way: hull 1
    // keeps it whole at level_c 0, hull 0 wrecks it at level_c 100.
    const Case cases[] = {
        {9, 0, 100, true}, {9, 1, 0, false}, {10, 0, 50, true}, {10, 50, 0, false},
        {0, 0, 1, false},  {0, 100, 0, true},
    };
    for (const Case& c : cases) {
        dynamic object = of_type(c.type);
        object.level_a = 0;
        object.level_c = c.level_c;
        object.hull = c.hull;
        EXPECT_EQ(object.is_wrecked(), c.wrecked) << c.type << " " << int(c.level_c) << " " << c.hull;
    }
    dynamic gone = of_type(9);
    gone.level_a = 100;
    gone.status = STATUS_STOWED;
    EXPECT_TRUE(gone.is_wrecked());
}

TEST_F(TypePredicateTest, StrandedByMoveModeHullAndDisabling)
{
    // Every move mode on a hull built neither to float nor to dive: only beached, afloat, sunk
    // and on the seabed strand it; disabled, every mode does.
    dynamic object = of_type(10);
    object_types[10].flags = 0;
    for (int mode = 0; mode < 16; ++mode) {
        object.move_mode = static_cast<uint8_t>(mode);
        object.disabled = 0;
        const bool water = mode == MOVE_BEACHED || mode == MOVE_FLOATING || mode == MOVE_SUNK || mode == MOVE_ON_SEABED;
        EXPECT_EQ(object.is_stranded(), water) << mode;
        object.disabled = 1;
        EXPECT_TRUE(object.is_stranded()) << mode;
    }
    // A hull built for the water it is in is not stranded there.
    struct Case {
        uint8_t mode;
        int32_t type_flags;
        bool stranded;
    };
    // Bit 0x80000 keeps a floating hull from being stranded and bit 0x10 does so on the seabed;
    // neither helps in the other's place. 0x80010 sets both, and a beached or sunk hull is
    // stranded all the same.
    const Case cases[] = {
        {MOVE_FLOATING, 0x80000, false}, {MOVE_FLOATING, 0x10, true},   {MOVE_ON_SEABED, 0x10, false},
        {MOVE_ON_SEABED, 0x80000, true}, {MOVE_BEACHED, 0x80010, true}, {MOVE_SUNK, 0x80010, true},
    };
    // The mode loop above leaves disabled at 1, which would strand every row of the table.
    object.disabled = 0;
    for (const Case& c : cases) {
        object_types[10].flags = c.type_flags;
        object.move_mode = c.mode;
        EXPECT_EQ(object.is_stranded(), c.stranded) << int(c.mode) << " " << c.type_flags;
    }
}

TEST_F(TypePredicateTest, ProneNeedsAPersonLyingDownAfterTheCountdown)
{
    dynamic person = of_type(8);
    // The manager is handed to the person and the test never deletes it; free_parts(false) lets go
    // of it and clears the pointer.
    dvItemMgr* const items = new dvItemMgr;
    person.items = items;
    items->setStance(STANCE_PRONE);
    EXPECT_TRUE(person.fp_is_prone());
    // A running countdown overrides the stance: with 300 ms left the person does not yet count as
    // prone.
    person.prone_ms = 300;
    EXPECT_FALSE(person.fp_is_prone());
    person.prone_ms = 0;
    items->setStance(0);
    EXPECT_FALSE(person.fp_is_prone());
    person.free_parts(false);
    EXPECT_EQ(person.items, nullptr);

    dynamic ship = of_type(9);
    EXPECT_FALSE(ship.fp_is_prone());
}

TEST(DynamicRecordTest, CopySharesOwnedArrays)
{
    dynamic* const source = dynamic_allocate();
    source->contacts = new dynamic*[8]();
    source->pilot_name = new char[4]{'A', 'C', 'E', '\0'};
    dynamic copy;
    // Assignment copies the pointers and not what they point to, so after this line both records
    // name the same two arrays.
    copy = *source;
    EXPECT_EQ(copy.contacts, source->contacts);
    EXPECT_EQ(copy.pilot_name, source->pilot_name);
    // Only one of the two may release them.
    source->free_parts(false);
    EXPECT_EQ(source->contacts, nullptr);
    // free_parts cleared the pointers of source, but those in copy still hold the old addresses.
    // They are dropped before copy goes out of scope, so that nothing can use or release the
    // arrays again.
    copy.contacts = nullptr;
    copy.pilot_name = nullptr;
    dynamic_release(source);
}

}  // namespace
