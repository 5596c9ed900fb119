/*
 * Loads the kit's one region, puts a live player craft at its origin and sets the view globals, so
 * that a test only adds objects and draws. Both place and place_planet insert into the region the
 * constructor loaded, so they need that load to have succeeded. Player, view and region state are
 * globals shared with the code under test, which is why the destructor frees the region's objects
 * and resets some of them.
 */
#include "support/flight_scene.h"

#include <gtest/gtest.h>

#include "draw/camera_view.h"
#include "hud/cockpit_zoom.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "scene/sky_box.h"
#include "world/command_state.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace test_support {

namespace {

// The region's first_item and the planet body's objdef_index both take this number, so their
// difference is 0, the slot of the region's only item.
constexpr int flight_first_item = 100;
constexpr int flight_forward_view = 6;

// The position is held twice, in pos and as the frame's origin, and both must agree. The origin is
// written after the identity call so that the call cannot undo it.
void unturned_at(dynamic& object, const vec3d& pos)
{
    frame3d_identity(object.orient);
    object.pos = pos;
    object.orient.origin = pos;
}

}  // namespace

FlightScene::FlightScene(const char* sky_name, const char* sky_path)
{
    kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", 1, {"OBJECT"})});
    kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", 22)});
    kit_.regions({"Sol"});
    kit_.craft_slots();
    region_ = region_load(kit_.region_named("Sol"), false, false);
    // ADD_FAILURE does not stop the test. The early return leaves region_ null, which makes the
    // destructor skip the region's cleanup.
    if (region_ == nullptr) {
        ADD_FAILURE() << "the kit's region did not load";
        return;
    }
    region_->prefix_name = sky_name;
    region_->location_name = sky_path;
    player_craft = &craft_slots[1];
    player_craft->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
    player_craft->status = STATUS_ACTIVE;
    unturned_at(*player_craft, {});
    region_->insert_object(player_craft, nullptr);
    view_mode = flight_forward_view;
    view_toggle = 1;
    external_view_on = 0;
    map_region = nullptr;
    view_zoom = 1.0f;
    view_origin = {};
    camera_base = {};
}

FlightScene::~FlightScene()
{
    if (region_ != nullptr) {
        free_region_objects(region_);
        // items points at the planet_ member, not at storage the region owns, so it is detached
        // before free_regions runs.
        region_->items = nullptr;
        region_->item_count = 0;
        free_regions();
    }
    player_craft = nullptr;
    view_toggle = 0;
    skybox_region = nullptr;  // the region goes with the kit
}

dynamic& FlightScene::place(const char* model, const vec3d& pos)
{
    dynamic* const object = dynamic_allocate();  // freed with the region's objects
    object->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
    object->status = STATUS_ACTIVE;
    object->model_group = find_group(model);
    // A model without a group still gets a usable size, a radius of 10.
    object->radius = object->model_group != nullptr ? object->model_group->radius : 10.0f;
    object->objdef_index = -1;
    unturned_at(*object, pos);
    region_->insert_object(object, nullptr);
    return *object;
}

void FlightScene::place_planet(const char* surface, const vec3d& pos, float radius)
{
    // The item reaches its surface through planet_.links, surface_link_ and surface_. All three
    // are members, so the chain lives as long as the scene.
    surface_.name = surface;
    surface_link_ = &surface_;
    planet_.type = REGION_ITEM_PLANET;
    planet_.day_length = 1440;
    planet_.links = &surface_link_;
    planet_.link_count = 1;
    region_->items = &planet_;
    region_->item_count = 1;
    region_->first_item = flight_first_item;
    dynamic* const body = dynamic_allocate();
    body->flags = DYN_FLAG_PLACED;
    body->objdef_index = flight_first_item;
    body->radius = radius;
    body->region = region_;
    unturned_at(*body, pos);
    planet_.object = body;
    region_->insert_object(body, nullptr);
}

}  // namespace test_support
