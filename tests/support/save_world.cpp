/*
 * Builds a small world with two regions and fills it with linked state for save tests. The
 * constructor sets up the types, classes, groups and regions, then loads Alpha from a scene file
 * it has just written. populate() adds objects, craft, anomalies, events and waypoints that point
 * at one another, much of it in globals shared by the whole program. empty() clears those globals
 * again, and the destructor runs it so that they do not carry over to the next test.
 */
#include "support/save_world.h"

#include <gtest/gtest.h>

#include "ai/item_manager.h"
#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "tools/data_writers/group_file_writer.h"
#include "world/anomalies.h"
#include "world/event_queue.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/region_tios.h"
#include "world/routes.h"
#include "world/waypoint_sets.h"

namespace test_support {

namespace {

// Three parts of one model stand 1000 apart along x. The second has its hit points set and the
// third its status, so the instances differ in more than position.
group_node_source save_world_scene()
{
    group_node_source root;
    root.name = "ALPHA";
    root.radius = 1e6f;
    group_node_source part_model;
    part_model.name = "PART.3D";
    root.members = {part_model};
    for (int i = 0; i < 3; ++i) {
        group_instance_source part;
        part.objdef_index = SAVE_WORLD_PART;
        part.orient.origin = {1000.0 * i, 0, 0};
        root.instances.push_back(part);
    }
    root.instances[1].hit_points = 90;
    root.instances[2].status = 0x81;
    return root;
}

}  // namespace

// Follows the region's next links, so the result is in list order, and empty for a region without
// objects. The region itself must not be null.
std::vector<dynamic*> region_objects(const region* where)
{
    std::vector<dynamic*> objects;
    for (dynamic* object = where->objects; object != nullptr; object = object->next)
        objects.push_back(object);
    return objects;
}

SaveWorld::SaveWorld()
{
    // An entry's place in this vector is its type index, the number that create_object and init
    // are given later.
    std::vector<object_type_source> types(SAVE_WORLD_TYPE_COUNT);
    types[0] = object_type("NONE.3D", 1);
    types[SAVE_WORLD_PART] = object_type("PART.3D", OBJTYPE_STATION);
    types[SAVE_WORLD_FIGHTER] = object_type("FIGHTER.3D", OBJTYPE_FIGHTER);
    types[SAVE_WORLD_CRUISER] = object_type("CRUISER.3D", OBJTYPE_CRUISER);
    types[SAVE_WORLD_ROCK] = object_type("ROCK.3D", OBJTYPE_ASTEROID);
    types[SAVE_WORLD_PERSON] = object_type("PERSON.3D", OBJTYPE_PERSON);
    kit_.types(types);
    kit_.classes({class_of("OBJECT", 0, {}), class_of("PART", SAVE_WORLD_PART, {"OBJECT"}),
                  class_of("FIGHTER", SAVE_WORLD_FIGHTER, {"OBJECT"}), class_of("CRUISER", SAVE_WORLD_CRUISER, {"OBJECT"}),
                  class_of("ROCK", SAVE_WORLD_ROCK, {"OBJECT"}), class_of("PERSON", SAVE_WORLD_PERSON, {"OBJECT"})});
    for (const char* name : {"PART.3D", "FIGHTER.3D", "CRUISER.3D", "ROCK.3D", "PERSON.3D"})
        kit_.group(name, 10.0f, model_node(name))->flags |= OBJECT_GROUP_KEEP;
    kit_.regions({"Alpha", "Beta"});
    alpha_ = kit_.region_named("Alpha");
    beta_ = kit_.region_named("Beta");
    kit_.craft_slots();
    const std::vector<uint8_t> scene = group_file_image(save_world_scene());
    files_.raw("Alpha.3DC", {reinterpret_cast<const char*>(scene.data()), scene.size()});
    // EXPECT, since ASSERT returns from the function and cannot be used in a constructor.
    EXPECT_TRUE(files_.start());
    region_load(alpha_, false, false);
}

SaveWorld::~SaveWorld()
{
    empty();
    // Repeats until a call reports nothing more to flush, after the world's objects have gone.
    while (flush_groups()) {
    }
}

// The order matters: the rock and the fighter come first because later links take their addresses,
// and the command craft is placed before the wing that escorts it.
void SaveWorld::populate()
{
    rock = alpha_->create_object(SAVE_WORLD_ROCK, {100, 0, 0}, {200, 0, 0});
    fighter = alpha_->create_object(SAVE_WORLD_FIGHTER, {0, 100, 0}, {0, 200, 0});
    person = alpha_->create_object(SAVE_WORLD_PERSON, {0, 0, 100}, {0, 0, 200});
    far_rock = beta_->create_object(SAVE_WORLD_ROCK, {5, 5, 5}, {6, 5, 5});
    fighter->target = rock;
    fighter->leader = &craft_slots[0];
    fighter->pilot_name = new char[5]{"Kirk"};
    // Creation already equips a person; replacing its kit would orphan the one it was given.
    person->items->setStance(STANCE_PRONE);

    craft_slot& command = craft_slots[0];
    command.init(alpha_, SAVE_WORLD_CRUISER, nullptr, true);
    alpha_->insert_object(&command, nullptr);
    // The cast picks craft_control's target; dynamic has a member of that name too, the one set on
    // the fighter above.
    static_cast<craft_control&>(command).target = fighter;
    command.atv_units[3] = rock;
    craft_slot& wing = craft_slots[1];
    wing.init(alpha_, SAVE_WORLD_FIGHTER, nullptr, true);
    alpha_->insert_object(&wing, nullptr);
    wing.escort_target = &command;
    player_craft = &command;

    anomaly* const gate = anomaly_create(alpha_, 9000);
    gate->state = ANOMALY_IN_TRANSIT;
    anomaly_create(alpha_, 4000)->state = ANOMALY_TRANSIT_OVER;
    fighter->anomaly = gate;

    auto* const cell = new TIO;
    cell->id = 7;
    cell->key = 3;
    cell->object = rock;
    alpha_->add_tio(cell);
    // Alpha now holds a cell of each kind, one plain and one flagged as not saved.
    auto* const hidden = new TIO;
    hidden->flags = TIO_NOT_SAVED;
    alpha_->add_tio(hidden);

    // The two events go to separate lists, one in minutes and one in milliseconds, and empty() has
    // to free both.
    event_add(EVENT_ONE_OFF, nullptr, 120, &minute_events, 0, 44, 0);
    event_add(EVENT_CYCLIC, nullptr, 5000, &ms_events, 250, 45, 0);

    // Set 1 mixes both kinds of waypoint: a fixed point in the other region, then one tied to the
    // rock. The person entry below refers to the set by its number.
    waypoint_set& set = waypoint_sets[1];
    set.kind[0] = WAYPOINT_FIXED;
    set.pos[0] = {1, 2, 3};
    set.region[0] = beta_;
    set.action[0] = WAYPOINT_PROCEED;
    set.kind[1] = WAYPOINT_OBJECT;
    set.object[1] = rock;
    set.action[1] = WAYPOINT_WAIT;
    person_waypoint_set[4] = 1;

    recently_ordered[0] = fighter;
    priority_targets[2] = &craft_slots[0];
    comm_log_lines[0] = "first";
    comm_log_lines[3] = "second";
    weather_override[0] = 3;
}

void SaveWorld::empty()
{
    free_regions();
    events_free(&minute_events);
    events_free(&ms_events);
    route_free_all();
    waypoint_sets_reset_all();
    // These are the two slots populate() fills. Their parts are freed first, while the slot still
    // holds its values. Assigning a default dynamic then wipes the object state, so the slot
    // number and the mtd_states pointer are put back afterwards.
    for (int slot : {0, 1}) {
        craft_slot& held = craft_slots[slot];
        held.free_parts(false);
        lock_record* const kept = held.mtd_states;
        static_cast<dynamic&>(held) = dynamic{};
        held.slot = static_cast<int16_t>(slot);
        held.mtd_states = kept;
    }
    // These globals point at the slots and at objects of the regions freed above, so they are
    // cleared as well.
    player_craft = nullptr;
    std::fill(std::begin(recently_ordered), std::end(recently_ordered), nullptr);
    std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
    comm_log_lines = {};
    weather_override[0] = 0;
}

}  // namespace test_support
