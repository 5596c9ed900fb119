// A ship docking with a station on an unloading order hands over its cargo.
#include <gtest/gtest.h>

#include "ai/cargo_manifest.h"
#include "objects/dynamic.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_BODY;

constexpr int unload_ship_kinds = 255;
constexpr int unload_station_kinds = 45;
// order_param bit: unload at the station.
constexpr int16_t unload_order = 0x10;

// The kinds first.. of the object's cargo, two of each.
void unload_fill(dynamic& object, int first, int kinds)
{
    cargo_manifest_clear();
    for (int item = first; item < first + kinds; ++item)
        cargo_manifest[item] = 2;
    object.cargo_store();
}

long unload_units(const dynamic& object)
{
    long units = 0;
    for (int item = 0; item < item_def_count; ++item)
        units += object.cargo_count(item);
    return units;
}

TEST(DockUnloadTest, KindsTheStationsListCannotTakeStayAboardTheShip)
{
    ai_test::AiWorld world;
    dynamic* const station = world.make(TACTICAL_BODY, vec3d{});
    dynamic* const ship = world.make(TACTICAL_BODY, vec3d{100.0, 0.0, 0.0});
    unload_fill(*station, 0, unload_station_kinds);
    unload_fill(*ship, unload_station_kinds, unload_ship_kinds);
    ship->order_param = unload_order;
    ship->docked_stay_ms = -1;
    const long units = unload_units(*station) + unload_units(*ship);

    ship->dock(station);

    EXPECT_EQ(station->n_cargo, cargo_compact_most_kinds);
    EXPECT_EQ(ship->n_cargo, unload_station_kinds) << "what the station cannot list stays aboard";
    EXPECT_EQ(unload_units(*station) + unload_units(*ship), units) << "nothing is lost";
    EXPECT_EQ(ship->cargo_count(unload_station_kinds + unload_ship_kinds - 1), 2);
}

}  // namespace
