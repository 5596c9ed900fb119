/*
 * Builds a small world in the game's own global tables and steps single objects through it. The
 * constructor fills types, classes and regions, then make and make_slot place objects through the
 * shared set_up, which links them into a region's list. After that frame runs motion, tactical
 * step and commit in turn, while think runs the tactical step alone. The destructor frees the
 * parts and resets globals such as the player craft and the region lists, so because this state is
 * shared by the process, two kits must not live at once.
 */
#include "support/tactical_kit.h"

#include <algorithm>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_lifetime.h"
#include "world/waypoint_sets.h"
#include "world/world_tick.h"

namespace test_support {

namespace {

// objdef.flags: flies in an atmosphere; carrier-launched craft, moved by the motion step; engine
// level kept in level_a; munition; hits at once.
constexpr int32_t tactical_kit_flies = 0x8;
constexpr int32_t tactical_kit_carrier_craft = 0x20;
constexpr int32_t tactical_kit_own_engine = 0x80;
constexpr int32_t tactical_kit_munition = 0x4000;
constexpr int32_t tactical_kit_instant = 0x20000;
constexpr uint8_t tactical_kit_surface_kind = 7;

object_type_source tactical_kit_mover(const char* model, int16_t code, int32_t flags, int32_t cruise)
{
    // The own-engine flag is added here for each mover, which goes with the level_a of 100 that
    // set_up gives every object.
    object_type_source type = object_type(model, code, flags | tactical_kit_own_engine);
    for (float& rate : type.def.rates)
        rate = 30.0f;
    type.def.vmax = 400;
    type.def.vcruise = cruise;
    type.def.vmin = 50;
    type.def.accel = 0.5f;
    type.def.arrive_range = tactical_arrive_range;
    type.def.ceiling = 10000.0f;
    return type;
}

object_type_source tactical_kit_round(const char* model, int32_t flags)
{
    object_type_source type = object_type(model, 0, tactical_kit_munition | flags);
    type.def.vmax = 900;
    return type;
}

object_type_source tactical_kit_person(const std::string& model)
{
    object_type_source type = object_type(model, 5);
    type.def.arrive_range = 5.0f;
    type.def.ceiling = 1000.0f;
    return type;
}

// Persons on foot walk their own tactical step.
void tactical_kit_step(dynamic& object)
{
    if (object.is_person())
        object.tactical_person(tactical_frame_ms);
    else
        object.tactical(tactical_frame_ms);
}

// Flat land at height 0 everywhere the tests fly.
terrain_layout tactical_kit_flat_land()
{
    terrain_layout layout;
    layout.sea_to_x = -1.0e9;
    layout.plateau_from_x = 1.0e9;
    layout.map_edge_x = 2.0e9;
    return layout;
}

}  // namespace

TacticalKit::TacticalKit(const std::vector<std::string>& crew_models) : terrain_(tactical_kit_flat_land())
{
    sine_table_fill();
    const int32_t craft = tactical_kit_flies | tactical_kit_carrier_craft;
    // The order must match the type enum in the header, because set_up uses those values directly
    // as indices into object_types. A new fixed type goes before the crew models and needs its
    // enum entry at the same place.
    std::vector<object_type_source> types = {tactical_kit_mover("FIGHTER.3D", 22, craft, 200),
        tactical_kit_mover("SHUTTLE.3D", 20, craft, 40), tactical_kit_mover("DRONE.3D", 22, tactical_kit_flies, 200),
        tactical_kit_mover("TANK.3D", 11, tactical_kit_carrier_craft, 20), object_type("BODY.3D", 25),
        tactical_kit_round("ROUND.3D", 0), tactical_kit_round("BEAM.3D", tactical_kit_instant),
        tactical_kit_person("OFFICER_M.3D"), tactical_kit_mover("EJECTPOD.3D", 20, tactical_kit_flies, 40),
        object_type("DJP.3D", 2)};
    // Persons are launched (let out of craft and pods) and need a class of their type.
    std::vector<class_source> classes = {class_of("OBJECT", 0, {}), class_of("PERSON", TACTICAL_PERSON, {"OBJECT"})};
    // The class is added before the type so that types.size() is still the index the new type will
    // get. With ten fixed types the first model becomes type 10, which is TACTICAL_CREW, with
    // class CREW10 of the same number.
    for (const std::string& model : crew_models) {
        classes.push_back(class_of("CREW" + std::to_string(types.size()), static_cast<int16_t>(types.size()), {"PERSON"}));
        types.push_back(tactical_kit_person(model));
    }
    kit_.types(types);
    jump_portal_type = TACTICAL_PAD;
    kit_.classes(classes);
    kit_.regions({"Sol", "Terra"});
    // The region is looked up by name, so this has to come after the regions are made.
    surface()->surface_kind = tactical_kit_surface_kind;
    frame_ms = tactical_frame_ms;
    player_craft = nullptr;
    transit_state = 0;
    waypoint_sets_reset_all();
    // Done last, so that a test starts with no calls recorded while the world was being set up.
    clear_recorded_calls();
}

TacticalKit::~TacticalKit()
{
    // Objects from make belong to the kit, so their parts are freed first and then the objects
    // themselves are released.
    for (dynamic* object : objects_) {
        object->free_parts(false);
        dynamic_release(object);
    }
    // The slots keep their storage; what a test gave them (guns, contacts, relations) goes.
    for (dynamic* slot : slots_used_)
        slot->free_parts(false);
    // The lists still point at released objects and at slots, so each is emptied as a whole rather
    // than unlinked entry by entry.
    for (int i = 0; i < region_count; ++i)
        regions[i].objects = nullptr;
    waypoint_sets_reset_all();
    player_craft = nullptr;
    transit_state = 0;
    jump_portal_type = 0;
}

region* TacticalKit::space() const
{
    return kit_.region_named("Sol");
}

region* TacticalKit::surface() const
{
    return kit_.region_named("Terra");
}

void TacticalKit::set_up(dynamic& object, int16_t type, region* where, const vec3d& pos)
{
    object.objdef_index = type;
    object.objdef = &object_types[type];
    // Both definitions point at the shared type entry, not at a copy, so a change made through one
    // object reaches all objects of that type.
    object.motion_def = object.objdef;
    object.flags = DYN_FLAG_LIVE;
    object.status = STATUS_ACTIVE;
    object.region = where;
    object.radius = 10.0f;
    object.level_a = 100;
    object.crew_index = -1;
    object.nav_region = -1;
    object.order = ORDER_NONE;
    object.move_mode = MOVE_FOLLOW;
    object.map_flags = 3;
    frame3d_identity(object.orient);
    object.pos = pos;
    // The previous position starts equal to the current one, so the first frame sees no movement
    // from before the object was placed.
    object.prev_pos = pos;
    object.orient.origin = pos;
    // New objects go to the front, so the region lists the latest one first.
    object.next = where->objects;
    where->objects = &object;
}

dynamic* TacticalKit::make(int16_t type, region* where, const vec3d& pos)
{
    dynamic* const object = dynamic_allocate();
    set_up(*object, type, where, pos);
    object->slot = -1;
    objects_.push_back(object);
    return object;
}

dynamic* TacticalKit::make_slot(int n, int16_t type, region* where, const vec3d& pos)
{
    // Slots and record are built once for the kit; later calls only set up another slot.
    if (!slots_built_) {
        kit_.craft_slots();
        record_ = std::make_unique<WholeCraftRecord>();
        slots_built_ = true;
    }
    craft_slot& slot = craft_slots[n];
    set_up(slot, type, where, pos);
    // Remembered apart from objects_, since the destructor frees a slot's parts but must not
    // release its storage.
    slots_used_.push_back(&slot);
    return &slot;
}

void TacticalKit::arm(dynamic* object, int16_t round_type)
{
    // The gun count sits in the type entry, whereas the gun array and its round type belong to
    // this object.
    object->objdef->gun_count = 1;
    object->guns = new gun[1];
    object->guns[0].ammo = round_type;
}

void TacticalKit::think(dynamic* object)
{
    // No motion step runs here, so the work position is simply where the object stands now.
    motion_vec_a = object->pos;
    object->sweep_from = object->prev_pos;
    steer_requested = false;
    fire_permitted = false;
    tactical_kit_step(*object);
}

void TacticalKit::frame(dynamic* object)
{
    // The timers run down by one frame and stop at zero: 50 becomes 17, then 0 rather than -16.
    object->jink_timer = std::max(object->jink_timer - tactical_frame_ms, 0);
    object->ground_timer = std::max(object->ground_timer - tactical_frame_ms, 0);
    object->fp_timer_a = std::max(object->fp_timer_a - tactical_frame_ms, 0);  // a person's gait hold
    motion_vec_a = object->pos;
    object->sweep_from = object->prev_pos;
    if (object->is_person())
        object->fp_motion_step(tactical_frame_ms);
    else
        object->motion_step(tactical_frame_ms);
    // Cleared between the two steps: the motion step still sees what was left in them, and the
    // tactical step starts with neither set.
    steer_requested = false;
    fire_permitted = false;
    tactical_kit_step(*object);
    // A state that set the bit asks for no thrust of its own.
    if ((object->coll_flags & COLL_TOWED) != 0)
        object->speed = 0.0f;
    object->commit_position();
}

}  // namespace test_support
