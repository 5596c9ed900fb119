// The cargo menus of the player's shuttle and its ATV: ticking whole stocks, moving goods while
// they fit, collecting a targeted pod within reach, jettisoning a pod, and the shuttle's ATV menu.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ai/cargo_manifest.h"
#include "core/item_defs.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "menus/atv_deploy_menus.h"
#include "menus/cargo_menus.h"
#include "menus/hotbar.h"
#include "menus/popup_menu.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "support/asset_classes.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "world/command_state.h"
#include "world/transit_craft.h"

namespace {

using Texts = std::vector<std::string>;

enum : int16_t { CARGO_T_NONE, CARGO_T_FERRY, CARGO_T_ROVER, CARGO_T_POD, CARGO_T_CRATE };

// Shuttles hold 20 load units, ATVs 6.
constexpr const char* cargo_test_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 2 }\n"
    "    CRAFTS { gv, alliance, ROVER.3D, 0, 3 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n    CARGOBAY { 1, 20 }\n}\n"
    "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n    CARGOBAY { 1, 6 }\n}\n";

constexpr int cargo_medipak = 25;
constexpr int cargo_crate = 30;  // two load units each
constexpr int cargo_atv = 2;
constexpr int cargo_atv_slot = 33 + cargo_atv;

class CargoMenus : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FERRY", CARGO_T_FERRY, {"OBJECT"}),
                      class_of("ROVER", CARGO_T_ROVER, {"OBJECT"}), class_of("CARGO2", CARGO_T_POD, {"OBJECT"}),
                      class_of("CRATE", CARGO_T_CRATE, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("FERRY.3D", 20), object_type("ROVER.3D", 25),
                    object_type("CARGO2.3D", 4), object_type("CRATE.3D", 9)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        sol_->loaded = 1;
        items_.fill(ItemDef{});
        for (ItemDef& item : items_)
            item.component_display = 1;
        items_[98].component_display = 0;
        items_[cargo_crate].component_display = 2;
        item_defs = items_.data();
        test_support::command_first_asset_class(record_, cargo_test_assets);
        record_.commandsCapitalShip = 1;
        // The command craft is in play: its craft are of the classes its lists give them.
        craft_slots[0].deploy_state = DEPLOY_OUT;
        for (int n = 0; n < 16; ++n) {
            record_.shuttles[n].init(n);
            record_.vehicles[n].init(n);
        }
        comm_messages_init();
        clear_recorded_calls();
        put(craft_slots[17], CARGO_T_FERRY, {0.0, 0.0, 0.0}, 10.5f);
        put(craft_slots[cargo_atv_slot], CARGO_T_ROVER, {0.0, 500.0, 0.0}, 4.0f);
        player_craft = &craft_slots[17];
        menu_vehicle_kind = 2;
        menu_craft_index = 0;
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        comm_messages_flush();
        for (const int slot : {17, cargo_atv_slot}) {
            craft_slot& craft = craft_slots[slot];
            if (craft.region != nullptr)
                craft.region->remove_object(&craft, false);
            craft.free_parts(false);
        }
        test_support::free_region_objects(sol_);
        player_craft = nullptr;
        menu_vehicle_kind = 0;
        menu_craft_index = 0;
        item_defs = nullptr;
        asset_manager.parse("");
        clear_recorded_calls();
    }

    void put(craft_slot& craft, int16_t type, const vec3d& pos, float radius)
    {
        const int slot = static_cast<int>(&craft - craft_slots);
        craft.init(sol_, type, nullptr, true);
        craft.slot = slot;
        craft.pos = craft.orient.origin = pos;
        craft.radius = radius;
        craft.deploy_state = DEPLOY_OUT;
        sol_->insert_object(&craft, nullptr);
    }

    // A live object of the type at the point, holding `count` medipaks.
    dynamic& object_at(int16_t type, const vec3d& pos, float radius, int16_t count)
    {
        dynamic& object = *sol_->create_object(type, pos, {pos.x + 1.0, pos.y, pos.z});
        object.radius = radius;
        cargo_manifest_clear();
        cargo_manifest[cargo_medipak] = count;
        object.cargo_store();
        return object;
    }

    static Texts entries(const Menu* menu)
    {
        Texts texts;
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            if (menu->items[static_cast<size_t>(i)].selectable())
                texts.push_back(menu->items[static_cast<size_t>(i)].text);
        }
        return texts;
    }

    static int ordinal_of(const Menu* menu, const std::string& text)
    {
        const Texts texts = entries(menu);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == text)
                return static_cast<int>(i) + 1;
        }
        return 0;
    }

    int16_t* shuttle_stores() { return record_.shuttles[0].cargo; }
    int16_t* atv_stores() { return record_.vehicles[cargo_atv].cargo; }

    test_support::ObjectKit kit_;
    test_support::CrewRecordKit crew_;
    GAMER_CLASS& record_ = *crew_.record;
    test_support::ScreenSizeScope screen_{640, 480};
    std::array<ItemDef, item_def_count> items_{};
    region* sol_ = nullptr;
};

// A line ticked once takes the whole stock and ticked again nothing; with nothing ticked the
// transfer entry opens nothing.
TEST_F(CargoMenus, ATickTakesTheWholeStock)
{
    shuttle_stores()[cargo_medipak] = 3;
    shuttle_stores()[cargo_crate] = 2;
    Menu* const menu = menu_shuttle_cargo(nullptr, 0);
    EXPECT_EQ(entries(menu).size(), 5u);
    EXPECT_EQ(menu_shuttle_cargo(menu, 2), menu);
    EXPECT_EQ(menu->child, nullptr) << "nothing ticked, nothing to move";
    EXPECT_EQ(menu_shuttle_cargo(menu, 5), menu);
    EXPECT_EQ(cargo_selection[cargo_crate], 2);
    EXPECT_EQ(cargo_selection[cargo_medipak], 0);
    menu_shuttle_cargo(menu, 5);
    EXPECT_EQ(cargo_selection[cargo_crate], 0);
}

// The transfer menu offers what the player's place allows: the shuttle's goods go to its ATV or a
// pod, the carried ATV's goods to the shuttle, a driven ATV's goods to a pod.
TEST_F(CargoMenus, TheDestinationsFollowThePlayersPlace)
{
    struct destination_case {
        const char* what;
        int vehicle_kind;
        int carried;
        MenuHandler cargo;
        Texts destinations;
    };
    const destination_case cases[] = {
        {"the shuttle's goods, ATV aboard", 2, cargo_atv, menu_shuttle_cargo, {"MENU_GEN_ATV", "CARGO POD"}},
        {"the shuttle's goods, no ATV", 2, carried_none, menu_shuttle_cargo, {"CARGO POD"}},
        {"the carried ATV's goods", 2, cargo_atv, menu_atv_cargo, {"MENU_GEN_SHUTTLE"}},
        {"the driven ATV's goods", 3, carried_none, menu_atv_cargo, {"CARGO POD"}},
    };
    for (const destination_case& c : cases) {
        SCOPED_TRACE(c.what);
        menu_vehicle_kind = c.vehicle_kind;
        menu_craft_index = c.vehicle_kind == 2 ? 0 : cargo_atv;
        record_.shuttles[0].vehicle = static_cast<uint8_t>(c.carried);
        shuttle_stores()[cargo_medipak] = 1;
        atv_stores()[cargo_medipak] = 1;
        Menu* const menu = c.cargo(nullptr, 0);
        c.cargo(menu, 4);
        Menu* const transfer = c.cargo(menu, 2);
        ASSERT_NE(transfer, menu);
        EXPECT_EQ(entries(transfer), c.destinations);
        menu_close_all();
    }
}

// Goods move unit by unit; the first unit that does not fit stops the whole transfer and the
// receiver reports itself full.
TEST_F(CargoMenus, GoodsMoveUntilTheFirstUnitThatDoesNotFit)
{
    record_.shuttles[0].vehicle = cargo_atv;
    struct move_case {
        const char* what;
        MenuHandler cargo;
        int16_t* from;
        int16_t* into;
        int16_t crates;
        int16_t moved;
        const char* destination;
        const char* message;
    };
    const move_case cases[] = {
        {"into the ATV", menu_shuttle_cargo, shuttle_stores(), atv_stores(), 5, 3, "MENU_GEN_ATV", "OC3: DYN_AI_FULL"},
        {"into the shuttle", menu_atv_cargo, atv_stores(), shuttle_stores(), 12, 10, "MENU_GEN_SHUTTLE",
         "SC-1: DYN_AI_FULL"},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        shuttle_stores()[cargo_crate] = 0;
        atv_stores()[cargo_crate] = 0;
        c.from[cargo_crate] = c.crates;
        Menu* const menu = c.cargo(nullptr, 0);
        c.cargo(menu, 4);
        Menu* const transfer = c.cargo(menu, 2);
        EXPECT_EQ(menu_cargo_transfer(transfer, ordinal_of(transfer, c.destination)), nullptr);
        EXPECT_EQ(c.into[cargo_crate], c.moved);
        EXPECT_EQ(c.from[cargo_crate], c.crates - c.moved);
        EXPECT_EQ(test_support::comm_texts_asked(), Texts{c.message});
        EXPECT_EQ(open_menus, nullptr);
    }
}

// Collecting needs a live pod as the target, nearer than the whole part of both radii and 100
// between them; each refusal is one message and moves nothing.
TEST_F(CargoMenus, ACollectedPodMustBeALivePodWithinReach)
{
    // Reach: 10.5 + 100 + 2.7 = 113.2, whose whole part is 113.
    struct collect_case {
        const char* what;
        int16_t type;
        double distance;
        bool targeted;
        const char* message;
        int16_t collected;
    };
    const collect_case cases[] = {
        {"no target", CARGO_T_POD, 50.0, false, "SYS_NO_CARGOPOD_TARGETED", 0},
        {"not a pod", CARGO_T_CRATE, 50.0, true, "SYS_TARGET_ISNOT_CARGOPOD", 0},
        {"past the whole part of the reach", CARGO_T_POD, 113.1, true, "SYS_CARGOPOD_OUT_OF_RANGE", 0},
        {"within reach", CARGO_T_POD, 112.9, true, "SC-1: DYN_AI_LOADED", 4},
    };
    for (const collect_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        shuttle_stores()[cargo_medipak] = 0;
        dynamic& pod = object_at(c.type, {c.distance, 0.0, 0.0}, 2.7f, 4);
        craft_slots[17].craft_control::target = c.targeted ? &pod : nullptr;
        Menu* const menu = menu_shuttle_cargo(nullptr, 0);
        EXPECT_EQ(menu_shuttle_cargo(menu, 3), nullptr);
        // A pod that comes aboard is reported by the loading itself.
        EXPECT_EQ(test_support::comm_texts_asked(), Texts{c.message});
        EXPECT_EQ(shuttle_stores()[cargo_medipak], c.collected);
        craft_slots[17].craft_control::target = nullptr;
    }
}

// From the shuttle, the ATV's cargo menu collects with the ATV whose stores it lists.
TEST_F(CargoMenus, TheCarriedAtvCollectsFromItsCargoMenu)
{
    record_.shuttles[0].vehicle = cargo_atv;
    dynamic& pod = object_at(CARGO_T_POD, {0.0, 550.0, 0.0}, 2.0f, 3);
    craft_slots[cargo_atv_slot].craft_control::target = &pod;
    Menu* const menu = menu_atv_cargo(nullptr, 0);
    EXPECT_EQ(menu_atv_cargo(menu, 3), nullptr);
    EXPECT_EQ(atv_stores()[cargo_medipak], 3);
    craft_slots[cargo_atv_slot].craft_control::target = nullptr;
}

// A jettisoned pod carries the ticked goods out of the shuttle; with the debug log open it is only
// shown, empty, and the stores keep their goods.
TEST_F(CargoMenus, AJettisonedPodCarriesTheTickedGoods)
{
    struct jettison_case {
        const char* what;
        bool debug;
        int16_t in_pod;
        int16_t left;
    };
    const jettison_case cases[] = {{"in play", false, 3, 1}, {"with the debug log", true, 0, 4}};
    for (const jettison_case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::free_region_objects(sol_);
        sol_->insert_object(&craft_slots[17], nullptr);
        sol_->insert_object(&craft_slots[cargo_atv_slot], nullptr);
        std::optional<test_support::CapturedDebugLog> log;
        if (c.debug)
            log.emplace(1);
        shuttle_stores()[cargo_medipak] = 3;
        shuttle_stores()[cargo_crate] = 1;
        Menu* const menu = menu_shuttle_cargo(nullptr, 0);
        menu_shuttle_cargo(menu, 4);
        Menu* const transfer = menu_shuttle_cargo(menu, 2);
        EXPECT_EQ(menu_cargo_transfer(transfer, ordinal_of(transfer, "CARGO POD")), nullptr);
        dynamic* pod = nullptr;
        for (dynamic* object = sol_->objects; object != nullptr; object = object->next) {
            if (object->objdef == &object_types[CARGO_T_POD])
                pod = object;
        }
        ASSERT_NE(pod, nullptr);
        cargo_manifest_clear();
        pod->cargo_gather();
        EXPECT_EQ(cargo_manifest[cargo_medipak], c.in_pod);
        EXPECT_EQ(shuttle_stores()[cargo_medipak] + shuttle_stores()[cargo_crate], c.left);
        EXPECT_EQ(craft_slots[17].craft_control::target == pod, c.debug);
        craft_slots[17].craft_control::target = nullptr;
    }
}

// The shuttle's ATV menu: in space only its title; on a surface the carried ATV's deploy and cargo
// entries, or extract while an ATV is out there and none is aboard.
TEST_F(CargoMenus, TheAtvMenuOffersWhatTheSurfaceAllows)
{
    struct atv_case {
        const char* what;
        uint8_t surface;
        int carried;
        Texts expected;
    };
    const atv_case cases[] = {
        {"in space", 0, cargo_atv, {}},
        {"ATV aboard", 7, cargo_atv, {"MENU_GEN_DEPLOY OC-3 (ROVER)", "OC-3 MENU_GEN_CARGO"}},
        {"ATV out", 7, carried_none, {"MENU_GEN_EXTRACT"}},
    };
    for (const atv_case& c : cases) {
        SCOPED_TRACE(c.what);
        sol_->surface_kind = c.surface;
        record_.shuttles[0].vehicle = static_cast<uint8_t>(c.carried);
        Menu* const menu = menu_atv_options(nullptr, 0);
        EXPECT_EQ(entries(menu), c.expected);
        menu_close_all();
    }
    Menu* const menu = menu_atv_options(nullptr, 0);
    Menu* const extract = menu_atv_options(menu, 1);
    EXPECT_EQ(entries(extract), Texts{"OC-3 (ROVER)"});
    sol_->surface_kind = 0;
}

}  // namespace
