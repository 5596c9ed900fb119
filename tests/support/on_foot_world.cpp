/*
 * Sets up a small world for tests of people on foot: object types, classes, a ground region, a
 * space region, and a player with a crew record and an item manager. The constructor fills the
 * global tables first, then the regions and slots, and last the player and the input and view
 * globals that depend on them. Further people come from make_person, and launched reports the
 * other objects found in a region. The destructor detaches the globals from the fixture's members
 * before those members go away.
 */
#include "support/on_foot_world.h"

#include <algorithm>

#include "ai/fp_input.h"
#include "ai/fp_move_steps.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "model/model_tag.h"
#include "objects/craft_slots.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "ship/crew_classes.h"
#include "ship/person.h"
#include "support/collision_meshes.h"
#include "tests/ai/item_table_kit.h"
#include "world/alliance.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/transit_state.h"

namespace on_foot_test {

namespace {

using test_support::class_of;
using test_support::model_node;
using test_support::object_type;

constexpr int world_player_slot = 66;
constexpr uint8_t world_surface_kind = 7;
constexpr int16_t world_crew_health = 100;

object_type_source world_thrown(const char* model)
{
    object_type_source type = object_type(model, 0, OBJDEF_FLAG_MUNITION);
    type.def.vmin = static_cast<int32_t>(of_grenade_vmin);
    return type;
}

// Type index and type pointer are set together, and the position is written both to pos and to the
// origin of orient, so that each pair agrees. The origin comes after the identity call, which
// resets the frame.
void world_place(dynamic& person, region* where, const vec3d& pos)
{
    person.objdef_index = OF_PERSON;
    person.objdef = &object_types[OF_PERSON];
    person.flags = DYN_FLAG_LIVE;
    person.status = STATUS_ACTIVE;
    person.region = where;
    person.radius = 2.0f;
    person.move_mode = MOVE_FOLLOW;
    person.on_ground = 1;
    person.fp_move_state = 255;
    person.fp_selected = -1;
    frame3d_identity(person.orient);
    person.pos = pos;
    person.orient.origin = pos;
}

}  // namespace

OnFootWorld::OnFootWorld()
{
    // Turning reads the sine table, which the game fills at start-up.
    sine_table_fill();
    // The rifle's model: its muzzle 0.5 ahead of the person at eye height, pointing ahead.
    rifle_model = model_node("rifle", {{TAG_GUN, dvVector(0, 1.2f, 0.5f), dvVector(0, 1.2f, 1.5f)}}).release();
    // The node was released from its smart pointer, so the fixture owns it. The registry holds
    // only a plain pointer, which the destructor removes before deleting the node.
    rifle_model->name = "ITEM5";
    model_registry.push_back(rifle_model);
    // The table is indexed by the OF_ constants, so each type's position is the number that
    // objects carry as objdef_index.
    std::vector<object_type_source> types(OF_COUNT);
    types[OF_NONE] = object_type("NONE.3D", 1);
    types[OF_PERSON] = object_type("PERSON.3D", 5);
    types[OF_PERSON].def.rates[0] = types[OF_PERSON].def.rates[1] = types[OF_PERSON].def.rates[2] = 90.0f;
    types[OF_PERSON].def.gun_range = of_person_gun_range;
    types[OF_PERSON].def.gun_charge = of_person_refire_ms;
    types[OF_FRAG] = world_thrown("GRENADE_FRAG.3D");
    types[OF_PROX] = world_thrown("GRENADE_PROX.3D");
    types[OF_PROX].def.life_ms = of_prox_life_ms;
    types[OF_MINE] = world_thrown("APM.3D");
    types[OF_SHOT] = object_type("SHOTs1r.3D", 0, OBJDEF_FLAG_MUNITION);
    types[OF_SHOT].def.vmax = 500;
    kit.types(types);
    std::vector<test_support::class_source> classes = {class_of("OBJECT", 0, {})};
    const char* const names[OF_COUNT] = {"", "PERSON", "FRAG", "PROX", "MINE", "SHOT"};
    // Starts at 1 because the list already holds the abstract OBJECT. From there each class has
    // its type's number as concrete index, so PERSON gets 1 and FRAG 2.
    for (int type = 1; type < OF_COUNT; ++type)
        classes.push_back(class_of(names[type], static_cast<int16_t>(type), {"OBJECT"}));
    kit.classes(classes);
    kit.regions({"Space", "Terra"});
    // These point into the loaded region table, so they are looked up only after the kit has
    // loaded it.
    terra = kit.region_named("Terra");
    space = kit.region_named("Space");
    terra->surface_kind = world_surface_kind;
    std::unique_ptr<dvModel> body = model_node("body");
    test_support::give_box_mesh(*body, dvVector(-2, -2, -2), dvVector(2, 2, 2));
    // The kit owns this group, and the keep flag protects it from the flush in this fixture's
    // destructor, which runs before the kit's own clean-up.
    kit.group("PERSON.3D", 2.0f, std::move(body))->flags |= OBJECT_GROUP_KEEP;
    region_load(terra, false, false);
    region_load(space, false, false);
    kit.craft_slots();
    alliance_init();

    record = std::make_unique<GAMER_CLASS>();
    record->crew[0] = std::make_unique<FLIGHT_ENGINEER_CLASS>();
    crew = record->crew[0].get();
    crew->setHealth(world_crew_health);
    gamer = record.get();

    item_kit::fill_table();
    item_kit::kind(of_prox_kind, 226, "0", {item_kit::mode(226, 1, 1.0f, 0.0f, 10)});
    item_kit::kind(of_mine_kind, 238, "0", {item_kit::mode(238, 1, 1.0f, 0.0f, 10)});
    // Slot 66 is the last of the 67.
    player = &craft_slots[world_player_slot];
    world_place(*player, terra, {});
    // Matches crew[0] of the record made above; people from make_person get -1 instead.
    player->crew_index = 0;
    items.setup(inventory, false, 0, player);
    items.setStance(STANCE_STAND);
    player->items = &items;
    player_craft = player;

    fp_input_reset();
    // With this size the pointer set below rests at (320, 240), the middle of the screen.
    screen_width = 640;
    screen_height = 480;
    *fp_input.mouse_x = screen_width / 2;
    *fp_input.mouse_y = screen_height / 2;
    view_mode = 0;
    transit_state = 0;
    fp_look_pitch = 0;
    // 40 ms a frame is 25 frames a second.
    frame_ms = 40;
}

OnFootWorld::~OnFootWorld()
{
    // The player's manager is a member of this fixture, not a heap object, so the slot must let go
    // of it before the regions and the slots are freed.
    player->items = nullptr;
    player_craft = nullptr;
    gamer = nullptr;
    free_regions();
    while (flush_groups()) {
    }
    item_mgr_table_free();
    fp_input_reset();
    std::erase(model_registry, rifle_model);
    delete rifle_model;
}

dynamic* OnFootWorld::make_person(const vec3d& pos, bool in_space)
{
    region* const where = in_space ? space : terra;
    dynamic* const person = where->create_object(OF_PERSON, pos, {pos.x + 1.0, pos.y, pos.z});
    world_place(*person, where, pos);
    person->crew_index = -1;
    person->gun_charge = 0;  // ready to fire
    // One zeroed count per item definition, so the person has just the rifle and 90 rounds set
    // below. The item table must be filled by now to give the length, and the vector keeps the
    // array alive for the manager.
    other_inventories.push_back(std::make_unique<int16_t[]>(item_def_count));
    int16_t* const stock = other_inventories.back().get();
    stock[item_kit::rifle_item] = 1;
    stock[item_kit::rifle_ammo] = 90;
    // The person owns its manager, as an equipped person does.
    dvItemMgr& own = *new dvItemMgr;
    own.setup(stock, false, 0, person);
    own.setStance(STANCE_STAND);
    own.setGait(GAIT_STOP);
    own.selectWeapon(item_kit::kit_rifle);
    own.hold(item_kit::kit_rifle);
    // The kit the person got when it was made gives way to this one.
    delete person->items;
    person->items = &own;
    persons.push_back(person);
    return person;
}

void OnFootWorld::player_in(region* where)
{
    player->region = where;
    // Only a move to space changes on_ground; a later move to terra leaves it at 0. The regions'
    // object lists are not touched.
    if (where == space)
        player->on_ground = 0;
}

std::vector<dynamic*> OnFootWorld::launched(region* where) const
{
    std::vector<dynamic*> seen;
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        // Whatever is neither the player nor from make_person counts as launched, of any type, in
        // the order of the region's list.
        if (object != player && std::find(persons.begin(), persons.end(), object) == persons.end())
            seen.push_back(object);
    }
    return seen;
}

}  // namespace on_foot_test
