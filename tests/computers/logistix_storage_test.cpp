// The player's own storage as the cargo and loadout pages count it, by the craft he is in: what
// it holds of an item and how much room each bay has left.
#include "computers/logistix_storage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "computers/page_frame.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// Puts the same item into the ship's cargo, a fighter's mounts, a shuttle with its team and a
// vehicle, so that the count shows which of these stores was read. Tests call board() first, which
// writes the craft into the record and then lets update_craft_class take it over, and only then
// ask storage_count or bay_free. The asset classes and the selected craft are shared state, which
// the destructor resets.
constexpr int laser = 300;
constexpr int marine = 450;
constexpr int crate = 20;

class StorageTest : public ::testing::Test {
protected:
    StorageTest()
    {
        test_support::command_first_asset_class(
            *kit_.record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                          "    CRAFTS { gv, alliance, ROVER.3D, 0, 1 }\n    CRAFTS { gv, alliance, ROVER.3D, 0, 1 }\n}\n"
                          "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n    CARGOBAY { 1, 500 }\n}\n");
        GAMER_CLASS& record = *kit_.record;
        // The value 9999 marks an empty mount, so the mounts are filled with it before two of them
        // get a laser.
        std::fill(std::begin(record.fighters[1].loadout), std::end(record.fighters[1].loadout), int16_t{9999});
        record.fighters[1].loadout[0] = laser;
        record.fighters[1].loadout[4] = laser;
        record.shuttles[2].cargo[laser] = 3;
        record.shuttles[2].team = 5;
        record.teams[5].state = 1;
        record.teams[5].unit_kinds[0] = laser;
        record.teams[5].unit_counts[0] = 2;
        // The marines are there to be ignored: the shuttle's lasers are 3 in cargo and 2 with the
        // team, which makes 5 and not 9.
        record.teams[5].unit_kinds[1] = marine;
        record.teams[5].unit_counts[1] = 4;
        std::fill(std::begin(record.vehicles[1].loadout), std::end(record.vehicles[1].loadout), int16_t{9999});
        record.vehicles[1].cargo[laser] = 1;
        // This is the last of the ten mounts, so a count that stops one short would give 1 instead
        // of 2.
        record.vehicles[1].loadout[9] = laser;
        record.cargo[laser] = 7;
    }
    ~StorageTest() override
    {
        asset_manager.parse("");
        selected_craft_kind = 0;
        selected_craft_index = -1;
    }

    void board(int craft_type, int index)
    {
        kit_.record->craftType = craft_type;
        kit_.record->craftIndex = static_cast<int16_t>(index);
        // Has to come after both fields are set, because it works from the craft the record names.
        update_craft_class();
    }

    test_support::CrewRecordKit kit_;
};

TEST_F(StorageTest, EachCraftCountsWhatItCarries)
{
    struct Case {
        const char* what;
        int craft_type;
        int index;
        int lasers;
    };
    const Case cases[] = {
        {"the ship's cargo", 0, 0, 7},
        {"a fighter's two mounts", 1, 1, 2},
        {"a shuttle's cargo and its team's units", 2, 2, 5},
        {"a vehicle's cargo and mount", 3, 1, 2},
        {"no craft of one's own", 4, 0, 0},
    };
    for (const Case& c : cases) {
        board(c.craft_type, c.index);
        EXPECT_EQ(storage_count(laser), c.lasers) << c.what;
    }
    kit_.record->teams[5].state = 10;
    board(2, 2);
    EXPECT_EQ(storage_count(laser), 3) << "a deployed team's units are not aboard";
}

TEST_F(StorageTest, EachBayHasItsRoomLeft)
{
    board(1, 1);
    EXPECT_EQ(bay_free(0), 8) << "eight of a fighter's ten mounts are empty";
    board(3, 1);
    // A vehicle's mounts are its bay 1, where a fighter's are bay 0; one of the ten is taken.
    EXPECT_EQ(bay_free(1), 9);
    board(2, 2);
    EXPECT_EQ(bay_free(2), 0);
    kit_.record->teams[5].state = 3;
    EXPECT_EQ(bay_free(1), 0) << "a lost team leaves no room to count";
    board(4, 0);
    EXPECT_EQ(bay_free(0), 0);
}

}  // namespace
