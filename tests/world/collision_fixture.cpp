/*
 * Builds the small world the collision tests run in and places objects in it. One table drives the
 * setup: each row yields an object type, and each row after the first also a class and a box model
 * sized by its radius. Objects are then made in the region that setup stores in sol_, and teardown
 * frees the regions before it turns to the model groups.
 */
#include "collision_fixture.h"

#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/object_lifetime.h"
#include "support/collision_meshes.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace collision_test {

namespace {

struct fixture_type {
    const char* file;
    int16_t code;
    int32_t flags;
    float radius;
};

// Indexed by the col_ enum, so the rows must keep that order; a new enumerator needs its row at
// the same place.
const fixture_type fixture_types[col_type_count] = {
    {"NONE.3D", 0, 0, 1.0f},
    {"FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES, 10.0f},
    {"STATION.3D", OBJTYPE_STATION, OBJDEF_FLAG_INSTALLATION, 200.0f},
    {"MISSILE.3D", 0, OBJDEF_FLAG_MUNITION, 2.0f},
    {"DART.3D", 0, OBJDEF_FLAG_MUNITION, 2.0f},
    {"MINE.3D", OBJTYPE_MINE, OBJDEF_FLAG_MUNITION, 3.0f},
    {"GRENADE.3D", OBJTYPE_GRENADE, 0, 1.0f},
    {"PERSON.3D", OBJTYPE_PERSON, 0, 1.0f},
    {"ROCK.3D", OBJTYPE_ASTEROID, 0, 50.0f},
    {"LASER.3D", 0, 0, 1.0f},
    {"CIVIL.3D", OBJTYPE_CIVIL, 0, 10.0f},
    {"GUNSHIP.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES, 10.0f},
};

}  // namespace

// No range check: type must be at least 0 and below col_type_count.
float collision_radius(int16_t type)
{
    return fixture_types[type].radius;
}

void CollisionFixture::SetUp()
{
    using test_support::class_of;
    std::vector<object_type_source> types;
    std::vector<test_support::class_source> classes{class_of("OBJECT", 0, {})};
    for (int16_t i = 0; i < col_type_count; ++i) {
        const fixture_type& t = fixture_types[i];
        object_type_source type = test_support::object_type(t.file, t.code, t.flags);
        type.def.vmax = 1000;
        type.def.hull_max = 1000;
        type.def.energy = 40;
        types.push_back(type);
        // Index 0 already belongs to the OBJECT class that the others derive from.
        if (i != 0)
            classes.push_back(class_of("C" + std::to_string(i), i, {"OBJECT"}));
    }
    types[col_fighter].def.vmax = 300;
    types[col_fighter].def.hull_max = 100;
    // Random-effect munitions make no blast.
    types[col_dart].def.subtype = 4;
    kit_.classes(classes);
    kit_.types(types);
    kit_.regions({"Sol"});
    kit_.craft_slots();
    for (int16_t i = 1; i < col_type_count; ++i) {
        const float r = fixture_types[i].radius;
        // The box reaches r along each axis, so its corners lie outside the sphere of that radius:
        // about 17.3 from the centre for a radius of 10.
        object_group* const group =
            kit_.group(fixture_types[i].file, r, test_support::box_model(dvVector(-r, -r, -r), dvVector(r, r, r)));
        group->flags |= OBJECT_GROUP_KEEP;
    }
    sol_ = kit_.region_named("Sol");
    // Must agree with collision_frame_s, which sweep_to uses for the same frame in seconds.
    frame_ms = 33;
}

void CollisionFixture::TearDown()
{
    free_regions();
    for (object_group* g = group_newest; g != nullptr; g = g->older)
        test_support::free_collision_caches(*g);
    while (flush_groups()) {
    }
}

void CollisionFixture::sweep_to(dynamic& object, const vec3d& pos)
{
    vec3d step;
    vec3d_scale(step, object.vel, static_cast<float>(collision_frame_s));
    vec3d_sub(object.sweep_from, pos, step);
    // prev_pos holds the end of the sweep, not its start. With a velocity of 300 along x and pos
    // at 0, sweep_from.x is -9.9.
    object.prev_pos = pos;
    object.pos = pos;
    object.orient.origin = pos;
}

dynamic* CollisionFixture::make(int16_t type, const vec3d& pos, const vec3d& vel)
{
    dynamic* const object = sol_->create_object(type, pos, {pos.x + 1.0, pos.y, pos.z});
    object->vel = vel;
    object->shield = 0;
    object->last_collider = nullptr;
    object->grace_ms = 0;
    // Comes after the velocity is set, because sweep_to derives the start of the path from it.
    sweep_to(*object, pos);
    return object;
}

dynamic* CollisionFixture::light(int16_t type, dynamic* launcher, const vec3d& from, const vec3d& to)
{
    dynamic* const object = dynamic_allocate();
    object->place(sol_, type, launcher);
    object->status = STATUS_ACTIVE;
    object->sweep_from = from;
    object->prev_pos = object->pos = object->orient.origin = to;
    // Pushed at the head of the list, so the newest projectile comes first.
    object->next = sol_->statics;
    sol_->statics = object;
    return object;
}

}  // namespace collision_test
