// Where the tactical map opens: in space on the player's craft and the craft it lists, as a click
// on their cluster would zoom, with the whole-region view a minus key away.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "computers/tacops_keys.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "support/object_kit.h"
#include "world/contact_list.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

constexpr uint32_t opening_space_fighter = 0x1003;
constexpr int opening_player_slot = 1;
constexpr float opening_radius = 10.0f;

void opening_place(dynamic& craft, region* where, const vec3d& pos)
{
    craft.objdef_index = 1;
    craft.objdef = &object_types[1];
    craft.flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
    craft.status = STATUS_ACTIVE;
    craft.region = where;
    craft.radius = opening_radius;
    craft.crew_index = -1;
    craft.ident = ident_complete;
    frame3d_identity(craft.orient);
    craft.pos = pos;
    craft.orient.origin = pos;
}

}  // namespace

TEST(TacopsOpening, InSpaceTheMapOpensOnTheCraftWithTheWholeRegionAMinusKeyAway)
{
    test_support::ObjectKit kit;
    object_type_source fighter = test_support::object_type("FIGHTER.3D", OBJTYPE_FIGHTER);
    fighter.type_flags = opening_space_fighter;
    kit.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO), fighter});
    kit.regions({"Space"});
    kit.craft_slots();
    region* const space = kit.region_named("Space");
    // The player's craft at the origin, one craft ahead and one off its quarter.
    dynamic& player = craft_slots[opening_player_slot];
    opening_place(player, space, {});
    std::vector<std::unique_ptr<dynamic>> others;
    for (const vec3d& at : {vec3d{7000.0, 0.0, 0.0}, vec3d{7000.0, -14000.0, 0.0}}) {
        others.push_back(std::make_unique<dynamic>());
        opening_place(*others.back(), space, at);
        others.back()->slot = -1;
        others.back()->next = space->objects;
        space->objects = others.back().get();
    }
    player_craft = &player;
    tacops_init();
    map_region = nullptr;

    tacops_enter();
    ASSERT_EQ(map_region, space);
    EXPECT_DOUBLE_EQ(tacops_cursor.x, 3500.0);
    EXPECT_DOUBLE_EQ(tacops_cursor.y, -7000.0);
    // Twice the box, so that the labels stay clear of the panels.
    EXPECT_FLOAT_EQ(tacops_zoom, 2 * (14000.0f + 2 * opening_radius));
    EXPECT_EQ(view_pitch, tacops_straight_down);
    EXPECT_EQ(tacops_object, nullptr);
    tacops_zoom_out();
    EXPECT_EQ(tacops_zoom, tacops_zoom_far);

    tacops_exit();
    space->objects = nullptr;
    player_craft = nullptr;
    player.region = nullptr;
    contact_count = -1;
    contacts_region = nullptr;
}
