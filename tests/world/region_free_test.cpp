// Freeing a region's lists: its anomalies and marks go with it, and no traveller anywhere keeps a
// pointer to one of them.
#include <gtest/gtest.h>

#include "objects/craft_slots.h"
#include "region_fixture.h"
#include "world/anomalies.h"

namespace region_test {
namespace {

using RegionFreeTest = RegionFixture;

TEST_F(RegionFreeTest, AnomaliesGoWithTheRegionAndNoTravellerKeepsOne)
{
    region_load(sol_, false, false);
    region_load(vega_, false, false);
    anomaly* const older = anomaly_create(sol_, 1000);
    anomaly* const newer = anomaly_create(sol_, 2000);
    anomaly* const elsewhere = anomaly_create(vega_, 3000);

    dynamic* const in_sol = spawn(sol_, type_fighter);
    in_sol->anomaly = newer;
    // It changed region in transit.
    dynamic* const moved_on = spawn(vega_, type_fighter);
    moved_on->anomaly = older;
    dynamic* const stays = spawn(vega_, type_fighter);
    stays->anomaly = elsewhere;
    // A craft-slot object in the region outlives the region's lists.
    craft_slot& fighter = craft_slots[1];
    fighter.slot = 1;
    fighter.flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
    fighter.anomaly = newer;
    sol_->insert_object(&fighter, nullptr);
    craft_slots[20].anomaly = older;  // stowed, in no region's list

    sol_->free_lists();
    EXPECT_EQ(sol_->anomalies, nullptr);
    EXPECT_EQ(sol_->objects, nullptr);
    EXPECT_EQ(moved_on->anomaly, nullptr);
    EXPECT_EQ(fighter.anomaly, nullptr);
    EXPECT_EQ(craft_slots[20].anomaly, nullptr);
    EXPECT_EQ(stays->anomaly, elsewhere) << "another region's anomaly was forgotten";
    EXPECT_EQ(vega_->anomalies, elsewhere);
    // Vega's anomaly goes with the fixture's free_regions; the leak check sees it freed.
}

TEST_F(RegionFreeTest, BothMarkListsGoWithTheRegion)
{
    region_push_crater_mark(*sol_, 100.0, 200.0, 3.0f);
    region_push_surface_mark(*sol_, {.x = 100.0, .y = 200.0, .size = 3.0f});
    region_push_surface_mark(*sol_, {.x = 300.0, .y = 400.0, .size = 1.0f});

    sol_->free_lists();
    EXPECT_EQ(sol_->crater_marks, nullptr);
    EXPECT_EQ(sol_->surface_marks, nullptr);
}

}  // namespace
}  // namespace region_test
