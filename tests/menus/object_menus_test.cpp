// The object menus: a picked pod collected by any of the shuttles listed, the numbering away from
// the map, a player fighter's menu, and a friendly carrier's orders with the craft in its bays.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "menus/craft_menus.h"
#include "menus/object_menus.h"
#include "menus/order_menus.h"
#include "menus/popup_menu.h"
#include "menus/probe_menus.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "world/command_state.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"
#include "world/transit_craft.h"

namespace {

using Texts = std::vector<std::string>;

// A carrier that lists two fighters and sixteen shuttles.
constexpr const char* object_test_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    CRAFTS { fighter, alliance, DART.3D, 0, 2 }\n"
    "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 16 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n}\n";

enum : int16_t { OBJ_T_NONE, OBJ_T_POD, OBJ_T_DART, OBJ_T_GHOST, OBJ_T_CARRIER, OBJ_T_PROBE };

class ObjectMenus : public testing::Test {
protected:
    void SetUp() override
    {
        texts_.write("LANGUAGE.LNG", "MENU_PRIORITY_ADD |MENU_PRIORITY_ADD\n");
        ASSERT_EQ(text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        kit_.types({test_support::object_type("NONE.3D", 0), test_support::object_type("POD.3D", 4),
            test_support::object_type("DART.3D", OBJTYPE_FIGHTER), test_support::object_type("GHOST.3D", OBJTYPE_FIGHTER),
            test_support::object_type("FRIEND.3D", OBJTYPE_CARRIER), test_support::object_type("PROBE.3D", 12)});
        kit_.craft_slots();
        test_support::command_first_asset_class(*crew_.record, object_test_assets);
        crew_.record->career = 0;
        craft_slots[0].deploy_state = DEPLOY_OUT;
        player_craft = &craft_slots[0];
        view_mode = 0;
        menu_zoom_back = 0;
        pod_ = live(OBJ_T_POD);
        carrier_ = live(OBJ_T_CARRIER);
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        selected_object = nullptr;
        order_group_leader = nullptr;
        order_object_count = 0;
        order_objects[0] = nullptr;
        player_craft = nullptr;
        view_mode = 0;
        asset_manager.parse("");
        text_table_free();
    }

    dynamic live(int16_t type)
    {
        dynamic object;
        object.objdef = &object_types[type];
        object.flags |= DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.slot = -1;
        object.crew_index = -1;
        object.health = 100;
        return object;
    }

    static std::vector<std::string> entries(const Menu* menu)
    {
        std::vector<std::string> texts;
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            if (menu->items[static_cast<size_t>(i)].selectable())
                texts.push_back(menu->items[static_cast<size_t>(i)].text);
        }
        return texts;
    }

    test_support::TempDir texts_;
    test_support::ObjectKit kit_;
    test_support::CrewRecordKit crew_;
    dynamic pod_;
    dynamic carrier_;
};

// Every shuttle entry collects, however many come before it; a shuttle in a pod gets no entry, so
// entry and shuttle number part ways after it.
TEST_F(ObjectMenus, EveryShuttleEntryCollectsThePod)
{
    for (int n = 0; n < craft_per_kind; ++n)
        craft_slots[craft_first_shuttle_slot + n].deploy_state = DEPLOY_OUT;
    craft_slots[craft_first_shuttle_slot + 1].deploy_state = DEPLOY_POD;
    struct entry_case {
        int ordinal;
        int shuttle;
    };
    const entry_case cases[] = {{1, 0}, {2, 2}, {5, 5}, {15, 15}};
    for (const entry_case& c : cases) {
        SCOPED_TRACE(c.ordinal);
        selected_object = &pod_;
        Menu* const menu = menu_object_orders(nullptr, 0);
        ASSERT_EQ(entries(menu).size(), 15u);
        char expected[48];
        std::snprintf(expected, sizeof expected, "SC-%d (FERRY) MENU_GEN_COLLECT", c.shuttle + 1);
        EXPECT_EQ(entries(menu)[static_cast<size_t>(c.ordinal - 1)], expected);
        EXPECT_EQ(menu_object_orders(menu, c.ordinal), nullptr);
        EXPECT_EQ(craft_slots[craft_first_shuttle_slot + c.shuttle].order_target, &pod_);
        EXPECT_EQ(craft_slots[craft_first_shuttle_slot + c.shuttle].order_param, 0) << "a pod is recovered with 0";
    }
}

// On the map the first two entries are the zoom back and the priority entry, so the first shuttle
// entry is the third there and the first elsewhere.
TEST_F(ObjectMenus, TheMapsEntriesComeFirstOnlyOnTheMap)
{
    craft_slots[craft_first_shuttle_slot].deploy_state = DEPLOY_OUT;
    view_mode = view_mode_tactical_map;
    selected_object = &pod_;
    Menu* const menu = menu_object_orders(nullptr, 0);
    ASSERT_EQ(entries(menu).size(), 18u);
    EXPECT_EQ(entries(menu)[0], "MENU_GEN_ZOOM_BACK");
    EXPECT_EQ(entries(menu)[1], "MENU_PRIORITY_ADD");
    EXPECT_EQ(menu_object_orders(menu, 3), nullptr);
    EXPECT_EQ(craft_slots[craft_first_shuttle_slot].order_target, &pod_);
}

// A fighter of the player in a slot the world has handed back (deploy state 5) opens nothing.
TEST_F(ObjectMenus, APlayerFighterOutOfReachOpensNoMenu)
{
    craft_slot& fighter = craft_slots[1];
    fighter.flags |= DYN_FLAG_LIVE;
    fighter.deploy_state = DEPLOY_DEFECTED;
    selected_object = &fighter;
    EXPECT_EQ(menu_object_orders(nullptr, 0), nullptr);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(pause_count, 0u);
}

TEST_F(ObjectMenus, AnInactiveObjectIsNotOperational)
{
    carrier_.status = 0;
    order_group_type = OBJTYPE_CARRIER;
    EXPECT_EQ(entries(menu_orders_for(&carrier_)), Texts{"NOT OPERATIONAL"});
}

// Three darts and two ghosts ready in the bays count five fighters; the craft list then shows the
// two kinds, and a lost dart counts for neither.
TEST_F(ObjectMenus, TheBayCraftAreCountedAndListedByKind)
{
    bay_entry bays[6];
    const int16_t kinds[] = {OBJ_T_DART, OBJ_T_GHOST, OBJ_T_DART, OBJ_T_DART, OBJ_T_GHOST, OBJ_T_DART};
    for (int i = 0; i < 6; ++i)
        bays[i].craft_type = kinds[i];
    bays[5].state = 4;
    carrier_.bays = bays;
    carrier_.n_fighters = 6;
    order_group_type = OBJTYPE_CARRIER;
    order_group_leader = order_objects[0] = &carrier_;
    order_object_count = 1;
    Menu* const menu = menu_orders_for(&carrier_);
    EXPECT_EQ(entries(menu)[0], "MENU_GEN_FIGHTERS (5)");
    Menu* const kinds_menu = menu_orders_for(menu, 1);
    EXPECT_EQ(entries(kinds_menu), (Texts{"DART.3D (3)", "GHOST.3D (2)"}));
    EXPECT_EQ(menu_craft_type, OBJTYPE_FIGHTER);
    carrier_.bays = nullptr;
}

}  // namespace

// OBSERVE on a planet shows the planet's own surface on the map, and the player's craft then
// calls that planet its own; the space region the planet lies in is not reloaded.
TEST_F(ObjectMenus, ObservingAPlanetShowsItsSurface)
{
    kit_.regions({"Sol", "Terra"});
    region* const sol = kit_.region_named("Sol");
    region* const terra = kit_.region_named("Terra");
    sol->loaded = terra->loaded = 1;
    region* links[] = {terra};
    region_item planet_item;
    planet_item.type = REGION_ITEM_PLANET;
    planet_item.name = "TERRA";
    planet_item.links = links;
    planet_item.link_count = 1;
    sol->items = &planet_item;
    sol->item_count = 1;
    sol->first_item = 100;
    dynamic planet;
    planet.objdef = &object_types[OBJ_T_NONE];
    planet.objdef_index = 100;
    planet.region = sol;
    planet.slot = -1;
    planet.crew_index = -1;
    map_region = sol;
    view_mode = view_mode_tactical_map;
    selected_object = &planet;
    Menu* const menu = menu_object_orders(nullptr, 0);
    ASSERT_EQ(entries(menu).size(), 3u);
    EXPECT_EQ(entries(menu)[2], "MENU_GEN_OBSERVE");
    EXPECT_EQ(menu_object_orders(menu, 3), nullptr);
    EXPECT_EQ(map_region, terra);
    EXPECT_EQ(static_cast<craft_control&>(craft_slots[0]).planet_item, &planet_item);
    map_region = nullptr;
    static_cast<craft_control&>(craft_slots[0]).planet_item = nullptr;
    sol->items = nullptr;
    sol->item_count = 0;
}

// One of the command craft's probes picked on the map opens the probe menu for that probe; a probe
// that is none of the ten gets the generic orders.
TEST_F(ObjectMenus, APickedProbeOfTheCommandCraftOpensItsProbeMenu)
{
    dynamic probe = live(OBJ_T_PROBE);
    dynamic stranger = live(OBJ_T_PROBE);
    probe_slot& slot = craft_slots[0].probe_slots[3];
    slot.state = PROBE_TRAVELLING;
    slot.item = PROBE_LONG_RANGE;
    slot.object = &probe;
    selected_object = &probe;
    Menu* const menu = menu_object_orders(nullptr, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->handler, &menu_probe);
    EXPECT_EQ(menu_probe_index, 3);
    menu_close_all();
    selected_object = &stranger;
    Menu* const generic = menu_object_orders(nullptr, 0);
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->handler, &menu_object_orders);
    slot.clear();
}
