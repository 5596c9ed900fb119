/*
 * Drives the debug menus by calling a menu function with a null menu and entry 0 to open it, then
 * calling it again with that menu and an entry number to choose, and checks what the choice
 * changed. One fixture puts the player in craft slot 0; the other builds a region with a reference
 * object beside which new objects are made. The menus, the chosen region and the objects are
 * reached through globals, so teardown closes the menus and clears the pointers to things that end
 * with the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/cargo_manifest.h"
#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "menus/diagnostic_menus.h"
#include "menus/hotbar.h"
#include "menus/hotbar_actions.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "world/command_state.h"
#include "world/tacops_state.h"

namespace {

// The player in the command craft, with the craft slots and a screen for the menus.
class DiagnosticMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        craft_slots_construct();
        craft_slots_init_controls();
        player_craft = &craft_slots[0];
        std::fill(std::begin(diagnostic_flags), std::end(diagnostic_flags), 0);
    }
    void TearDown() override
    {
        menu_close_all();
        // Cleared after the menus close, so that the next test starts from zero whatever closing
        // them did to the count.
        pause_count = 0;
        // Let go before the controls are freed below, so that player_craft does not outlast them.
        player_craft = nullptr;
        std::fill(std::begin(diagnostic_flags), std::end(diagnostic_flags), 0);
        craft_slots_free_controls();
    }

    // Returns the first item whose text begins with the given text, or null. rfind at position 0
    // looks only at the start, so a longer label still matches, and of two items sharing the
    // prefix the earlier one wins.
    static const MenuItem* entry(const Menu* menu, const std::string& text)
    {
        for (int i = 0; i < menu->count; ++i) {
            if (menu->items[static_cast<size_t>(i)].text.rfind(text, 0) == 0)
                return &menu->items[static_cast<size_t>(i)];
        }
        return nullptr;
    }

    // As a member it lasts from before SetUp until after TearDown, so menus are opened and closed
    // at the same screen size.
    test_support::ScreenSizeScope screen_{640, 480};
};

TEST_F(DiagnosticMenus, ASwitchEntryTogglesItsOwnFlagClosesAndShowsCheckedNextTime)
{
    // The entry is the number passed to the menu function, the flag is the index in
    // diagnostic_flags; the two orders differ, so neither can be worked out from the other.
    struct switch_case {
        int entry;
        int flag;
        const char* text;
    };
    // Beam comes before laser in the menu, after them in the flags.
    const switch_case cases[] = {
        {7, diag_disable_collision, "DISABLE COLLISION DETECT"},
        {12, diag_disable_beam_rendering, "DISABLE BEAM RENDERING"},
        {13, diag_disable_laser_rendering, "DISABLE LASER RENDERING"},
        {18, diag_disable_icon_display, "DISABLE ICON DISPLAY"},
    };
    // Each case switches a different flag once, from the 0 set in SetUp to 1, and the flag stays
    // set during the later cases.
    for (const switch_case& c : cases) {
        EXPECT_EQ(menu_diagnostic(menu_diagnostic(nullptr, 0), c.entry), nullptr) << c.text;
        EXPECT_EQ(open_menus, nullptr) << c.text;
        EXPECT_EQ(diagnostic_flags[c.flag], 1) << c.text;
        // The choice closed the menu, so the check mark has to be read from one opened anew.
        const Menu* const again = menu_diagnostic(nullptr, 0);
        const MenuItem* const shown = entry(again, c.text);
        ASSERT_NE(shown, nullptr) << c.text;
        EXPECT_EQ(shown->checked, 1) << c.text;
        // A menu left open here could fail the next case's check that open_menus is null.
        menu_close_all();
    }
}

TEST_F(DiagnosticMenus, SwitchingToAStowedFighterOnlyClosesTheMenus)
{
    craft_slots[1].deploy_state = 0;
    // The inner call opens the menu and the outer one chooses entry 2. The refused choice still
    // closes the menus.
    EXPECT_EQ(menu_debug_switch_to(menu_debug_switch_to(nullptr, 0), 2), nullptr);
    EXPECT_EQ(player_craft, &craft_slots[0]);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(DiagnosticMenus, TheTargetTakesTheChosenCasteAndWithoutOneNothingChanges)
{
    // Mode 1 sends the caste and race to the target of the player's craft. In the other tests mode
    // 0 changes the player's craft itself and mode 2 makes a new object.
    debug_menu_mode = 1;
    menu_debug_set_caste(menu_debug_set_caste(nullptr, 0), 20);
    EXPECT_EQ(open_menus, nullptr) << "no target: the menus only close";
    dynamic target;
    static_cast<craft_control&>(craft_slots[0]).target = &target;
    menu_debug_set_caste(menu_debug_set_caste(nullptr, 0), 20);
    menu_debug_set_race(menu_debug_set_race(nullptr, 0), 3);
    // The target is a local, so the slot must drop it before the test returns.
    static_cast<craft_control&>(craft_slots[0]).target = nullptr;
    // Entries count from one and the stored values from zero: entry 20 gives side 19 and entry 3
    // gives race 2.
    EXPECT_EQ(target.side, 19) << "Hazard";
    EXPECT_EQ(target.race, 2);
}

// A registry of two abstract classes and their concrete ones, their object types and models, and
// Sol with the command craft in it as the reference of new objects.
class DebugCreate : public ::testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.types({object_type("NONE.3D", 0), object_type("SHUTTLE.3D", OBJTYPE_SHUTTLE),
            object_type("POD.3D", OBJTYPE_CARGO)});
        // The number is an index into the types above: Shuttle has 1, SHUTTLE.3D, and Pod has 2,
        // POD.3D. An index of 0 marks an abstract class, which is why NONE.3D takes the first
        // place.
        kit_.classes({class_of("Craft", 0, {}), class_of("Shuttle", 1, {"Craft"}), class_of("Pods", 0, {}),
            class_of("Pod", 2, {"Pods"})});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        kit_.group("SHUTTLE.3D", 10.0f, test_support::model_node("shuttle"));
        kit_.group("POD.3D", 10.0f, test_support::model_node("pod"));
        sol_ = kit_.region_named("Sol");
        reference_.radius = 50.0f;
        reference_.pos = {100.0, 0.0, 0.0};
        frame3d_identity(reference_.orient);
        // Its x axis points along the world's y axis.
        frame3d_set_column(reference_.orient, 0, 0.0, 1.0, 0.0);
        // Turning the y axis as well keeps the frame a right-handed rotation, a quarter turn about
        // z. With the identity frame, a placement along the world's x axis would look correct.
        frame3d_set_column(reference_.orient, 1, -1.0, 0.0, 0.0);
        reference_.flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        reference_.vel = {1.0, 2.0, 3.0};
        reference_.region = sol_;
        sol_->objects = &reference_;
        debug_region = sol_;
        debug_ref_object = &reference_;
        debug_menu_mode = 2;
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        // The reference is a member of the fixture and the new object is linked behind it, so both
        // links are cut before the object is released.
        reference_.next = nullptr;
        sol_->objects = nullptr;
        if (debug_new_object != nullptr) {
            // The parts are freed while the object still exists; its pointer is dead after the
            // release and is cleared below.
            debug_new_object->free_parts(false);
            dynamic_release(debug_new_object);
        }
        debug_new_object = nullptr;
        debug_ref_object = nullptr;
        debug_region = nullptr;
    }

    // "Select Class", the class of the entry, then the first object class of it.
    void create(int class_entry)
    {
        Menu* const classes = menu_debug_select_class(nullptr, 0);
        // Only abstract classes are listed, so entry 1 is Craft and entry 2 is Pods. The object
        // menu that follows is picked up through front_menu.
        menu_debug_select_class(classes, class_entry);
        menu_debug_select_object(front_menu, 1);
    }

    // Declared before reference_ and therefore destroyed after it.
    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    dynamic reference_;
};

TEST_F(DebugCreate, ANewObjectStandsBesideTheReferenceAlongItsXAxisWithItsVelocity)
{
    create(1);
    ASSERT_NE(debug_new_object, nullptr);
    // From (100, 0, 0) the object is moved by the reference's radius of 50 plus the model's 10
    // along the reference's x axis, the world's y, which gives (100, 60, 0).
    EXPECT_NEAR(debug_new_object->pos.x, 100.0, 1e-6);
    EXPECT_NEAR(debug_new_object->pos.y, 60.0, 1e-6);
    EXPECT_DOUBLE_EQ(debug_new_object->vel.z, 3.0);
    EXPECT_EQ(reference_.next, debug_new_object) << "inserted right after the reference";
    ASSERT_NE(front_menu, nullptr);
    EXPECT_EQ(front_menu->items[0].text, "SET RACE");
    // The race menu leads on to the caste menu, and the caste ends the chain. Entry 2 stores race
    // 1.
    menu_debug_set_race(front_menu, 2);
    ASSERT_NE(front_menu, nullptr);
    menu_debug_set_caste(front_menu, 20);
    EXPECT_EQ(debug_new_object->race, 1);
    EXPECT_EQ(debug_new_object->side, 19);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(DebugCreate, APodTakes450PlutoniumAndKeepsItsOtherCargo)
{
    create(2);
    ASSERT_NE(debug_new_object, nullptr);
    ASSERT_NE(front_menu, nullptr);
    EXPECT_EQ(front_menu->items[0].text, "SET CARGO");
    // The manifest is a shared table, so leftovers are cleared before 7 units at index 58 are
    // stored in the pod.
    cargo_manifest_clear();
    cargo_manifest[58] = 7;
    debug_new_object->cargo_store();
    ASSERT_EQ(debug_new_object->cargo_count(58), 7);
    // Entry 2 puts 450 at index 67; the 7 at index 58 must survive, so the pod's cargo may not be
    // replaced as a whole.
    menu_debug_set_cargo(front_menu, 2);
    EXPECT_EQ(debug_new_object->cargo_count(67), 450);
    EXPECT_EQ(debug_new_object->cargo_count(58), 7);
}

TEST_F(DiagnosticMenus, SelectClassListsAtMostAHundredAbstractClasses)
{
    // The entries keep bare pointers into these strings, so the vector has its full size from the
    // start and must outlive the table.
    std::vector<std::string> names(120);
    std::vector<class_entry> entries(120);
    for (size_t i = 0; i < entries.size(); ++i) {
        names[i] = "Class " + std::to_string(i);
        entries[i].name = names[i].data();
        entries[i].concrete_index = 0;
    }
    class_entry* const saved_table = class_table;
    const int saved_count = class_count;
    class_table = entries.data();
    class_count = static_cast<int>(entries.size());
    const Menu* const menu = menu_debug_select_class(nullptr, 0);
    // The real table comes back before any check, since the global must not go on pointing at a
    // local vector.
    class_table = saved_table;
    class_count = saved_count;
    int listed = 0;
    // Counting only selectable items leaves out those that cannot be chosen, such as a title.
    for (int i = 0; i < menu->count; ++i)
        listed += menu->items[static_cast<size_t>(i)].selectable() ? 1 : 0;
    EXPECT_EQ(listed, debug_class_list_capacity);
}

TEST_F(DebugCreate, ModifySelfIntoAVehicleLeavesItUnequipped)
{
    // With mode 0 the same choices as in create change the player's craft, here the reference,
    // instead of making an object.
    player_craft = &reference_;
    debug_menu_mode = 0;
    create(1);
    player_craft = nullptr;
    const ::objdef* const type = reference_.type_record();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->type, OBJTYPE_SHUTTLE);
    EXPECT_EQ(reference_.items, nullptr);
    EXPECT_EQ(open_menus, nullptr);
    // TearDown frees the parts of a new object only, so the parts the reference gained are freed
    // here.
    reference_.free_parts(false);
}

TEST_F(DiagnosticMenus, OnTheTacticalMapTheCheatsButtonCreatesBesideThePickedObject)
{
    struct Case {
        const char* name;
        bool picked;
        bool opens;
    };
    const Case cases[] = {{"an object picked", true, true}, {"nothing picked", false, false}};
    region shown;
    dynamic object;
    hotbar_button cheats{};
    cheats.id = 174;
    for (const Case& c : cases) {
        view_mode = view_mode_tactical_map;
        map_region = &shown;
        tacops_object = c.picked ? &object : nullptr;
        // Reset in each round, so that the 2 checked below can only come from the click.
        debug_menu_mode = 0;
        hotbar_click(cheats);
        // The mode, region and reference are set even with nothing picked; only the menu is
        // withheld.
        EXPECT_EQ(debug_menu_mode, 2) << c.name;
        EXPECT_EQ(debug_region, &shown) << c.name;
        EXPECT_EQ(debug_ref_object, tacops_object) << c.name;
        ASSERT_EQ(front_menu != nullptr, c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(front_menu->items[0].text, "SELECT CLASS") << c.name;
        }
        menu_close_all();
    }
    // The globals point at locals of this test and the fixture's teardown does not clear them.
    view_mode = 0;
    map_region = nullptr;
    tacops_object = nullptr;
    debug_region = nullptr;
    debug_ref_object = nullptr;
}

}  // namespace
