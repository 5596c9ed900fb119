// Fire control of a busy region: 200 armed fighters, each with two guns, a tube and a turret,
// engage one another every 33 ms frame while about 1,000 rounds are in flight. The time per item
// is per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "objects/motion_scratch.h"
#include "support/object_kit.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/relations.h"

namespace {

using test_support::class_of;
using test_support::model_node;
using test_support::object_type;
using test_support::tags_of_kind;

enum : int { FB_NONE, FB_ROUND, FB_MISSILE, FB_FIGHTER, FB_COUNT };

constexpr int fire_bench_shooters = 200;
constexpr int fire_bench_frame_ms = 33;
// Gun rounds live 1000 x GRANGE / VMAX = 750 ms and turret rounds 500 ms longer; with a charge of
// 350 ms (and the turrets' random pause) about 1,000 rounds stay in flight.
constexpr int fire_bench_range = 750;
constexpr int fire_bench_round_speed = 1000;
constexpr int fire_bench_charge = 350;
constexpr int fire_bench_warm_up_frames = 60;

int32_t fire_bench_count_down(int32_t clock)
{
    return clock > fire_bench_frame_ms ? clock - fire_bench_frame_ms : 0;
}

std::vector<test_support::tag_source> fire_bench_tags()
{
    std::vector<test_support::tag_source> tags = tags_of_kind(TAG_GUN, 2);
    const auto add = [&tags](const std::vector<test_support::tag_source>& more) {
        tags.insert(tags.end(), more.begin(), more.end());
    };
    add(tags_of_kind(TAG_MISSILE, 1));
    add({{TAG_TURRET, dvVector(0, 0, 0), dvVector(0, 0, 1)}});
    return tags;
}

class FireBenchWorld {
public:
    FireBenchWorld()
    {
        std::vector<object_type_source> types(FB_COUNT);
        types[FB_NONE] = object_type("NONE.3D", 1);
        types[FB_ROUND] = object_type("ROUND.3D", 0, OBJDEF_FLAG_MUNITION);
        types[FB_ROUND].def.vmax = fire_bench_round_speed;
        types[FB_ROUND].def.life_ms = 5000;
        types[FB_MISSILE] = object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION);
        types[FB_MISSILE].def.max_range = 100.0f;  // out of reach: tubes track but never fire
        types[FB_MISSILE].type_flags = 0x1000;
        types[FB_FIGHTER] = object_type("FIGHTER.3D", 22);
        types[FB_FIGHTER].def.gun_range = fire_bench_range;
        types[FB_FIGHTER].def.gun_charge = fire_bench_charge;
        kit_.types(types);

        std::vector<test_support::class_source> classes = {
            class_of("OBJECT", 0, {}),
            class_of("ROUND", FB_ROUND, {"OBJECT"}),
            class_of("MISSILE", FB_MISSILE, {"OBJECT"}),
            class_of("FIGHTER", FB_FIGHTER, {"OBJECT"}),
        };
        classes[FB_FIGHTER].guns = std::vector<std::string>(2, "ROUND");
        classes[FB_FIGHTER].turrets = std::vector<std::string>(1, "ROUND");
        classes[FB_FIGHTER].missiles = {{{4, "MISSILE"}}};
        kit_.classes(classes);
        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");
        kit_.group("FIGHTER.3D", 10.0f, model_node("body", fire_bench_tags()))->flags |= OBJECT_GROUP_KEEP;
        kit_.group("ROUND.3D", 1.0f, model_node("round"))->flags |= OBJECT_GROUP_KEEP;
        region_load(sol_, false, false);

        // Two lines of 100 facing each other 500 m apart, each fighter aimed at its opposite.
        for (int i = 0; i < fire_bench_shooters; ++i) {
            const double y = 50.0 * (i / 2);
            const bool west = i % 2 == 0;
            const vec3d pos{west ? 0.0 : 500.0, y, 0.0};
            const vec3d look{west ? 1000.0 : -500.0, y, 0.0};
            shooters_.push_back(sol_->create_object(FB_FIGHTER, pos, look));
        }
        for (int i = 0; i < fire_bench_shooters; ++i) {
            dynamic* const own = shooters_[i];
            dynamic* const opposite = shooters_[i ^ 1];
            alliance_link(own, opposite, true);
            own->set_target(opposite);
            own->contacts[0] = opposite;
        }
    }

    ~FireBenchWorld()
    {
        free_regions();
        while (flush_groups()) {
        }
    }

    // One frame: the rounds fly and age, the dead ones go, and every fighter runs its controllers
    // with its clocks counted down as the per-object update does.
    void frame()
    {
        for (dynamic* round = sol_->statics; round != nullptr; round = round->next) {
            round->free_flight(fire_bench_frame_ms);
            round->life_ms -= fire_bench_frame_ms;
            if (round->life_ms <= 0)
                round->status = STATUS_VANISHED;
        }
        sol_->purge_dead(false);
        for (dynamic* shooter : shooters_) {
            shooter->gun_charge = fire_bench_count_down(shooter->gun_charge);
            shooter->turrets[0].recharge = fire_bench_count_down(shooter->turrets[0].recharge);
            shooter->turrets[0].wait_ms = fire_bench_count_down(shooter->turrets[0].wait_ms);
            motion_vec_a = shooter->pos;
            motion_vec_b = shooter->target->pos;
            motion_vec_c = shooter->target->pos;
            shooter->fire_control();
            shooter->turret_control();
            shooter->tube_control();
        }
    }

    int rounds_in_flight() const
    {
        int n = 0;
        for (const dynamic* round = sol_->statics; round != nullptr; round = round->next)
            ++n;
        return n;
    }

private:
    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    std::vector<dynamic*> shooters_;
};

void BM_fire_control_frame(benchmark::State& state)
{
    const int saved_frame_ms = frame_ms;
    frame_ms = fire_bench_frame_ms;
    FireBenchWorld world;
    for (int i = 0; i < fire_bench_warm_up_frames; ++i)
        world.frame();
    long rounds = 0;
    for (auto _ : state) {
        world.frame();
        rounds += world.rounds_in_flight();
    }
    state.counters["rounds_in_flight"] = static_cast<double>(rounds) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    frame_ms = saved_frame_ms;
}
BENCHMARK(BM_fire_control_frame)->Unit(benchmark::kMillisecond);

}  // namespace
