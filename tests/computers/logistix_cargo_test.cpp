// The cargo and loadout pages' changes: the hidden cargo pod, a fighter's weapon mounts, the
// weapons a loadout offers and how the item list pages.
#include "computers/logistix_cargo_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "computers/item_categories.h"
#include "core/item_defs.h"
#include "core/loadouts.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// These constants are indexes into the item table, the cargo and the hidden hold alike. An item's
// size is its component_display.
constexpr int pod_small_crate = 20;  // size 1
constexpr int pod_big_crate = 21;    // size 2
constexpr int pod_laser = 300;
constexpr int pod_missile = 310;
constexpr int pod_orb = 442;

class CargoPageTest : public ::testing::Test {
protected:
    CargoPageTest()
    {
        // Every item gets size 1 first and the big crate is then raised to 2, so the room taken in
        // the pod can be counted by hand.
        for (ItemDef& item : items_)
            item.component_display = 1;
        items_[pod_big_crate].component_display = 2;
        item_defs = items_.data();
        test_support::command_first_asset_class(
            record(), "CLASS\n{\n    ASSET { carrier, alliance, ARK, ARK.3D, 0 }\n    CARGOBAY { 1, 1000 }\n}\n");
        record().recomputeBays();
    }
    ~CargoPageTest() override
    {
        // item_defs points into items_, which is freed after this body, so the pointer is dropped
        // first. The loadout settings are globals too and would carry over into the next test.
        item_defs = nullptr;
        loadout_mode = 0;
        loadouts.clear();
        asset_manager.parse("");
    }

    GAMER_CLASS& record() { return *kit_.record; }

    test_support::CrewRecordKit kit_;
    std::vector<ItemDef> items_ = std::vector<ItemDef>(item_def_count);
};

TEST_F(CargoPageTest, ThePodTakesWhatFitsItsFiveHundredUnitsAndGivesBackWhatTheCargoTakes)
{
    // The pod holds 500 units of size, so 499 small crates leave room for one.
    record().hiddenHold[pod_small_crate] = 499;
    record().addItems(pod_big_crate, 3);
    record().addItems(pod_small_crate, 4);
    selected_amount = 0;
    EXPECT_EQ(cargo_pod_move(pod_big_crate, 1), 0) << "a unit of size 2 with one unit of room left";
    EXPECT_EQ(record().itemCount(pod_big_crate), 3);
    // The return value is the number moved, with its sign. Four are asked for and one fits, so 1
    // comes back and the cargo drops from 4 to 3; the move of -1 below undoes it.
    EXPECT_EQ(cargo_pod_move(pod_small_crate, 4), 1) << "the whole cargo count is cut to the room";
    EXPECT_EQ(record().itemCount(pod_small_crate), 3);
    EXPECT_EQ(cargo_pod_move(pod_small_crate, -1), -1);
    EXPECT_EQ(record().itemCount(pod_small_crate), 4);
    // selected_amount follows the moves that took place, not those asked for: 0 + 1 - 1 = 0.
    EXPECT_EQ(selected_amount, 0) << "the amount shown follows what moved";
    EXPECT_EQ(cargo_pod_move(pod_missile, 1), 0) << "nothing of it in the cargo";
    EXPECT_EQ(cargo_pod_free(), 1);
}

TEST_F(CargoPageTest, JettisonsGatherInOnePodAndReturnKeepsWhatTheCargoRefuses)
{
    std::array<int16_t, item_def_count> buffer{};
    // Nine big crates stand for the contents of a pod dropped earlier. The first jettison must
    // clear them, while the second must add to the buffer, 5 + 2 = 7 small crates.
    buffer[pod_big_crate] = 9;
    record().jettisonBuffer = buffer.data();
    record().addItems(pod_small_crate, 5);
    cargo_pod_move(pod_small_crate, 5);
    jettison_cargo_pod();
    EXPECT_EQ(buffer[pod_small_crate], 5);
    EXPECT_EQ(buffer[pod_big_crate], 0) << "the goods of a pod already dropped are gone";
    EXPECT_EQ(cargo_pod_free(), cargo_pod_capacity);
    record().addItems(pod_small_crate, 2);
    cargo_pod_move(pod_small_crate, 2);
    record().addItems(pod_big_crate, 1);
    cargo_pod_move(pod_big_crate, 1);
    jettison_cargo_pod();
    EXPECT_EQ(buffer[pod_small_crate], 7) << "a second jettison goes out in the same pod";
    EXPECT_EQ(buffer[pod_big_crate], 1);
    EXPECT_EQ(cargo_pod_free(), cargo_pod_capacity);
    // The buffer is a local array, so the record must let go of it before the test ends. With
    // jettisoned back at 0 as well, the next jettison starts afresh and has to find a buffer of
    // its own.
    record().jettisonBuffer = nullptr;
    record().jettisoned = 0;

    record().addItems(pod_small_crate, 3);
    cargo_pod_move(pod_small_crate, 3);
    jettison_cargo_pod();
    // The lines below read through this pointer, so a null one has to stop the test here.
    ASSERT_NE(record().jettisonBuffer, nullptr) << "a record without a buffer is given the program's";
    EXPECT_EQ(record().jettisonBuffer[pod_small_crate], 3);
    EXPECT_EQ(record().jettisoned, 1);
    record().jettisonBuffer = nullptr;

    record().addItems(pod_laser, 2);
    cargo_pod_move(pod_laser, 2);
    return_cargo_pod();
    EXPECT_EQ(record().itemCount(pod_laser), 2);
    EXPECT_EQ(record().hiddenHold[pod_laser], 0);
}

TEST_F(CargoPageTest, AFightersMountsFillAndEmptyOneAtATimeWithinTen)
{
    // craftType 1 with craftIndex 2 makes fighter 2 the craft being loaded, so loadout_change
    // works on the mounts checked here.
    record().craftType = 1;
    record().craftIndex = 2;
    int16_t* const mounts = record().fighters[2].loadout;
    // 9999 marks an empty mount. With a laser in mount 3 alone, mount 0 is the first empty one.
    std::fill(mounts, mounts + 10, int16_t{9999});
    mounts[3] = pod_laser;
    struct Case {
        const char* what;
        int item;
        int delta;
        bool changed;
        int mount;  // the mount that changed
        int16_t holds;
    };
    // The cases run in order on the same mounts. The second takes the only laser out of mount 3,
    // which is why the third finds none to remove and reports no change.
    const Case cases[] = {
        {"more fills the first empty mount", pod_missile, 1, true, 0, pod_missile},
        {"less empties the first mount holding it", pod_laser, -1, true, 3, 9999},
        {"less with none mounted", pod_laser, -1, false, 3, 9999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadout_change(c.item, c.delta), c.changed) << c.what;
        EXPECT_EQ(mounts[c.mount], c.holds) << c.what;
    }
    std::fill(mounts, mounts + 10, int16_t{pod_missile});
    EXPECT_FALSE(loadout_change(pod_laser, 1)) << "every mount full";
    // The mounts are still full of missiles, so the refusal comes from being aboard the capital
    // ship and not from a lack of missiles.
    record().craftType = 0;
    EXPECT_FALSE(loadout_change(pod_missile, -1)) << "aboard the capital ship there are no mounts";
    EXPECT_EQ(mounts[0], pod_missile);
}

TEST_F(CargoPageTest, TheLoadoutListsTheClassLoadoutOrTheStandardLoadoutsSortedOnce)
{
    loadout_mode = 1;
    test_support::command_first_asset_class(record(),
        "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n"
        "    LOADOUT { 310, 300, 310, 9999, 300, 300, 300, 300, 300, 300 }\n}\n");
    build_loadout_items();
    // The class names 310 twice, 300 seven times and 9999 once. The list keeps one of each weapon
    // in rising order and drops the empty mount, giving 300, 310.
    EXPECT_EQ(loadout_items, (std::vector<int>{pod_laser, pod_missile}));
    EXPECT_EQ(loadout_item(1), pod_missile);

    // This class has no LOADOUT line, so the weapons must come from the global loadouts instead.
    test_support::command_first_asset_class(record(), "CLASS\n{\n    ASSET { close air, alliance, HAWK, HAWK.3D, 0 }\n}\n");
    Loadout first;
    std::fill(std::begin(first.values), std::end(first.values), loadout_no_item);
    first.values[0] = pod_missile;
    // The copy carries the missile of the first loadout, so the same weapon is met in two loadouts
    // and must still be listed once.
    Loadout second = first;
    second.values[1] = pod_laser;
    loadouts = {first, second};
    build_loadout_items();
    EXPECT_EQ(loadout_items, (std::vector<int>{pod_laser, pod_missile})) << "empty mounts name no weapon";

    // loadouts still holds both entries, so an empty list shows that a carrier is offered none of
    // them, and that the previous list was cleared.
    test_support::command_first_asset_class(record(), "CLASS\n{\n    ASSET { carrier, alliance, ARK, ARK.3D, 0 }\n}\n");
    build_loadout_items();
    EXPECT_TRUE(loadout_items.empty());
}

TEST_F(CargoPageTest, AThirtyRowListScrollsByTwentyOneAndKeepsItsPlaceWhenDrawnAgain)
{
    loadout_mode = 1;
    loadout_items.assign(30, pod_laser);
    const ItemListRange range = item_list_range();
    EXPECT_EQ(range.start, 0);
    // The end is the index of the last row and not one past it: 30 items give 29.
    EXPECT_EQ(range.end, 29);
    struct Case {
        int first;
        int delta;
        int next;
    };
    // A step is 21 rows. From 0 the list moves to 21; from 21 the next stop would be 42, past 29,
    // so it stays. Going back, 21 returns to 0, and 0 stays because -21 lies before the start.
    const Case cases[] = {{0, item_list_rows, 21}, {21, item_list_rows, 21}, {21, -item_list_rows, 0}, {0, -item_list_rows, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(item_list_scrolled(c.first, c.delta, range), c.next) << c.first << " by " << c.delta;
    EXPECT_EQ(item_list_clamped(21, range), 21) << "a redraw keeps the second page";
    // Ten items end at index 9, so a first row of 21 is out of range and falls back to 0.
    loadout_items.resize(10);
    EXPECT_EQ(item_list_clamped(21, item_list_range()), 0) << "a list that got shorter starts again";
}

TEST_F(CargoPageTest, TheDevicesCategoryListsOnlyTheDevicesHeld)
{
    item_category = devices_category;
    record().cargo[pod_orb] = 1;
    EXPECT_TRUE(item_row_listed(pod_orb));
    // None of the item before the orb is held, so it is left out, whereas the laser below is
    // listed with none in the cargo.
    EXPECT_FALSE(item_row_listed(pod_orb - 1));
    item_category = weapons_category;
    EXPECT_TRUE(item_row_listed(pod_laser)) << "other categories list every item";
    // The fixture's destructor does not reset item_category, so the test does it itself.
    item_category = 0;
}

}  // namespace
