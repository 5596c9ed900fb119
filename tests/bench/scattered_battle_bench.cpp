// A battle of 500, 2,000 or 8,000 objects at 33 ms frames, all at one density: two in five are
// craft scattered at random through a cube (fighters, freighters, a few stations), one in five
// guided missiles, each launched from a random craft at another, and two in five gun rounds, each
// fired from a random craft in a random direction and flying the game's round life. What struck
// or ran out is launched again between the frames, so that the mix stays the same however long
// the run. Reports simulated seconds per second of the frames and the collision pass's share; fails
// when the world did not do what a battle does: rounds and missiles that fly and strike, and the
// counts it keeps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "bench/battle_fire.h"
#include "bench/collision_share.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/collision_meshes.h"
#include "support/object_kit.h"

namespace {

using test_support::class_of;
using test_support::object_type;

constexpr int scatter_frame_ms = 33;
constexpr int scatter_warm_frames = 30;
// Ten seconds of battle, the same for every size.
constexpr int scatter_timed_frames = 300;
// Of every five objects, two craft, one missile and two rounds.
constexpr int scatter_share_craft = 2;
constexpr int scatter_share_missiles = 1;
constexpr int scatter_shares = 5;
// One craft to a cube this wide, at every size.
constexpr double scatter_spacing = 250.0;
// Rounds fly this far before their life ends.
constexpr int32_t scatter_gun_range = 2000;
// Every object's radius, and the half-width of the craft's hull box.
constexpr float scatter_radius = 10.0f;
constexpr float scatter_hull = 5.5f;

enum : int16_t {
    SCATTER_NONE,
    SCATTER_FIGHTER,
    SCATTER_FREIGHTER,
    SCATTER_STATION,
    SCATTER_MISSILE,
    SCATTER_ROUND,
};

// Craft are hit again and again over a run: they shrug it off, so that the count stays.
object_type_source scatter_craft_type(const char* model, int16_t code, int32_t flags, int16_t vmax)
{
    object_type_source craft = object_type(model, code, flags);
    craft.def.vmax = vmax;
    craft.def.shield_max = 1000000000;
    craft.def.hull_max = 1000000000;
    craft.def.gun_range = scatter_gun_range;
    return craft;
}

class ScatteredBattle {
public:
    explicit ScatteredBattle(int objects)
        : craft_(objects * scatter_share_craft / scatter_shares),
          missiles_(objects * scatter_share_missiles / scatter_shares),
          rounds_(objects - craft_ - missiles_),
          side_(scatter_spacing * std::cbrt(static_cast<double>(craft_))),
          random_(static_cast<unsigned>(objects))
    {
        sine_table_fill();
        game_srand(13);
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", SCATTER_FIGHTER, {"OBJECT"}),
                      class_of("FREIGHTER", SCATTER_FREIGHTER, {"OBJECT"}), class_of("STATION", SCATTER_STATION, {"OBJECT"}),
                      class_of("MISSILE", SCATTER_MISSILE, {"OBJECT"}), class_of("ROUND", SCATTER_ROUND, {"OBJECT"})});
        object_type_source fighter = scatter_craft_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES, 300);
        fighter.def.vcruise = 200;
        fighter.def.accel = 50.0f;
        object_type_source freighter = scatter_craft_type("FREIGHTER.3D", OBJTYPE_TRANSPORT, 0, 100);
        freighter.def.accel = 10.0f;
        object_type_source missile = object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION);
        missile.def.vmax = 600;
        missile.def.vcruise = 400;
        missile.def.vmin = 100;
        missile.def.accel = 50.0f;
        missile.def.energy = 400;
        missile.def.life_ms = 15000;
        object_type_source round = object_type("ROUND.3D", 0);
        round.def.vmax = 1000;
        round.def.energy = 40;
        kit_.types({object_type("NONE.3D", 0), fighter, freighter, scatter_craft_type("STATION.3D", OBJTYPE_STATION, 0, 0),
                    missile, round});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        // Craft have a hull that rounds strike; a box inside their sphere.
        const dvVector hull(scatter_hull, scatter_hull, scatter_hull);
        for (const char* file : {"FIGHTER.3D", "FREIGHTER.3D", "STATION.3D"})
            kit_.group(file, scatter_radius, test_support::box_model(dvVector(-scatter_hull, -scatter_hull, -scatter_hull), hull));
        for (const char* file : {"MISSILE.3D", "ROUND.3D"})
            kit_.group(file, scatter_radius, test_support::model_node(file));
        sol_ = kit_.region_named("Sol");
        sol_->loaded = 1;
        populate();
    }
    ScatteredBattle(const ScatteredBattle&) = delete;
    ScatteredBattle& operator=(const ScatteredBattle&) = delete;
    ~ScatteredBattle()
    {
        sol_->free_lists();
        sol_->loaded = 0;
    }

    void frame() { frames_.run(sol_, scatter_frame_ms); }

    // Counts what the frame ended, launches as much again and ages the wrecks.
    void resupply()
    {
        battle_count_rounds(*sol_, SCATTER_ROUND, rounds_done_);
        battle_count_missiles(*sol_, SCATTER_MISSILE, missiles_done_);
        for (int i = rounds_done_.flying; i < rounds_; ++i)
            fire_round();
        for (int i = missiles_done_.flying; i < missiles_; ++i)
            fire_missile();
        sol_->step_objects();
    }

    void restart_counts()
    {
        frames_.restart();
        rounds_done_ = battle_tally{};
        missiles_done_ = battle_tally{};
    }

    void report(benchmark::State& state) const
    {
        frames_.report(state);
        state.counters["round_strikes"] = static_cast<double>(rounds_done_.struck);
        state.counters["missile_strikes"] = static_cast<double>(missiles_done_.struck);
    }

    // What a battle does, over the timed frames: the rounds flew at least half their speed on the
    // whole (a struck one stops short), rounds and missiles struck, and after the last launches
    // every craft is still there, with the rounds and missiles in flight that the mix holds.
    void check(benchmark::State& state) const
    {
        const double least_flown = 0.5 * rounds_ * object_types[SCATTER_ROUND].vmax * frames_.simulated();
        battle_tally rounds_now;
        battle_count_rounds(*sol_, SCATTER_ROUND, rounds_now);
        battle_tally missiles_now;
        battle_count_missiles(*sol_, SCATTER_MISSILE, missiles_now);
        battle_expect(state, rounds_done_.flown >= least_flown, "the rounds flew short of their speed")
            && battle_expect(state, missiles_done_.flown > 0.0, "no missile moved")
            && battle_expect(state, rounds_done_.struck > 0, "no round struck anything")
            && battle_expect(state, missiles_done_.struck > 0, "no missile struck anything")
            && battle_expect(state, rounds_now.flying == rounds_, "rounds in flight went missing")
            && battle_expect(state, missiles_now.flying == missiles_, "missiles in flight went missing")
            && battle_expect(state, craft_standing() == craft_, "craft went missing");
    }

private:
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    // A direction taken evenly from the sphere's.
    vec3d heading()
    {
        const double z = uniform(-1.0, 1.0);
        const double angle = uniform(0.0, 2.0 * std::numbers::pi);
        const double r = std::sqrt(1.0 - z * z);
        return vec3d{r * std::cos(angle), r * std::sin(angle), z};
    }

    dynamic& random_craft()
    {
        return *craft_list_[std::uniform_int_distribution<std::size_t>(0, craft_list_.size() - 1)(random_)];
    }

    void populate()
    {
        for (int i = 0; i < craft_; ++i) {
            dynamic* const craft = dynamic_allocate();
            craft->init(sol_, i % 4 == 1 ? SCATTER_FREIGHTER : (i % 97 == 0 ? SCATTER_STATION : SCATTER_FIGHTER), nullptr,
                        false);
            const vec3d at{uniform(0.0, side_), uniform(0.0, side_), uniform(0.0, side_)};
            craft->pos = craft->orient.origin = craft->prev_pos = craft->sweep_from = at;
            craft->order = ORDER_HOLD;
            sol_->insert_object(craft, nullptr);
            craft_list_.push_back(craft);
        }
        for (int i = 0; i < missiles_; ++i)
            fire_missile();
        for (int i = 0; i < rounds_; ++i)
            fire_round();
    }

    void fire_round()
    {
        dynamic& launcher = random_craft();
        battle_fire_round(*sol_, SCATTER_ROUND, launcher, launcher.pos, heading());
    }

    void fire_missile()
    {
        dynamic& launcher = random_craft();
        dynamic* target = &random_craft();
        while (target == &launcher)
            target = &random_craft();
        battle_fire_missile(*sol_, SCATTER_MISSILE, launcher, *target);
    }

    int craft_standing() const
    {
        int n = 0;
        for (const dynamic* craft : craft_list_)
            n += craft->status == STATUS_ACTIVE ? 1 : 0;
        return n;
    }

    const int craft_;
    const int missiles_;
    const int rounds_;
    const double side_;
    std::mt19937 random_;
    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    std::vector<dynamic*> craft_list_;
    collision_share_frames frames_;
    battle_tally rounds_done_;
    battle_tally missiles_done_;
};

void BM_scattered_battle(benchmark::State& state)
{
    ScatteredBattle world(static_cast<int>(state.range(0)));
    for (int i = 0; i < scatter_warm_frames; ++i) {
        world.frame();
        world.resupply();
    }
    world.restart_counts();
    // A missile's strike makes a wreck, which loads its model: the game allocates there too.
    for (auto _ : state) {
        world.frame();
        world.resupply();
    }
    world.report(state);
    world.check(state);
}
BENCHMARK(BM_scattered_battle)->Arg(500)->Arg(2000)->Arg(8000)->Iterations(scatter_timed_frames)->Unit(benchmark::kMillisecond);

}  // namespace
