// What a contact found by the collision pass does to the two objects: the momentum exchange along
// the contact line, impacts of munitions and light projectiles, craft against craft with their
// damage, munitions that struck, debris and fragments, and two attackers of one target spreading
// apart. Each reads the contact from the collision record written by the test that found it.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// Exchanges momentum between obj1 and obj2 along the line from `point` to obj2's centre `centre2`:
// obj1 leaves along it backwards, obj2 forwards, the momentum along it is kept. vel1 and vel2 are
// the velocities before the exchange, size1 and size2 the sizes the masses come from (cubes in
// space, squares on a planet surface). A kept object's velocity is left alone; no velocity is
// raised above the object's VMAX.
void collision_impulse(const vec3d& point, const vec3d& centre2, const vec3d& vel1, const vec3d& vel2, dynamic& obj1,
                       dynamic& obj2, float size1, float size2, float restitution, int surface, bool keep1, bool keep2);

// A munition or light projectile strikes the object.
void collision_shield_hit(dynamic& object, dynamic& projectile);
// Two objects that are not munitions strike each other; damage is done only when asked for.
void collide_ships(dynamic& a, dynamic& b, bool damage, bool keep_a, bool keep_b);
// The munition struck the target (null: another munition) and is destroyed.
void collide_weapon(dynamic& munition, dynamic* target);
// A light projectile of the region's second list struck the target.
void collide_debris(dynamic& target, dynamic& light);
// Two craft attacking one target came within reach: the smaller moves its goal aside.
void spread_same_target(dynamic& a, dynamic& b);
