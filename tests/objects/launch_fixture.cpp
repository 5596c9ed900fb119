/*
 * Builds a small armed world before each test and takes it down afterwards. SetUp works from data
 * to live world: object types first, then classes whose indexes match the types, then model groups
 * carrying the launch points, and last the region load. Tests place objects through make and read
 * the region's two linked lists back as vectors. The frame time, player pointers and recorded
 * calls are globals shared with the code being tested, so SetUp and TearDown between them put
 * these back to known values.
 */
#include "launch_fixture.h"

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "objects/craft_slots.h"
#include "objects/model_tags.h"
#include "objects/player_target.h"
#include "support/collision_meshes.h"
#include "world/contact_list.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace launch_test {

namespace {

using test_support::class_of;
using test_support::model_node;
using test_support::object_type;
using test_support::tag_source;

constexpr int32_t fixture_beam_flag = 0x20000;
constexpr uint32_t fixture_space_missile = 0x1000;

// Takes a by value and appends to that copy, so the lists passed in stay unchanged and calls can
// be nested to join more than two.
std::vector<tag_source> fixture_join(std::vector<tag_source> a, const std::vector<tag_source>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

void LaunchFixture::SetUp()
{
    saved_frame_ms_ = frame_ms;
    frame_ms = 40;
    // Sized to LT_COUNT up front, so each entry is filled by its enum value and the table order
    // matches the type indexes.
    std::vector<object_type_source> types(LT_COUNT);
    types[LT_NONE] = object_type("NONE.3D", 1);
    types[LT_ROUND] = object_type("ROUND.3D", 0, OBJDEF_FLAG_MUNITION);
    types[LT_ROUND].def.vmax = launch_round_speed;
    types[LT_ROUND].def.energy = launch_round_energy;
    // Longer than a fighter's shot needs: 2000 of range at 1000 per second takes 2000 ms, so a
    // test can tell a life cut to the range from the type's own life.
    types[LT_ROUND].def.life_ms = 5000;
    types[LT_BEAM] = object_type("BEAM.3D", 0, OBJDEF_FLAG_MUNITION | fixture_beam_flag);
    types[LT_BEAM].def.life_ms = 800;
    types[LT_MISSILE] = object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION);
    types[LT_MISSILE].def.vmin = 100;
    types[LT_MISSILE].def.subtype = 4;
    types[LT_MISSILE].def.min_range = 100.0f;
    types[LT_MISSILE].def.max_range = 5000.0f;
    types[LT_MISSILE].def.acquire_ms = 500;
    types[LT_MISSILE].type_flags = fixture_space_missile;
    types[LT_FIGHTER] = object_type("FIGHTER.3D", 22);
    types[LT_FIGHTER].def.gun_range = launch_fighter_range;
    types[LT_FIGHTER].def.gun_charge = launch_fighter_charge;
    types[LT_FIGHTER].def.vmax = 300;
    types[LT_FIGHTER].def.reload_ms = 4000;
    types[LT_CARRIER] = object_type("CARRIER.3D", 24);
    types[LT_CARRIER].def.gun_range = launch_carrier_range;
    types[LT_CARRIER].def.gun_charge = launch_carrier_charge;
    types[LT_POD] = object_type("POD.3D", 2);
    types[LT_POD].def.vcruise = 50;
    types[LT_CARGO1] = object_type("CARGO1.3D", 4);
    types[LT_CARGO2] = object_type("CARGO2.3D", 4);
    types[LT_CARGO2].def.spin[0] = 3;
    types[LT_DRONE] = object_type("PROBE.3D", 12);
    kit_.types(types);

    // OBJECT takes index 0, the place of LT_NONE, so the loop below pushes class n at position n
    // and classes[LT_FIGHTER] finds the right entry.
    std::vector<test_support::class_source> classes = {class_of("OBJECT", 0, {})};
    const char* const names[LT_COUNT] = {"", "ROUND", "BEAM", "MISSILE", "FIGHTER", "CARRIER",
                                         "POD", "CARGO1", "CARGO2", "DRONE"};
    for (int type = 1; type < LT_COUNT; ++type)
        classes.push_back(class_of(names[type], static_cast<int16_t>(type), {"OBJECT"}));
    classes[LT_FIGHTER].guns = std::vector<std::string>(2, "ROUND");
    classes[LT_FIGHTER].missiles = {{{4, "MISSILE"}}};
    classes[LT_CARRIER].turrets = std::vector<std::string>(2, "ROUND");
    classes[LT_CARRIER].guns = std::vector<std::string>{"BEAM"};
    classes[LT_CARRIER].fighters = {{{1, "FIGHTER"}}};
    // One unit against the model's two TAG_POD points, so escape index 1 has a launch point but no
    // class entry.
    classes[LT_CARRIER].escape_units = std::vector<std::string>{"POD"};
    kit_.classes(classes);
    kit_.regions({"Sol"});
    sol_ = kit_.region_named("Sol");

    const auto keep = [](object_group* group) { group->flags |= OBJECT_GROUP_KEEP; };
    // The fighter's body is a box of its radius, for lines of fire to meet.
    std::unique_ptr<dvModel> fighter =
        model_node("body", fixture_join({{TAG_GUN, dvVector(0, 2, 0), dvVector(0, 2, 1)},
                                         {TAG_GUN, dvVector(0, -2, 0), dvVector(0, -2, 1)}},
                                        {{TAG_MISSILE, dvVector(0, 0, 0), dvVector(0, 0, 1)}}));
    const float r = launch_fighter_radius;
    test_support::give_box_mesh(*fighter, dvVector(-r, -r, -r), dvVector(r, r, r));
    keep(kit_.group("FIGHTER.3D", launch_fighter_radius, std::move(fighter)));
    // Each tag holds a point and a second one moved one unit along z, the model axis that becomes
    // the object's nose.
    const std::vector<tag_source> turrets = {{TAG_TURRET, dvVector(0, 10, 0), dvVector(0, 10, 1)},
                                             {TAG_TURRET, dvVector(0, -10, 0), dvVector(0, -10, 1)}};
    const std::vector<tag_source> beam_gun = {{TAG_GUN, dvVector(0, 0, 50), dvVector(0, 0, 51)}};
    const std::vector<tag_source> bay_and_pods =
        fixture_join(test_support::tags_of_kind(TAG_SHIP, 1), test_support::tags_of_kind(TAG_POD, 2));
    keep(kit_.group("CARRIER.3D", launch_carrier_radius,
                    model_node("hull", fixture_join(fixture_join(turrets, beam_gun), bay_and_pods))));
    keep(kit_.group("ROUND.3D", 1.0f, model_node("round")));
    keep(kit_.group("PROBE.3D", 5.0f, model_node("drone")));
    region_load(sol_, false, false);
    // Cleared after the load, so a test sees only the calls its own actions record.
    clear_recorded_calls();
    // Differs from the -1 that a missile launch is expected to leave.
    contact_count = 0;
}

void LaunchFixture::TearDown()
{
    // Both may point at objects of the region, so they are cleared before free_regions.
    player_craft = nullptr;
    player_target = nullptr;
    free_regions();
    // The caches are reached through the group list, so they are freed before the flushing starts.
    for (object_group* g = group_newest; g != nullptr; g = g->older)
        test_support::free_collision_caches(*g);
    while (flush_groups()) {
    }
    frame_ms = saved_frame_ms_;
    clear_recorded_calls();
}

// The third argument is a point one unit along +x from pos, which sets the facing.
dynamic* LaunchFixture::make(int type, const vec3d& pos)
{
    dynamic* const object = sol_->create_object(type, pos, {pos.x + 1.0, pos.y, pos.z});
    return object;
}

// Follows the next links from the head, so the result keeps list order and is a snapshot: later
// launches don't show in it.
std::vector<dynamic*> LaunchFixture::objects() const
{
    std::vector<dynamic*> seen;
    for (dynamic* object = sol_->objects; object != nullptr; object = object->next)
        seen.push_back(object);
    return seen;
}

std::vector<dynamic*> LaunchFixture::statics() const
{
    std::vector<dynamic*> seen;
    for (dynamic* object = sol_->statics; object != nullptr; object = object->next)
        seen.push_back(object);
    return seen;
}

}  // namespace launch_test
