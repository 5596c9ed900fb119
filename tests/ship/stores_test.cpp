// The ship's stores: bays and their free space, overflow of items, crew hiring, fuels, the value
// of what the player owns, the hidden hold, devices and the navigation points.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"

namespace {

enum : int {
    stores_crate = 10,      // bay kind 0, weight 4
    stores_barrel = 11,     // bay kind 1, weight 5
    stores_shell = 12,      // bay kind 3, weight 2
    stores_feather = 13,    // bay kind 0, weight 0
    stores_fuel = 71,       // special, capacity FUEL value 1
    stores_device = 436,    // special, capacity 1
    stores_marines = 458,   // crew
};

// item_defs and asset_manager are globals shared by the whole test program, so whatever SetUp puts
// there TearDown has to undo.
class StoresTest : public testing::Test {
protected:
    void SetUp() override
    {
        items_.assign(item_def_count, ItemDef{});
        define(stores_crate, 0, 4, 100);
        define(stores_barrel, 1, 5, 10);
        define(stores_shell, 3, 2, 7);
        define(stores_feather, 0, 0, 1);
        define(stores_fuel, 5, 1, 3);
        define(stores_device, 5, 1, 1000);
        define(stores_marines, 4, 0, 0);
        // item_defs points straight into items_, so items_ must not be resized during a test. A
        // price changed later through items_ is seen by the record at once, which the total value
        // test relies on.
        item_defs = items_.data();
        // Ties the record to its class: the name has to match SHIP.3D in the ASSET line that
        // asset_with_bays parses.
        std::snprintf(record.assetModel, sizeof record.assetModel, "SHIP.3D");
    }

    void TearDown() override
    {
        // items_ dies with the fixture, so the global must let go of it here or it would dangle.
        item_defs = nullptr;
        asset_manager.parse("");
    }

    void define(int item, uint8_t kind, int16_t weight, int32_t price)
    {
        items_[static_cast<size_t>(item)].cargo_bay = kind;
        items_[static_cast<size_t>(item)].component_display = weight;
        items_[static_cast<size_t>(item)].price = price;
    }

    // One class with the bays given, FUEL value 1 of 30 and 3 marine places.
    void asset_with_bays(int cargo_bays, int weapon_bays)
    {
        // The capacities are totals split among the bays: two cargo bays get 50 of the 100 each,
        // two weapon bays 30 of the 60.
        const std::string text = "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                                 "    CARGOBAY { " + std::to_string(cargo_bays) + ", 100 }\n"
                                 "    WEAPONBAY { " + std::to_string(weapon_bays) + ", 60 }\n"
                                 "    FUEL { reactor, 30, 1 }\n"
                                 "    CREW\n    {\n        Marine, 3, 3,\n        1, 1, 1, 0, 0, 0, 0;\n    }\n}\n";
        asset_manager.parse(text.c_str());
        // Free space is stored, not worked out on each query, so it needs recomputing after the
        // class changes or a count array is written directly.
        record.recomputeBays();
    }

    test_support::CrewRecordKit kit;
    // kit must stay declared before this reference, because members are initialised in order of
    // declaration.
    GAMER_CLASS& record = *kit.record;
    std::vector<ItemDef> items_;
};

TEST_F(StoresTest, BaysShareTheCapacityAndOneBayTakesBothKinds)
{
    asset_with_bays(2, 2);
    EXPECT_EQ(record.bayFree(0), 50);
    EXPECT_EQ(record.bayFree(1), 50);
    EXPECT_EQ(record.bayFree(3), 30);
    EXPECT_EQ(record.bayFree(4), 0) << "crew take no bay";

    asset_with_bays(1, 1);
    // With one bay of a sort, kind 1 falls back to bay 0 and kind 3 to bay 2.
    EXPECT_EQ(record.bayForKind(1), 0);
    EXPECT_EQ(record.bayForKind(3), 2);
    EXPECT_EQ(record.bayFree(1), 100) << "one cargo bay holds the whole capacity";
    // Barrels use 4 x 5 = 20 of 100 cargo units and shells 5 x 2 = 10 of 60 weapon units. The ten
    // staged crates take 40 of the transporter's 1500 and nothing from the bay.
    record.cargo[stores_barrel] = 4;
    record.cargo[stores_shell] = 5;
    record.transporterItems[stores_crate] = 10;
    record.recomputeBays();
    EXPECT_EQ(record.bayFree(0), 80);
    EXPECT_EQ(record.bayFree(2), 50);
    EXPECT_EQ(record.transporterFree, 1460);

    asset_manager.parse("");
    record.recomputeBays();
    EXPECT_EQ(record.bayFree(0), 0) << "without a class every bay is empty";
    EXPECT_EQ(record.addItems(stores_crate, 1), 1);
}

TEST_F(StoresTest, AddingAndRemovingReportWhatDoesNotFit)
{
    asset_with_bays(2, 2);
    record.bayFreeSpace[0] = 10;
    struct Case {
        int item;
        int32_t n;
        int32_t overflow;
        int32_t count;
        int16_t free;
    };
    // The rows run in order on one record, each starting from what the row before left. Removing 5
    // crates when 2 are held gives back 8 units, from 2 to 10, and returns 2 - 5 = -3. Feathers
    // stop at 32767, the top of a signed 16-bit count, so 40000 - 32767 = 7233 are left over.
    const Case cases[] = {
        {stores_crate, 3, 1, 2, 2},       // 12 weight units for 10 free: one unit does not fit
        {stores_crate, -5, -3, 0, 10},    // the shortfall of a removal
        {stores_feather, 40000, 7233, 32767, 10},  // weightless, but a count never wraps
        {stores_fuel, 50, 20, 30, 10},    // fuel up to the class's FUEL value
        {stores_device, 2, 1, 1, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(record.itemOverflow(c.item, c.n), c.overflow) << "asked before, item " << c.item << " n " << c.n;
        EXPECT_EQ(record.addItems(c.item, c.n), c.overflow) << "item " << c.item << " n " << c.n;
        EXPECT_EQ(record.itemCount(c.item), c.count) << "item " << c.item;
        EXPECT_EQ(record.bayFree(0), c.free) << "item " << c.item;
    }

    record.bayFreeSpace[0] = -8;  // overfilled by damage
    // The table above left this count at its ceiling; without the reset the overflow would be 5
    // for that reason and not test the weight.
    record.cargo[stores_feather] = 0;
    EXPECT_EQ(record.itemOverflow(stores_feather, 5), 0) << "a weightless item divides nothing";
    // The overfill counts against the request: -8 / 4 = -2 units fit, so 1 - (-2) = 3 are over,
    // more than was asked for.
    EXPECT_EQ(record.itemOverflow(stores_crate, 1), 3);
    EXPECT_EQ(record.addItems(-1, 5), 0);
    EXPECT_EQ(record.itemCount(462), 0);
}

TEST_F(StoresTest, CrewItemsHireIntoVacantPlaces)
{
    asset_with_bays(1, 1);
    kit.place<MARINE1_CLASS>(87, 77, ASSIGN_OFF_DUTY, -1);
    // Zero flags make the place vacant while its crew object stays there to be hired.
    kit.place<MARINE1_CLASS>(88, 78, ASSIGN_OFF_DUTY, -1).flags = 0;
    kit.place<MARINE1_CLASS>(89, 79, ASSIGN_OFF_DUTY, -1).flags = 0;
    ASSERT_EQ(record.countMarines(), 1);
    EXPECT_EQ(record.itemOverflow(stores_marines, 2), 0);
    EXPECT_EQ(record.itemOverflow(stores_marines, 3), 1) << "three places, one taken";
    EXPECT_EQ(record.addItems(stores_marines, 1), 0);
    EXPECT_EQ(record.itemCount(stores_marines), 2);
    EXPECT_TRUE(record.crew[88]->isActive()) << "the first vacant place in position order";
    EXPECT_FALSE(record.crew[89]->isActive());
    EXPECT_EQ(record.addItems(stores_marines, -2), 0);
    EXPECT_EQ(record.itemCount(stores_marines), 2) << "removing crew items fires nobody";
    EXPECT_EQ(record.itemCount(445), 1);
    EXPECT_EQ(record.itemCount(454), 8);
}

TEST_F(StoresTest, TotalValueCountsEverythingOwnedAndSaturates)
{
    record.cargo[stores_crate] = 2;             // 200
    record.cargo[stores_device] = 1;            // a device is not counted among the stores
    record.transporterItems[stores_barrel] = 3; // 30
    record.shuttles[0].cargo[stores_shell] = 1; // 7
    record.shuttles[1].cargo[stores_shell] = 5;
    record.shuttles[1].state = CRAFT_DESTROYED;
    record.vehicles[2].cargo[stores_crate] = 1; // 100
    for (TEAM_CLASS& team : record.teams)
        team.init();
    record.teams[0].unit_kinds[0] = stores_barrel;
    record.teams[0].unit_counts[0] = 2;         // 20
    // 200 + 30 + 7 + 100 + 20 = 357. The device's 1000 and the destroyed shuttle's 5 x 7 = 35 are
    // left out.
    EXPECT_EQ(record.totalAssetValue(), 357);

    items_[stores_crate].price = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(record.totalAssetValue(), std::numeric_limits<int32_t>::max());
}

TEST_F(StoresTest, TheHiddenHoldKeepsTo500Units)
{
    // Unlike addItems, the result is the number moved, not the number left over: 500 / 4 = 125
    // crates.
    EXPECT_EQ(record.hiddenHoldAdd(stores_crate, 130), 125) << "as many as fit";
    EXPECT_EQ(record.hiddenHoldWeight(), 500);
    EXPECT_EQ(record.hiddenHoldAdd(stores_barrel, 1), 0) << "nothing fits any more";
    EXPECT_EQ(record.hiddenHoldAdd(stores_crate, -200), -125);
    EXPECT_EQ(record.hiddenHoldAdd(stores_barrel, 1), 1);
    EXPECT_EQ(record.hiddenHoldAdd(-1, 1), 0);

    asset_with_bays(1, 1);
    record.hiddenHoldAdd(stores_crate, 30);
    // Crates and the barrel compete for the single cargo bay. The crates go first and 25 x 4 = 100
    // fill it, so the barrel stays hidden too and turns up in the jettison buffer below.
    record.hiddenHoldToStores();
    EXPECT_EQ(record.itemCount(stores_crate), 25) << "100 units of room in the bay";
    EXPECT_EQ(record.hiddenHold[stores_crate], 5) << "what does not fit stays hidden";

    int16_t buffer[item_def_count] = {};
    record.jettisonBuffer = buffer;
    record.jettisonHiddenHold();
    EXPECT_EQ(buffer[stores_crate], 5);
    EXPECT_EQ(buffer[stores_barrel], 1);
    EXPECT_EQ(record.hiddenHoldWeight(), 0);
    // The buffer is a local array, so the record must not keep its address past this test.
    record.jettisonBuffer = nullptr;
}

TEST_F(StoresTest, DevicesAndNavigationPoints)
{
    record.setDeviceState(stores_device, 7);
    EXPECT_EQ(record.deviceStatus(stores_device), 0) << "an unknown state reads as off";
    record.setDeviceState(stores_device, 2);
    EXPECT_EQ(record.deviceStatus(stores_device), 2);
    EXPECT_EQ(record.deviceStatus(stores_crate), 0);

    record.toggleNavPoint("VEGA");
    EXPECT_STREQ(record.navPoint, "VEGA");
    record.toggleNavPoint("VEGA");
    EXPECT_STREQ(record.navPoint, "");
    record.toggleNavPoint("A NAME LONGER THAN ELEVEN");
    EXPECT_EQ(std::strlen(record.navPoint), sizeof record.navPoint - 1);
    record.clearNavPoint();
    EXPECT_STREQ(record.navPoint, "");

    kit.place<EMPTY_OFFICER_CLASS>(4, 4, ASSIGN_ON_STATION, -1);
    // Throws away earlier reports, so the take below sees just what toggleHsdNavPoint sent.
    kit.takeReports();
    record.toggleHsdNavPoint("SOL");
    EXPECT_STREQ(record.hsdNavPoint, "SOL");
    EXPECT_EQ(kit.takeReports(), "180");
    record.setCurrentLocation("TERRA");
    EXPECT_STREQ(record.currentLocation, "TERRA");
}

}  // namespace
