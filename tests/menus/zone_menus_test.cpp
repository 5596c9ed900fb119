/*
 * Drives the menus that narrow a planet down from owner to zone to scene, and the portal menus
 * that move the player. The fixture links a small planet by hand from sites, zones and scene
 * placements and publishes it through pte_planet, which the menus read. Each choice goes through
 * globals such as selected_race, selected_zone and selected_scene, and pending_order decides
 * whether the owner menu continues into the map's chain or the portal's. A handler that returns
 * its own menu keeps it open, one that returns null has closed it, and another pointer is the next
 * menu. Entry numbers passed to handlers count from 1.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/race_names.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "menus/diagnostic_menus.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/portal_menu.h"
#include "menus/zone_menus.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "world/command_state.h"
#include "world/tacops_state.h"

namespace {

// Each line is a key followed by its text. In the portal texts a bar separates the title from the
// entries, and the @ after an entry does not appear in what the menu shows.
constexpr char zone_test_texts[] =
    "MENU_SELECT_REGION Owners\n"
    "MENU_SELECT_MZONE Zones\n"
    "MENU_SELECT_SCENE Scenes\n"
    "FP_DJP_MZONE Zone|Stay\n"
    "FP_DJP_SCENE Scene|Stay\n"
    "FP_DJP_AVAILABLE_PORTALS Portals|Stay\n"
    "FP_DJP_PORTAL_ID Gate\n"
    "FP_DJP_DESTINATION Jump portal|Stay|Local portal@|Region@\n"
    "FP_DJP_LOCAL_PORTALS Local portals|Stay\n";

// Half the map width of a planet of 4 blocks.
constexpr double zone_test_half = 4 * 800.0 * 256.0 / 2;

// Collects text entries and skips other kinds of item such as the title, so the first string is
// the one a handler knows as choice 1.
std::vector<std::string> zone_entries_of(const Menu* menu)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu->count; ++i) {
        const MenuItem& item = menu->items[static_cast<size_t>(i)];
        if (item.kind == menu_item_text)
            texts.push_back(item.text);
    }
    return texts;
}

// Returns an empty string for a menu that has no title item.
std::string zone_title_of(const Menu* menu)
{
    for (int32_t i = 0; i < menu->count; ++i) {
        if (menu->items[static_cast<size_t>(i)].kind == menu_item_title)
            return menu->items[static_cast<size_t>(i)].text;
    }
    return {};
}

void zone_copy(char* field, size_t size, const char* text)
{
    // Copies at most size - 1 bytes and leaves the last byte alone. The fixture's records start
    // zeroed, so the field still ends in a null when the text fills it.
    std::strncpy(field, text, size - 1);
}

// A planet of four sites (three of one owner), three zones and, in the first zone, three scene
// placements with owners of every shape.
class ZoneMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts_.write("LANGUAGE.LNG", zone_test_texts);
        // The menus take their titles and entries from this table, so a failed load ends the setup
        // here.
        ASSERT_EQ(text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        planet.map_blocks = 4;
        // Races and castes by their shown names: 1 TER, 3 VES; castes 0 MIL, 3 SCI.
        const int owners[4][2] = {{1, 0}, {3, 3}, {1, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            // Sites 0, 2 and 3 belong to TER/MIL and site 1 to VES/SCI. Four sites therefore give
            // two distinct owners.
            zone_copy(sites[i].race, sizeof sites[i].race, race_name(owners[i][0]));
            zone_copy(sites[i].caste, sizeof sites[i].caste, caste_name(owners[i][1]));
            sites[i].next = i < 3 ? &sites[i + 1] : nullptr;
        }
        // Lower-cases the race of the last site, so the owner menu can list TER/MIL once only if
        // it compares names without regard to case.
        for (char* c = sites[3].race; *c != '\0'; ++c)
            *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        planet.sites = &sites[0];
        const char* const names[3] = {"harbor", "north ridge", "Delta"};
        // Links harbor and Delta to TER/MIL sites and north ridge to the VES/SCI one. Choosing
        // TER/MIL must therefore leave exactly harbor and Delta.
        pte_site* const zone_sites[3] = {&sites[2], &sites[1], &sites[0]};
        for (int i = 0; i < 3; ++i) {
            zone_copy(zones[i].name, sizeof zones[i].name, names[i]);
            zones[i].site = zone_sites[i];
            zones[i].next = i < 2 ? &zones[i + 1] : nullptr;
        }
        planet.zones = &zones[0];
        const char* const scene_names[3] = {"Town", "Outpost", "Base"};
        // Covers an owner with race and caste, one with a race alone and one with neither, the
        // three forms the scene menu has to print.
        const char* const scene_owners[3][2] = {{race_name(1), caste_name(0)}, {race_name(3), ""}, {"", ""}};
        for (int i = 0; i < 3; ++i) {
            zone_copy(scenes[i].name, sizeof scenes[i].name, scene_names[i]);
            placements[i].id = i;
            placements[i].scene = &scenes[i];
            zone_copy(placements[i].race, sizeof placements[i].race, scene_owners[i][0]);
            zone_copy(placements[i].caste, sizeof placements[i].caste, scene_owners[i][1]);
            placements[i].next = i < 2 ? &placements[i + 1] : nullptr;
        }
        zones[0].placements = &placements[0];
        pte_planet = &planet;
        player.slot = -1;
        // The player is the fixture's own object, not an entry of craft_slots, so tests can move
        // it by writing player.pos.
        player_craft = &player;
        screen_width = 640;
        screen_height = 480;
        pending_order = 0;
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        // The planet and the player are members of this fixture and die with it, so the globals
        // that point at them are cleared before the next test builds its own.
        pte_planet = nullptr;
        player.free_parts(false);
        player_craft = nullptr;
        pending_order = 0;
        // One test points this at a region owned by a kit local to its body, which is already gone
        // by now.
        debug_region = nullptr;
        text_table_free();
    }

    test_support::TempDir texts_;
    pte_planet_record planet{};
    pte_site sites[4]{};
    pte_mzone zones[3]{};
    pte_scene_def scenes[3]{};
    pte_scene_placement placements[3]{};
    dynamic player;
};

TEST_F(ZoneMenus, OwnerPairsAreOfferedOnceInAnyCaseAndNotWithoutAPlanet)
{
    Menu* menu = menu_select_region(nullptr, 0);
    EXPECT_EQ(zone_entries_of(menu), (std::vector<std::string>{"TER/MIL", "VES/SCI"}));
    menu_close_all();
    // Without a planet the menu is still built with its title but no entries, and choosing the
    // absent first entry just returns the menu.
    pte_planet = nullptr;
    menu = menu_select_region(nullptr, 0);
    EXPECT_EQ(zone_title_of(menu), "OWNERS");
    EXPECT_TRUE(zone_entries_of(menu).empty());
    EXPECT_EQ(menu->handler(menu, 1), menu);
}

TEST_F(ZoneMenus, TheChosenOwnerLeadsToTheZonesOfTheChainThePendingOrderBelongsTo)
{
    struct chain_case {
        int32_t order;
        const char* title;
        std::vector<std::string> zones;
    };
    // The map's chain shows zone names in capitals, sorted and without a Stay entry. The portal's
    // chain keeps their spelling and the planet's order after Stay. A strike order belongs to
    // neither chain.
    const std::vector<chain_case> cases = {
        {pending_centre_map, "ZONES", {"DELTA", "HARBOR"}},
        {pending_portal_destination, "Zone", {"Stay", "harbor", "Delta"}},
        {pending_strike, "", {}},
    };
    for (const chain_case& c : cases) {
        SCOPED_TRACE(c.title);
        pending_order = c.order;
        Menu* const owners = menu_select_region(nullptr, 0);
        // Choice 1 is TER/MIL, the owner of the first site, which gives race 1 and caste 0.
        Menu* const next = owners->handler(owners, 1);
        EXPECT_EQ(selected_race, 1);
        EXPECT_EQ(selected_caste, 0);
        if (c.zones.empty()) {
            // With no chain to continue, the owner menu hands itself back, although the selection
            // above has been stored.
            EXPECT_EQ(next, owners);
        } else {
            ASSERT_NE(next, owners);
            EXPECT_EQ(zone_title_of(next), c.title);
            EXPECT_EQ(zone_entries_of(next), c.zones);
        }
        menu_close_all();
    }
}

TEST_F(ZoneMenus, ScenesShowTheirOwnerAsASecondColumn)
{
    selected_zone = &zones[0];
    Menu* const menu = menu_select_scene(nullptr, 0);
    std::vector<std::vector<std::string>> columns;
    for (int32_t i = 0; i < menu->count; ++i) {
        const MenuItem& item = menu->items[static_cast<size_t>(i)];
        if (item.kind == menu_item_text)
            columns.push_back(item.columns);
    }
    // The placements are linked as Town, Outpost, Base, so this order shows that the menu sorts by
    // name. An unowned scene keeps an empty second column.
    const std::vector<std::vector<std::string>> expected = {
        {"BASE", ""}, {"OUTPOST", "[VES]"}, {"TOWN", "[TER/MIL]"}};
    EXPECT_EQ(columns, expected);
    EXPECT_EQ(scene_menu_count, 3);
}

TEST_F(ZoneMenus, AChosenSceneListsTheObjectsAroundTheMiddleOfItsBox)
{
    test_support::ObjectKit kit;
    kit.regions({"Vega"});
    region& shown = *kit.region_named("Vega");
    // The menu is expected to take its region from here, as menu_region is compared with it below.
    debug_region = &shown;
    placements[1].u = 100000.0;
    placements[1].v = 200000.0;
    // The box runs from -1000 to 3000 on both axes, so its middle lies 1000 away from the
    // placement. That makes the centre u = 101000 and v = 201000, which differs from the
    // placement's own point.
    scenes[1].extent_min_u = -1000.0;
    scenes[1].extent_max_u = 3000.0;
    scenes[1].extent_min_v = -1000.0;
    scenes[1].extent_max_v = 3000.0;
    selected_zone = &zones[0];
    Menu* const menu = menu_select_scene(nullptr, 0);
    // Sorted by name the outpost is the second entry; the handler gets its number, 2.
    menu->handler(menu, 2);
    EXPECT_EQ(selected_scene, &placements[1]);
    // The radius is half the diagonal of the 4000 by 4000 box, about 2828.
    EXPECT_DOUBLE_EQ(near_radius, std::hypot(4000.0, 4000.0) / 2);
    // The map's axes are swapped and measured from the middle of the planet: x comes from v with
    // its sign turned, y from u. With half a map of 409600, x is 409600 - 201000 = 208600 and y is
    // 101000 - 409600 = -308600.
    EXPECT_DOUBLE_EQ(near_point.x, zone_test_half - 201000.0);
    EXPECT_DOUBLE_EQ(near_point.y, 101000.0 - zone_test_half);
    EXPECT_EQ(target_class_filter, 14);
    EXPECT_EQ(menu_region, &shown);
    EXPECT_NE(menu->child, nullptr);
}

TEST_F(ZoneMenus, TheMapChainsZoneMenuClosesWhenNoZoneHasTheChoice)
{
    selected_race = 1;
    selected_caste = 0;
    Menu* const menu = menu_select_mzone(nullptr, 0);
    EXPECT_EQ(zone_menu_count, 3);
    // TER/MIL owns two zones, so entry 3 matches none, although zone_menu_count is 3. This menu
    // closes on such a choice, whereas the owner menu stays open.
    EXPECT_EQ(menu->handler(menu, 3), nullptr);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(ZoneMenus, APortalListLeavesOutThePortalThePlayerStandsAt)
{
    struct standing_case {
        const char* name;
        vec3d player;
        std::vector<std::string> entries;
        int32_t third_entry_portal;
    };
    portal_positions[0] = {0.0, 0.0, 0.0};
    portal_positions[1] = {1000000.0, 0.0, 0.0};
    portal_positions[2] = {0.0, 1000000.0, 0.0};
    // The player is 150000 from the second portal in the first case and 250000 in the second, so
    // the reach of a portal lies between the two.
    const std::vector<standing_case> cases = {
        {"at the second", {1000000.0, 150000.0, 0.0}, {"Stay", "Gate 1", "Gate 3"}, 3},
        {"too far from any", {1000000.0, 250000.0, 0.0}, {"Stay", "Gate 1", "Gate 2", "Gate 3"}, 2},
    };
    for (const standing_case& c : cases) {
        SCOPED_TRACE(c.name);
        player.pos = c.player;
        const int standing = portal_player_stands_at(portal_positions, 3);
        // The portal stood at is passed as an index from 0, while the entries show numbers from 1.
        // The gap is kept, so Gate 3 is still called Gate 3 when Gate 2 is left out.
        Menu* const menu = portal_list_build(
            {menu_portal_list, nullptr, "Portals|Stay", "Gate", portal_positions, 3, standing, portal_menu_entries});
        EXPECT_EQ(zone_entries_of(menu), c.entries);
        // This array maps an entry to its portal number. Entry 3, at index 2, means portal 3 when
        // the second portal is skipped and portal 2 when none is.
        EXPECT_EQ(portal_menu_entries[2], c.third_entry_portal);
        menu_redraw = 0;
        EXPECT_EQ(menu->handler(menu, 3), nullptr);
        EXPECT_EQ(open_menus, nullptr);
        EXPECT_EQ(menu_redraw, 1);
        vec3d offset;
        // The choice moves the player next to the portal rather than exactly onto it, so the check
        // allows a small distance. The portal number is reduced by one to index the positions.
        EXPECT_LE(vec3d_length(vec3d_sub(offset, player.pos, portal_positions[c.third_entry_portal - 1])), 3.01f);
    }
}

TEST_F(ZoneMenus, EqualDistancesLeaveOutTheFirstPortal)
{
    portal_positions[0] = {100000.0, 0.0, 0.0};
    portal_positions[1] = {-100000.0, 0.0, 0.0};
    // Both portals are 100000 away, and the tie goes to the lower index. From the second point
    // both are about 223607 away, which is out of reach and gives -1.
    EXPECT_EQ(portal_standing_at(portal_positions, 2, vec3d{0.0, 0.0, 0.0}), 0);
    EXPECT_EQ(portal_standing_at(portal_positions, 2, vec3d{0.0, 200000.0, 0.0}), -1);
}

TEST_F(ZoneMenus, TheDestinationMenuIsTheOnlyMenuAndStaysOpenWhenNoOtherPortalIsNear)
{
    menu_anchor_x = menu_anchor_y = 10;
    // An unrelated menu is open first, so the checks show that portal_menu_open replaces it
    // instead of adding a child to it.
    menu_create(menu_style_standard);
    portal_menu_open();
    Menu* const menu = open_menus;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->child, nullptr);
    EXPECT_EQ(pending_order, pending_portal_destination);
    EXPECT_EQ(zone_entries_of(menu), (std::vector<std::string>{"Stay", "Local portal", "Region"}));
    // The menu is centred on the 640 pixel screen and ignores the anchor of 10 set above.
    EXPECT_EQ((menu->x1 + menu->x2) / 2, 320);
    // Local portal finds nothing to list here, so the menu stays open without a child. Region then
    // opens the owner menu as its child.
    EXPECT_EQ(menu->handler(menu, 2), menu);
    EXPECT_EQ(menu->child, nullptr);
    Menu* const owners = menu->handler(menu, 3);
    EXPECT_EQ(menu->child, owners);
    EXPECT_EQ(zone_title_of(owners), "OWNERS");
    menu_redraw = 0;
    // Stay closes the destination menu together with the owner menu still attached to it.
    EXPECT_EQ(menu->handler(menu, 1), nullptr);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(menu_redraw, 1);
}

TEST_F(ZoneMenus, TheLocalListNeedsASecondPortalAndLeavesOutTheOneThePlayerStandsAt)
{
    local_portal_positions[0] = {0.0, 0.0, 0.0};
    local_portal_positions[1] = {1000000.0, 0.0, 0.0};
    local_portal_positions[2] = {0.0, 1000000.0, 0.0};
    player.pos = {1000000.0, 10000.0, 0.0};
    // With a single local portal there is nowhere else to go, so null is returned and no menu is
    // created.
    local_portal_count = 1;
    EXPECT_EQ(local_portals_open(), nullptr);
    EXPECT_EQ(open_menus, nullptr);

    local_portal_count = 3;
    Menu* const menu = local_portals_open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(zone_entries_of(menu), (std::vector<std::string>{"Stay", "Portal 1", "Portal 3"}));
    // Entry 3 is Portal 3 because Stay is entry 1 and the second portal, 10000 away from the
    // player, is left out.
    EXPECT_EQ(menu->handler(menu, 3), nullptr);
    vec3d offset;
    EXPECT_LE(vec3d_length(vec3d_sub(offset, player.pos, local_portal_positions[2])), 3.01f);
}

TEST_F(ZoneMenus, ASceneWithoutPortalsLeavesThePortalSceneMenuOpen)
{
    selected_zone = &zones[0];
    Menu* const menu = menu_portal_scene(nullptr, 0);
    EXPECT_EQ(zone_entries_of(menu), (std::vector<std::string>{"Stay", "Town", "Outpost", "Base"}));
    // Stay is entry 1, so choice 2 is Town, the first placement in the planet's own order. The
    // scene is recorded as selected even though no portal list follows.
    EXPECT_EQ(menu->handler(menu, 2), menu);
    EXPECT_EQ(selected_scene, &placements[0]);
    EXPECT_EQ(menu->child, nullptr);
}

}  // namespace
