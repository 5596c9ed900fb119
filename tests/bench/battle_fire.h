// Gunfire and missiles for the battle benches, launched as the game launches them, and what the
// benches read of them after each frame to check that their battle was one: rounds that flew and
// struck, missiles that flew and struck.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"

// A round of the type leaves `from` along `heading` (a unit vector) at the type's top speed, and
// flies as long as the launcher's gun range takes at that speed. A bench region has no scene to
// count it in, so it is linked at the head of the statics directly.
inline dynamic* battle_fire_round(region& where, int type, dynamic& launcher, const vec3d& from, const vec3d& heading)
{
    dynamic* const round = launch_light_object(&where, type, launcher);
    round->speed_set = static_cast<float>(object_types[type].vmax);
    round->life_ms = launch_flight_ms(launcher.objdef->gun_range, round->speed_set);
    vec3d ahead;
    round->face_towards(from, vec3d_add(ahead, from, heading));
    round->pos = round->orient.origin = round->prev_pos = round->sweep_from = from;
    vec3d_scale(round->vel, heading, round->speed_set);
    round->next = where.statics;
    where.statics = round;
    return round;
}

// A missile of the type leaves the launcher toward the target and homes on it; it is listed after
// its target, as the game lists it.
inline dynamic* battle_fire_missile(region& where, int type, dynamic& launcher, dynamic& target)
{
    vec3d toward;
    vec3d_sub(toward, target.pos, launcher.pos);
    vec3d look;
    frame3d_unrotate(look, launcher.orient, toward);
    dynamic* const missile = launch_toward(launcher, &where, type, vec3d{}, look, &target);
    where.insert_object(missile, &target);
    return missile;
}

// What a battle's rounds or missiles did, added up over the frames.
struct battle_tally {
    int flying = 0;     // at the last frame's end
    long struck = 0;    // ended on something
    double flown = 0.0; // metres, all of them together
};

// Read after a frame, before the next one purges what it ended. A round that expired was purged
// by the frame's update; one that struck in the frame's collision pass has spent its life (-1).
inline void battle_count_rounds(const region& where, int16_t type, battle_tally& tally)
{
    tally.flying = 0;
    for (const dynamic* r = where.statics; r != nullptr; r = r->next) {
        if (r->objdef_index != type)
            continue;
        vec3d step;
        tally.flown += vec3d_length(vec3d_sub(step, r->pos, r->sweep_from));
        if (r->life_ms == -1)
            ++tally.struck;
        else if (r->status == STATUS_ACTIVE)
            ++tally.flying;
    }
}

// A missile that struck in the frame's pass is no longer active and carries the pass's mark,
// which the next pass clears: each is counted once.
inline void battle_count_missiles(const region& where, int16_t type, battle_tally& tally)
{
    tally.flying = 0;
    for (const dynamic* m = where.objects; m != nullptr; m = m->next) {
        if (m->objdef_index != type)
            continue;
        vec3d step;
        tally.flown += vec3d_length(vec3d_sub(step, m->pos, m->sweep_from));
        if (m->status == STATUS_ACTIVE)
            ++tally.flying;
        else if ((m->coll_flags & COLL_PASS_MARK) != 0)
            ++tally.struck;
    }
}

// Fails the run with the first thing its world did not do; true when it did all.
inline bool battle_expect(benchmark::State& state, bool done, const char* what)
{
    if (done)
        return true;
    char failure[160];
    std::snprintf(failure, sizeof failure, "the battle's world stood still: %s", what);
    state.SkipWithError(failure);
    return false;
}
