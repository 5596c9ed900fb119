/*
 * Sets up two loaded regions, a table of object types and a player fighter, and then makes further
 * objects on request. The fighter and the walking person live in the global craft slots, while
 * make() allocates the others, which this class owns and the region lists only point to. The
 * constructor's order matters: types, regions and slots must exist before the player is filled in
 * from them.
 */
#include "support/sensor_world.h"

#include "core/command_switches.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "world/alliance.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/region_load.h"

namespace test_support {

namespace {

constexpr uint8_t sensor_surface_kind = 7;
constexpr int sensor_player_slot = 1;
constexpr int sensor_person_slot = 66;

object_type_source sensor_type(const char* model, int16_t code, uint32_t display, int32_t flags)
{
    object_type_source type = object_type(model, code, flags);
    type.type_flags = display;
    return type;
}

object_type_source sensor_missile_type()
{
    object_type_source type = sensor_type("ATA_WARRIOR.3D", OBJTYPE_WEAPON, 0x1001, OBJDEF_FLAG_MUNITION);
    type.def.min_range = 100.0f;
    type.def.max_range = 5000.0f;
    return type;
}

void sensor_set_up(dynamic& object, int16_t type, region* where, const vec3d& pos, uint8_t race)
{
    object.objdef_index = type;
    object.objdef = &object_types[type];
    object.flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
    object.status = STATUS_ACTIVE;
    object.region = where;
    object.radius = 10.0f;
    object.race = race;
    object.side = sensor_military;
    object.crew_index = -1;
    object.ident = ident_complete;
    frame3d_identity(object.orient);
    // The position is held twice, in pos and as the frame's origin; a test that moves an object by
    // hand has to keep both equal.
    object.pos = pos;
    object.orient.origin = pos;
}

void sensor_reset_views()
{
    player_craft = nullptr;
    viewed_object = nullptr;
    map_region = nullptr;
    cheats_enabled = 0;
    view_mode = 0;
    // With a count of -1 the loop in entry_of() does not run, so objects count as unlisted until
    // the list is built.
    contact_count = -1;
    contacts_region = nullptr;
}

}  // namespace

SensorWorld::SensorWorld()
{
    game_srand(1234);
    alliance_init();
    // The order must follow the SENSOR_ enumerators, which sensor_set_up() uses as indices into
    // object_types.
    kit_.types({
        object_type("NONE.3D", OBJTYPE_CARGO),
        sensor_type("FIGHTER.3D", OBJTYPE_FIGHTER, 0x1003, 0),
        sensor_type("CRUISER.3D", OBJTYPE_CRUISER, 0x1001, 0),
        sensor_type("PERSON.3D", OBJTYPE_PERSON, 0x401, 0),
        sensor_type("STATION.3D", OBJTYPE_STATION, 0x1001, 0),
        sensor_missile_type(),
        sensor_type("KNOWN.3D", OBJTYPE_CRUISER, 0x1201, 0),
    });
    kit_.regions({"Space", "Terra"});
    kit_.craft_slots();
    space = kit_.region_named("Space");
    terra = kit_.region_named("Terra");
    terra->surface_kind = sensor_surface_kind;
    space->next = terra;
    loaded_regions = space;
    // Has to come before the player is chosen, because it clears player_craft.
    sensor_reset_views();
    player = &craft_slots[sensor_player_slot];
    sensor_set_up(*player, SENSOR_FIGHTER, space, {}, sensor_player_race);
    player_craft = player;
    control().rtm_filter = sensor_filter_all;
}

SensorWorld::~SensorWorld()
{
    // The regions let go of their objects before the parts are freed. The objects themselves go
    // after this body, and before kit_, which is declared ahead of them.
    craft_slots[sensor_person_slot].region = nullptr;
    space->objects = nullptr;
    terra->objects = nullptr;
    for (const std::unique_ptr<dynamic>& object : objects_)
        object->free_parts(false);
    sensor_reset_views();
}

craft_control& SensorWorld::control()
{
    // Goes by slot, not by player_craft, so it still gives the fighter's control after walk().
    return craft_slots[sensor_player_slot];
}

dynamic* SensorWorld::make(int16_t type, const vec3d& pos, uint8_t race, region* where)
{
    // Held by pointer so that the addresses in the region lists survive growth of the vector.
    objects_.push_back(std::make_unique<dynamic>());
    dynamic* const made = objects_.back().get();
    made->slot = -1;
    sensor_set_up(*made, type, where != nullptr ? where : space, pos, race);
    dynamic** tail = &made->region->objects;
    while (*tail != nullptr)
        tail = &(*tail)->next;
    *tail = made;
    return made;
}

dynamic& SensorWorld::walk()
{
    dynamic& person = craft_slots[sensor_person_slot];
    sensor_set_up(person, SENSOR_PERSON, terra, {}, sensor_player_race);
    person.radius = 1.0f;
    player_craft = &person;
    return person;
}

int SensorWorld::entry_of(const dynamic* object)
{
    for (int k = 0; k < contact_count; ++k) {
        if (contact_list[k].object == object)
            return k;
    }
    return -1;
}

}  // namespace test_support
