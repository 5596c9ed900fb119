/*
 * Builds small region tables and opens the hyperspace menus over them, checking which entries
 * appear and what a choice does. The menus form a chain: a quadrant choice opens the systems as a
 * child, a system choice opens the locales below that, and a locale choice sets the order's
 * destination. Choice 0 on the quadrant menu opens it, while higher numbers pick entries counted
 * from 1. The menus read the global region table and string pool, so the fixture swaps in its own
 * and restores the old ones afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/region_table.h"
#include "core/string_pool.h"
#include "menus/hyperspace_menus.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "world/command_state.h"

namespace {

// One row of a test table. Rows that leave out the kind get 0 and count as space regions.
struct hsd_test_region {
    const char* name;
    const char* system;
    const char* quadrant;
    uint8_t surface_kind = 0;
};

// A region table of pooled names, as the loader builds it.
class HyperspaceMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_regions_ = regions;
        saved_count_ = region_count;
        saved_pool_ = string_pool;
        // Starting from an empty pool keeps the test's names apart from the saved pool, so
        // TearDown can free them all at once.
        string_pool = nullptr;
    }
    void TearDown() override
    {
        // The menus close first, while the table and names they were built from still exist. The
        // test's pool is freed before the saved pointer is put back, and the order's destination
        // is cleared because it may point into table_.
        menu_close_all();
        pause_count = 0;
        regions = saved_regions_;
        region_count = saved_count_;
        string_pool_free(string_pool);
        string_pool = saved_pool_;
        pending_order = 0;
        order_destination = nullptr;
    }

    void table(const std::vector<hsd_test_region>& rows)
    {
        table_.assign(rows.size(), region{});
        for (size_t i = 0; i < rows.size(); ++i) {
            table_[i].index = static_cast<int16_t>(i);
            table_[i].name = intern_string(nullptr, rows[i].name);
            table_[i].prefix_name = intern_string(nullptr, rows[i].system);
            table_[i].quadrant_name = intern_string(nullptr, rows[i].quadrant);
            table_[i].surface_kind = rows[i].surface_kind;
        }
        // The global only borrows the vector's storage, so a later call to table() makes earlier
        // region pointers stale.
        regions = table_.data();
        region_count = static_cast<uint16_t>(table_.size());
    }

    // Collects the text of the menu's text items in order and skips items of other kinds.
    static std::vector<std::string> entries(const Menu* menu)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < menu->count; ++i) {
            const MenuItem& item = menu->items[static_cast<size_t>(i)];
            if (item.kind == menu_item_text)
                texts.push_back(item.text);
        }
        return texts;
    }

    std::vector<region> table_;
    region* saved_regions_ = nullptr;
    uint16_t saved_count_ = 0;
    pool_node* saved_pool_ = nullptr;
};

TEST_F(HyperspaceMenus, TheQuadrantMenuListsEachOpenQuadrantOnce)
{
    table({{"A1", "Sys", "ELURIA"},
           {"A2", "Sys", "eLuRiA"},
           {"B1", "Sys", "Taros"},
           {"B2", "Sys", "Taros"},
           {"B3", "Sys", "taros"},
           {"C1", "Sys", "Tar"},
           {"D1", "Sys", "MENU_HSD_QUADRANT"},
           {"S1", "Sys", "Surfaced", 7},
           {"E1", "Sys", "Unknown"}});
    // Nine rows leave three entries. Eluria is dropped in either spelling, as are the surface
    // region and Unknown, and the three Taros rows merge because case is ignored.
    const Menu* const menu = menu_hsd_quadrant(nullptr, 0);
    // "Tar" lies inside "Taros", and the last one inside the title: each is a quadrant of its own.
    EXPECT_EQ(entries(menu), (std::vector<std::string>{"TAROS", "TAR", "MENU_HSD_QUADRANT"}));
    // The array follows the order of the entries: index 1 is the second entry, Tar, which comes
    // from row 5.
    EXPECT_EQ(hsd_quadrants[1], table_[5].quadrant_name);
}

TEST_F(HyperspaceMenus, EachMenuShowsOnlyItsFirstEntries)
{
    std::vector<hsd_test_region> rows;
    std::vector<std::string> names;
    // All names are made before any c_str() is taken, since a growing vector moves its strings and
    // would leave the row pointers dangling.
    for (int i = 0; i < 30; ++i)
        names.push_back("N" + std::to_string(i));
    // Each block of 30 rows overfills one menu: 30 different quadrants against 8 shown, then 30
    // systems in quadrant N0 against 20, then 30 regions in system N0 against 24. Choosing entry 1
    // at each level follows N0 down.
    for (int i = 0; i < 30; ++i)
        rows.push_back({names[static_cast<size_t>(i)].c_str(), names[static_cast<size_t>(i)].c_str(), names[static_cast<size_t>(i)].c_str()});
    for (int i = 0; i < 30; ++i)
        rows.push_back({names[static_cast<size_t>(i)].c_str(), names[static_cast<size_t>(i)].c_str(), "N0"});
    for (int i = 0; i < 30; ++i)
        rows.push_back({names[static_cast<size_t>(i)].c_str(), "N0", "N0"});
    table(rows);
    Menu* const quadrants = menu_hsd_quadrant(nullptr, 0);
    EXPECT_EQ(entries(quadrants).size(), 8u);
    menu_hsd_quadrant(quadrants, 1);
    ASSERT_NE(quadrants->child, nullptr);
    EXPECT_EQ(entries(quadrants->child).size(), 20u);
    menu_hsd_system(quadrants->child, 1);
    ASSERT_NE(quadrants->child->child, nullptr);
    EXPECT_EQ(entries(quadrants->child->child).size(), 24u);
}

TEST_F(HyperspaceMenus, TheLocaleMenuListsTheSystemsSpaceRegionsAndItsChoiceRunsTheOrder)
{
    table({{"Sol", "Sol", "Alpha"},
           {"Terra", "Sol", "Alpha", 7},
           {"VegaZ", "Vega", "Alpha"},
           {"Vega Gate", "Vega", "Alpha"},
           {"Deneb", "Deneb", "Beta"}});
    Menu* const quadrants = menu_hsd_quadrant(nullptr, 0);
    menu_hsd_quadrant(quadrants, 1);
    Menu* const systems = quadrants->child;
    ASSERT_NE(systems, nullptr);
    EXPECT_EQ(entries(systems), (std::vector<std::string>{"SOL", "VEGA"}));
    // Entry 2 is Vega. Terra is left out of the lists as a surface, and Deneb because it lies in
    // another quadrant.
    menu_hsd_system(systems, 2);
    Menu* const locales = systems->child;
    ASSERT_NE(locales, nullptr);
    // The final Z of VegaZ is not shown, while the other name appears whole in capitals.
    EXPECT_EQ(entries(locales), (std::vector<std::string>{"VEGA", "VEGA GATE"}));
    // Choice 0 picks nothing and hands the same menu back. Choice 1 with a jump pending returns
    // null, closes the whole chain and sets the destination to row 2, the first region listed for
    // Vega.
    EXPECT_EQ(menu_hsd_locale(locales, 0), locales);
    pending_order = pending_hyper_jump;
    EXPECT_EQ(menu_hsd_locale(locales, 1), nullptr);
    EXPECT_EQ(order_destination, &table_[2]);
    EXPECT_EQ(open_menus, nullptr);
}

}  // namespace
