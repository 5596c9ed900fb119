/*
 * Checks how cargo moves between objects by way of cargo_manifest, one global array of counts
 * indexed by item id. The cargo of an object is gathered into it, changed there and stored back,
 * and transfer_cargo then carries goods from one object to another. The tests cover stations, a
 * trader, pods, a sweeper, the player's shuttle and a ground unit, and look above all at what must
 * stay behind. Much of the state is global (the manifest, gamer, item_defs, craft_slots), so tests
 * that change it put it back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ai/cargo_manifest.h"
#include "core/item_defs.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_BODY;
using test_support::TACTICAL_PERSON;
using test_support::TACTICAL_SHUTTLE;
using test_support::TACTICAL_TANK;

// Asks cargo_count for every item instead of reading n_cargo, so it also serves a trader whose
// cargo was expanded into cargo_full.
int cargo_test_kinds(const dynamic& object)
{
    int kinds = 0;
    for (int item = 0; item < item_def_count; ++item)
        kinds += object.cargo_count(item) != 0 ? 1 : 0;
    return kinds;
}

// Sets the count of one item and keeps the object's other goods, because they are gathered before
// the change and stored with it. The clear comes first so that counts left in the shared manifest
// by an earlier step do not end up in this object.
void cargo_test_give(dynamic& object, int item, int16_t count)
{
    cargo_manifest_clear();
    object.cargo_gather();
    cargo_manifest[item] = count;
    object.cargo_store();
}

TEST(CargoManifestTest, ClearingARangeStopsAtTheLastItem)
{
    cargo_manifest.fill(1);
    cargo_manifest_clear_range(445, 500);
    EXPECT_EQ(cargo_manifest[444], 1);
    EXPECT_TRUE(std::all_of(cargo_manifest.begin() + 445, cargo_manifest.end(), [](int16_t n) { return n == 0; }));
    // A first of -1 is refused, not raised to 0: item 0 would lose its 1 otherwise. Item 15 lies
    // between the reversed bounds 20 and 10 and would be cleared if they were swapped.
    cargo_manifest_clear_range(-1, 10);
    cargo_manifest_clear_range(20, 10);
    EXPECT_EQ(cargo_manifest[0], 1) << "a negative first or a last before the first clears nothing";
    EXPECT_EQ(cargo_manifest[15], 1);
    cargo_manifest_clear();
}

TEST(CargoTransferTest, AStationMergesWhatItIsGivenAndTheSourceIsEmptied)
{
    ai_test::AiWorld world;
    dynamic* const station = world.make(TACTICAL_BODY, vec3d{});
    dynamic* const transport = world.make(TACTICAL_BODY, vec3d{100.0, 0.0, 0.0});
    cargo_test_give(*station, 12, 4);
    cargo_test_give(*transport, 12, 3);
    cargo_test_give(*transport, 30, 1);
    station->transfer_cargo(transport, 0, 0);
    EXPECT_EQ(station->cargo_count(12), 7);
    EXPECT_EQ(station->cargo_count(30), 1);
    EXPECT_EQ(station->n_cargo, 2);
    EXPECT_EQ(transport->n_cargo, 0);
    // An emptied object has no list at all: the pointer goes null together with the count.
    EXPECT_EQ(transport->cargo, nullptr);
}

TEST(CargoTransferTest, KindsACompactListCannotHoldStayWithTheSource)
{
    ai_test::AiWorld world;
    dynamic* const station = world.make(TACTICAL_BODY, vec3d{});
    dynamic* const trader = world.make(TACTICAL_PERSON, vec3d{100.0, 0.0, 0.0});
    // The expanded form has a count for each item, which the 300 kinds need; cargo_full can be
    // indexed only after this call.
    trader->cargo_expand();
    for (int item = 0; item < 300; ++item)
        trader->cargo_full[item] = 2;
    station->transfer_cargo(trader, 0, 0);
    // The list takes 255 kinds, items 0 to 254; the other 45, items 255 to 299, stay with the
    // trader.
    EXPECT_EQ(station->n_cargo, cargo_compact_most_kinds);
    EXPECT_EQ(station->cargo_count(254), 2);
    EXPECT_EQ(station->cargo_count(255), 0);
    EXPECT_EQ(cargo_test_kinds(*trader), 300 - cargo_compact_most_kinds) << "the rest is not lost";
    EXPECT_EQ(trader->cargo_count(299), 2);
}

TEST(CargoTransferTest, StoredListsReadFromASaveCarryOnlyRealItems)
{
    ai_test::AiWorld world;
    dynamic* const station = world.make(TACTICAL_BODY, vec3d{});
    dynamic* const wreck = world.make(TACTICAL_BODY, vec3d{100.0, 0.0, 0.0});
    // One good entry, one whose id is just past the last item, and one with a negative count. The
    // list is put in place without cargo_store, so n_cargo has to be set by hand to match it.
    wreck->cargo = new cargo_entry[3]{{5, 2}, {item_def_count, 7}, {6, -3}};
    wreck->n_cargo = 3;
    station->transfer_cargo(wreck, 0, 0);
    EXPECT_EQ(station->n_cargo, 1);
    EXPECT_EQ(station->cargo_count(5), 2);
}

// A pod's goods go into the player's shuttle unit by unit while its hold has room; what does not
// fit stays in the pod, which stays. An emptied or empty pod vanishes. The ship computer reports.
TEST(CargoTransferTest, APodLoadsIntoAShuttleWhileItsHoldHasRoom)
{
    constexpr int crate = 40;  // ten load units each
    struct pod_case {
        const char* what;
        int16_t in_pod;
        int16_t loaded;
        bool vanishes;
        const char* report;
    };
    // With 25 units free, two crates of ten take 20 and the third finds only 5 left, so it stays
    // and so does the pod.
    const pod_case cases[] = {
        {"three into 25 free", 3, 2, false, "SC-1: DYN_AI_FULL"},
        {"two into 25 free", 2, 2, true, "SC-1: DYN_AI_LOADED"},
        {"an empty pod", 0, 0, true, "SC-1: DYN_AI_EMPTY"},
    };
    // The player's carrier carries shuttles of 25 load units.
    constexpr const char* cargo_test_carrier =
        "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
        "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 2 }\n}\n"
        "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n    CARGOBAY { 1, 25 }\n}\n";
    std::array<ItemDef, item_def_count> items{};
    items[crate].component_display = 10;
    // The global table points into a local array, so it must be set back to null before this
    // function returns.
    item_defs = items.data();
    for (const pod_case& c : cases) {
        SCOPED_TRACE(c.what);
        ai_test::AiWorld world;
        // Slot 17 is the craft whose hold is gamer->shuttles[0], where the loaded crates are
        // looked up below.
        dynamic* const shuttle = world.make_slot(17, TACTICAL_SHUTTLE, vec3d{});
        test_support::command_first_asset_class(*gamer, cargo_test_carrier);
        // The type code makes the body type a pod; only such an object is expected to vanish when
        // emptied here.
        ai_test::AiWorld::type_code(TACTICAL_BODY, OBJTYPE_CARGO);
        dynamic* const pod = world.make(TACTICAL_BODY, vec3d{20.0, 0.0, 0.0});
        if (c.in_pod != 0)
            cargo_test_give(*pod, crate, c.in_pod);
        comm_messages_init();
        shuttle->transfer_cargo(pod, 0, 0);
        EXPECT_EQ(gamer->shuttles[0].cargo[crate], c.loaded);
        EXPECT_EQ(pod->cargo_count(crate), c.in_pod - c.loaded) << "what did not fit stays in the pod";
        EXPECT_EQ(pod->status == STATUS_VANISHED, c.vanishes);
        ASSERT_NE(comm_channels[0], nullptr);
        EXPECT_EQ(comm_channels[0]->text, c.report);
        // The hold, the messages and the asset classes are emptied by hand, so the next case again
        // starts with 25 units free and no old report.
        gamer->shuttles[0].cargo[crate] = 0;
        comm_messages_flush();
        asset_manager.parse("");
    }
    item_defs = nullptr;
}

// A sweeper collecting a pod takes its goods; the persons in it (items 445-461) are no cargo and
// stay in the pod, which stays in the world while it holds them.
TEST(CargoTransferTest, PersonsInACollectedPodStayInIt)
{
    struct pod_case {
        const char* what;
        int16_t persons;
        bool vanishes;
    };
    const pod_case cases[] = {{"goods only", 0, true}, {"goods and two pilots", 2, false}};
    for (const pod_case& c : cases) {
        SCOPED_TRACE(c.what);
        ai_test::AiWorld world;
        dynamic* const sweeper = world.make(TACTICAL_TANK, vec3d{});
        ai_test::AiWorld::type_code(TACTICAL_BODY, OBJTYPE_CARGO);
        dynamic* const pod = world.make(TACTICAL_BODY, vec3d{20.0, 0.0, 0.0});
        cargo_test_give(*pod, 12, 3);
        if (c.persons != 0)
            cargo_test_give(*pod, 450, c.persons);
        // The two bounds span the person items, which the transfer leaves out; item 450 is one of
        // them. Without persons the pod ends up empty and vanishes.
        sweeper->transfer_cargo(pod, 445, 461);
        EXPECT_EQ(sweeper->cargo_count(12), 3);
        EXPECT_EQ(sweeper->cargo_count(450), 0) << "persons are not moved as cargo";
        EXPECT_EQ(pod->cargo_count(12), 0);
        EXPECT_EQ(pod->cargo_count(450), c.persons) << "nor lost";
        EXPECT_EQ(pod->status == STATUS_VANISHED, c.vanishes);
    }
}

// A ground unit's cargo is its record's slots: an empty slot (9999) and ids outside the items are
// no goods, whatever count they carry.
TEST(CargoManifestTest, AGroundUnitGathersOnlyTheRealItemsOfItsSlots)
{
    ai_test::AiWorld world;
    world.make_slot(0, TACTICAL_BODY, vec3d{});  // the command craft, and the player record
    ai_test::AiWorld::type_code(TACTICAL_TANK, 18);
    dynamic* const unit = world.make(TACTICAL_TANK, vec3d{});
    // Index 3 ties the unit to its record: place 3 among the slot's units goes with
    // gamer->teams[3].
    craft_slots[0].atv_units[3] = unit;
    TEAM_CLASS& record = gamer->teams[3];
    // Of the five slots, only item 12 and the last valid id are goods. item_def_count itself is
    // one past the end and -1 is before the start, so either would reach outside the manifest if
    // used as an index.
    const int16_t kinds[] = {12, 9999, item_def_count, -1, item_def_count - 1};
    for (size_t s = 0; s < std::size(kinds); ++s) {
        record.unit_kinds[s] = kinds[s];
        record.unit_counts[s] = 5;
    }
    cargo_manifest_clear();
    unit->cargo_gather();
    EXPECT_EQ(cargo_manifest[12], 5);
    EXPECT_EQ(cargo_manifest[item_def_count - 1], 5);
    EXPECT_EQ(cargo_manifest_kinds(), 2);
    cargo_manifest_clear();
    // craft_slots outlives this world, so it must not keep a pointer to the unit.
    craft_slots[0].atv_units[3] = nullptr;
}

TEST(CargoPodTest, AHoldWhosePodCannotBeLaunchedKeepsItsCargo)
{
    ai_test::AiWorld world;
    dynamic* const shuttle = world.make_slot(17, TACTICAL_SHUTTLE, vec3d{});
    gamer->shuttles[0].cargo[9] = 4;
    // The kit has no cargo pod type: no pod comes out.
    drop_cargo_pod(*shuttle);
    // The goods may leave the hold only once a pod exists to take them, or these four units would
    // be lost.
    EXPECT_EQ(gamer->shuttles[0].cargo[9], 4);
    gamer->shuttles[0].cargo[9] = 0;
}

}  // namespace
