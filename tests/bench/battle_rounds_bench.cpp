// A battle region of 2,000 objects at 33 ms frames: 800 craft on a lattice (fighters holding
// station, freighters, a few stations), 400 guided missiles and 800 gun rounds flying through it
// in lanes between the craft rows, so that nothing meets. Missiles that leave the battle come back
// in at its other side; rounds fly the game's round life, and as many as ran out are fired again
// into their lanes between the frames, so the mix stays the same however long the run. Reports
// simulated seconds per second of the frames and the collision pass's share of that time, and the
// allocations of the frames' steady state, which must be none; fails when the rounds did not fly
// or the counts changed.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/battle_fire.h"
#include "bench/collision_share.h"
#include "bench/frame_steps.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"

namespace {

using test_support::class_of;
using test_support::object_type;

constexpr int battle_frame_ms = 33;
constexpr int battle_warm_frames = 30;
constexpr int battle_craft = 800;
constexpr int battle_missiles = 400;
constexpr int battle_rounds = 800;
// The craft lattice: 10 x 10 x 8 points this far apart.
constexpr int battle_rows = 10;
constexpr int battle_layers = 8;
constexpr double battle_spacing = 250.0;
// Lanes run along x half-way between the lattice's rows and layers.
constexpr double battle_lane_offset = 0.5 * battle_spacing;
constexpr int battle_lanes = battle_rows * battle_layers;
// What leaves the battle past this x comes back in this much farther back.
constexpr double battle_far_x = battle_rows * battle_spacing;
constexpr double battle_wrap = battle_far_x + 2.0 * battle_spacing;
// The missiles home on a beacon far ahead, so they keep flying along their lanes.
constexpr double battle_beacon_x = 1.0e6;
// Rounds fly this far before their life ends, and are fired again from the near side.
constexpr int32_t battle_gun_range = 2000;
constexpr double battle_near_x = -battle_spacing;
constexpr int battle_timed_frames = 300;

enum : int16_t {
    BATTLE_NONE,
    BATTLE_FIGHTER,
    BATTLE_FREIGHTER,
    BATTLE_STATION,
    BATTLE_MISSILE,
    BATTLE_ROUND,
};

class BattleRegion {
public:
    BattleRegion()
    {
        sine_table_fill();
        game_srand(11);
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", BATTLE_FIGHTER, {"OBJECT"}),
                      class_of("FREIGHTER", BATTLE_FREIGHTER, {"OBJECT"}), class_of("STATION", BATTLE_STATION, {"OBJECT"}),
                      class_of("MISSILE", BATTLE_MISSILE, {"OBJECT"}), class_of("ROUND", BATTLE_ROUND, {"OBJECT"})});
        object_type_source fighter = object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES);
        fighter.def.vmax = 300;
        fighter.def.vcruise = 200;
        fighter.def.accel = 50.0f;
        fighter.def.gun_range = battle_gun_range;
        object_type_source freighter = object_type("FREIGHTER.3D", OBJTYPE_TRANSPORT);
        freighter.def.vmax = 100;
        freighter.def.accel = 10.0f;
        object_type_source missile = object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION);
        missile.def.vmax = 600;
        missile.def.vcruise = 400;
        missile.def.vmin = 100;
        missile.def.accel = 50.0f;
        object_type_source round = object_type("ROUND.3D", 0);
        round.def.vmax = 1000;
        round.def.energy = 40;
        kit_.types({object_type("NONE.3D", 0), fighter, freighter, object_type("STATION.3D", OBJTYPE_STATION), missile,
                    round});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        for (const char* file : {"FIGHTER.3D", "FREIGHTER.3D", "STATION.3D", "MISSILE.3D", "ROUND.3D"})
            kit_.group(file, 10.0f, test_support::model_node(file));
        sol_ = kit_.region_named("Sol");
        sol_->loaded = 1;
        tail_ = &sol_->objects;
        populate();
    }
    BattleRegion(const BattleRegion&) = delete;
    BattleRegion& operator=(const BattleRegion&) = delete;
    ~BattleRegion()
    {
        sol_->free_lists();
        sol_->loaded = 0;
    }

    void frame()
    {
        frames_.run(sol_, battle_frame_ms);
        bring_back(sol_->objects);
    }

    // Fires into their lanes, one after the other, as many rounds as ran out; ages the wrecks.
    void resupply()
    {
        battle_count_rounds(*sol_, BATTLE_ROUND, rounds_done_);
        battle_count_missiles(*sol_, BATTLE_MISSILE, missiles_done_);
        for (int i = rounds_done_.flying; i < battle_rounds; ++i)
            fire_round(lane_point(next_lane_++ % battle_lanes, battle_near_x));
        sol_->step_objects();
    }

    void restart_counts()
    {
        frames_.restart();
        rounds_done_ = battle_tally{};
        missiles_done_ = battle_tally{};
    }

    void report(benchmark::State& state) const { frames_.report(state); }

    // Over the timed frames the rounds flew at their speed (none meets anything here), and after
    // the last launches the rounds and missiles in flight are those the mix holds.
    void check(benchmark::State& state) const
    {
        const double least_flown = 0.9 * battle_rounds * object_types[BATTLE_ROUND].vmax * frames_.simulated();
        battle_tally rounds_now;
        battle_count_rounds(*sol_, BATTLE_ROUND, rounds_now);
        battle_expect(state, rounds_done_.flown >= least_flown, "the rounds flew short of their speed")
            && battle_expect(state, missiles_done_.flown > 0.0, "no missile moved")
            && battle_expect(state, rounds_now.flying == battle_rounds, "rounds in flight went missing")
            && battle_expect(state, missiles_done_.flying == battle_missiles, "missiles in flight went missing");
    }

private:
    static vec3d lane_point(int lane, double x)
    {
        return vec3d{x, (lane % battle_rows) * battle_spacing + battle_lane_offset,
                     (lane / battle_rows) * battle_spacing + battle_lane_offset};
    }

    dynamic* add(int16_t type, const vec3d& pos)
    {
        dynamic* const object = dynamic_allocate();
        object->init(sol_, type, nullptr, false);
        object->pos = object->orient.origin = object->prev_pos = object->sweep_from = pos;
        object->order = ORDER_HOLD;
        *tail_ = object;
        tail_ = &object->next;
        return object;
    }

    void fire_round(const vec3d& from)
    {
        battle_fire_round(*sol_, BATTLE_ROUND, *gunner_, from, vec3d{1.0, 0.0, 0.0});
    }

    void populate()
    {
        dynamic* const beacon = add(BATTLE_STATION, vec3d{battle_beacon_x, 0.0, 0.0});
        for (int i = 1; i < battle_craft; ++i) {
            const int column = i % battle_rows;
            const int lane = i / battle_rows;
            const vec3d at{column * battle_spacing, (lane % battle_rows) * battle_spacing,
                           (lane / battle_rows) * battle_spacing};
            dynamic* const craft = add(i % 4 == 1 ? BATTLE_FREIGHTER : (i % 97 == 0 ? BATTLE_STATION : BATTLE_FIGHTER), at);
            if (gunner_ == nullptr && craft->objdef_index == BATTLE_FIGHTER)
                gunner_ = craft;
        }
        for (int i = 0; i < battle_missiles; ++i) {
            dynamic* const missile =
                add(BATTLE_MISSILE, lane_point(i % battle_lanes, (i / battle_lanes) * battle_wrap / 5.0));
            missile->target = beacon;
        }
        for (int i = 0; i < battle_rounds; ++i)
            fire_round(lane_point(i % battle_lanes, (i / battle_lanes) * battle_wrap / 10.0));
    }

    // A missile that flew out past the far side comes back in at the near side, keeping its lane.
    static void bring_back(dynamic* list)
    {
        for (dynamic* o = list; o != nullptr; o = o->next) {
            if (o->objdef_index != BATTLE_MISSILE)
                continue;
            if (o->pos.x > battle_far_x) {
                o->pos.x -= battle_wrap;
                o->orient.origin.x -= battle_wrap;
                o->prev_pos.x -= battle_wrap;
                o->sweep_from.x -= battle_wrap;
            }
        }
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    dynamic** tail_ = nullptr;
    collision_share_frames frames_;
    battle_tally rounds_done_;
    battle_tally missiles_done_;
    int next_lane_ = 0;
    dynamic* gunner_ = nullptr;  // fires every round
};

void BM_battle_2000_objects_with_rounds(benchmark::State& state)
{
    BattleRegion world;
    for (int i = 0; i < battle_warm_frames; ++i) {
        world.frame();
        world.resupply();
    }
    world.restart_counts();
    run_frames_without_allocation(state, world, "the battle's steady state allocated", [&world] { world.resupply(); });
    world.report(state);
    world.check(state);
}
BENCHMARK(BM_battle_2000_objects_with_rounds)->Iterations(battle_timed_frames)->Unit(benchmark::kMillisecond);

}  // namespace
