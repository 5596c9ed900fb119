#include <gtest/gtest.h>

#include <algorithm>

#include "ai/cargo_manifest.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_BODY;
using test_support::TACTICAL_PERSON;
using test_support::TACTICAL_SHUTTLE;

int cargo_test_kinds(const dynamic& object)
{
    int kinds = 0;
    for (int item = 0; item < item_def_count; ++item)
        kinds += object.cargo_count(item) != 0 ? 1 : 0;
    return kinds;
}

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
    EXPECT_EQ(transport->cargo, nullptr);
}

TEST(CargoTransferTest, KindsACompactListCannotHoldStayWithTheSource)
{
    ai_test::AiWorld world;
    dynamic* const station = world.make(TACTICAL_BODY, vec3d{});
    dynamic* const trader = world.make(TACTICAL_PERSON, vec3d{100.0, 0.0, 0.0});
    trader->cargo_expand();
    for (int item = 0; item < 300; ++item)
        trader->cargo_full[item] = 2;
    station->transfer_cargo(trader, 0, 0);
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
    wreck->cargo = new cargo_entry[3]{{5, 2}, {item_def_count, 7}, {6, -3}};
    wreck->n_cargo = 3;
    station->transfer_cargo(wreck, 0, 0);
    EXPECT_EQ(station->n_cargo, 1);
    EXPECT_EQ(station->cargo_count(5), 2);
}

TEST(CargoPodTest, AHoldWhosePodCannotBeLaunchedKeepsItsCargo)
{
    ai_test::AiWorld world;
    dynamic* const shuttle = world.make_slot(17, TACTICAL_SHUTTLE, vec3d{});
    gamer->shuttles[0].cargo[9] = 4;
    // The kit has no cargo pod type: no pod comes out.
    drop_cargo_pod(*shuttle);
    EXPECT_EQ(gamer->shuttles[0].cargo[9], 4);
    gamer->shuttles[0].cargo[9] = 0;
}

}  // namespace
