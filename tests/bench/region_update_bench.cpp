// The region pass over 2,000 mixed objects at 33 ms frames: fighters holding station, freighters
// (every tenth towing a pod), tumbling asteroids, guided missiles homing on freighters and a few
// stations. Reports simulated seconds per second of the frames, the collision pass's share of
// that time and the allocations of the frames' steady state, which has no launches here and so
// must allocate nothing (the wrecks of struck missiles are aged between the frames).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/battle_fire.h"
#include "bench/collision_share.h"
#include "bench/frame_steps.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"

namespace {

using test_support::class_of;
using test_support::object_type;

constexpr int bench_objects = 2000;
// Simulated time per frame, given both to the frame clock and to each run of the region.
constexpr int bench_frame_ms = 33;
// Frames run before measuring, so that first-use set-up (mounts, tags) is behind us.
constexpr int bench_warm_frames = 30;

// These values are the indexes of the types in the list given to kit_.types, so the two orders
// must match; BENCH_NONE keeps index 0 for the NONE.3D entry.
enum : int16_t { BENCH_NONE, BENCH_FIGHTER, BENCH_FREIGHTER, BENCH_ROCK, BENCH_MISSILE, BENCH_STATION, BENCH_POD };

// Owns one hand-built region and steps it frame by frame. The caller runs warm-up frames, calls
// restart_timing, runs the measured frames and only then asks for report and check.
class BenchRegion {
public:
    BenchRegion()
    {
        sine_table_fill();
        // A fixed seed, set before any object is made, gives each run the same random sequence.
        game_srand(7);
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", BENCH_FIGHTER, {"OBJECT"}),
                      class_of("FREIGHTER", BENCH_FREIGHTER, {"OBJECT"}), class_of("ROCK", BENCH_ROCK, {"OBJECT"}),
                      class_of("MISSILE", BENCH_MISSILE, {"OBJECT"}), class_of("STATION", BENCH_STATION, {"OBJECT"}),
                      class_of("POD", BENCH_POD, {"OBJECT"})});
        object_type_source fighter = object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES);
        fighter.def.vmax = 300;
        fighter.def.vcruise = 200;
        fighter.def.accel = 50.0f;
        object_type_source freighter = object_type("FREIGHTER.3D", OBJTYPE_TRANSPORT);
        freighter.def.vmax = 100;
        freighter.def.accel = 10.0f;
        object_type_source rock = object_type("ROCK.3D", OBJTYPE_ASTEROID);
        rock.def.spin[0] = 40;
        rock.def.spin[2] = 25;
        object_type_source missile = object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION);
        missile.def.vmax = 600;
        missile.def.vcruise = 400;
        missile.def.vmin = 100;
        missile.def.accel = 50.0f;
        // Keep this list in the order of the BENCH_ enumerators, since add passes an enumerator as
        // the type index.
        kit_.types({object_type("NONE.3D", 0), fighter, freighter, rock, missile, object_type("STATION.3D", OBJTYPE_STATION),
                    object_type("POD.3D", OBJTYPE_CARGO, 0x200000)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        for (const char* file : {"FIGHTER.3D", "FREIGHTER.3D", "ROCK.3D", "MISSILE.3D", "STATION.3D", "POD.3D"})
            kit_.group(file, 10.0f, test_support::model_node(file));
        sol_ = kit_.region_named("Sol");
        // The region is marked loaded by hand rather than through a loader, so the destructor has
        // to undo it as well.
        sol_->loaded = 1;
        // The list starts empty with its tail at the head pointer; populate writes through tail_,
        // so this must come first.
        tail_ = &sol_->objects;
        populate();
        frame_ms = bench_frame_ms;
    }
    BenchRegion(const BenchRegion&) = delete;
    BenchRegion& operator=(const BenchRegion&) = delete;
    ~BenchRegion()
    {
        // The objects are freed while kit_, which set up their types and groups, still exists:
        // members are destroyed only after this body.
        sol_->free_lists();
        sol_->loaded = 0;
    }

    void frame()
    {
        frames_.run(sol_, bench_frame_ms);
        battle_count_missiles(*sol_, BENCH_MISSILE, missiles_);
    }

    void age_wrecks() { sol_->step_objects(); }

    // Drops the warm-up from both the timings and the missile tally; otherwise check could pass on
    // missiles that flew only before the measurement.
    void restart_timing()
    {
        frames_.restart();
        missiles_ = battle_tally{};
    }

    // The missiles flew over the timed frames.
    void check(benchmark::State& state) const { battle_expect(state, missiles_.flown > 0.0, "no missile moved"); }
    void report(benchmark::State& state) const { frames_.report(state); }

private:
    // Appends in constant time: tail_ holds the address of the last object's next field, or of the
    // region's head while the list is empty, so no walk is needed.
    dynamic* add(int16_t type, const vec3d& pos)
    {
        dynamic* const object = dynamic_allocate();
        object->init(sol_, type, nullptr, false);
        // All three positions start equal, so the first frame sees no jump from an earlier place.
        object->pos = object->orient.origin = object->prev_pos = pos;
        object->order = ORDER_HOLD;
        *tail_ = object;
        tail_ = &object->next;
        ++count_;
        return object;
    }

    void populate()
    {
        std::vector<dynamic*> freighters;
        // The loop ends on the number of objects, not on i, because every tenth freighter adds a
        // pod too: 50 steps make 51 objects. It stops after 1,961 steps with 39 pods, at exactly
        // 2,000.
        for (int i = 0; count_ < bench_objects; ++i) {
            // A grid of 40 columns and as many rows as needed, 800 apart, with seven heights; i /
            // 40 is an integer division. For i = 83 this gives column 3, row 2 and height 6:
            // (2400, 1600, 600).
            const vec3d at{(i % 40) * 800.0, (i / 40) * 800.0, (i % 7) * 100.0};
            switch (i % 5) {
            case 0:
                add(BENCH_FIGHTER, at);
                break;
            case 1: {
                dynamic* const freighter = add(BENCH_FREIGHTER, at);
                freighters.push_back(freighter);
                // The first pod comes with the tenth freighter, at i = 46.
                if (freighters.size() % 10 == 0) {
                    dynamic* const pod = add(BENCH_POD, at);
                    // The tow is linked from both ends. orient.origin is copied from pos again
                    // after tow_anchor, so the pod's two positions agree whatever the anchor call
                    // has put in pos.
                    freighter->towing = pod;
                    freighter->tow_anchor(pod->pos);
                    pod->orient.origin = pod->pos;
                    pod->towed_by = freighter;
                }
                break;
            }
            case 2:
                add(BENCH_ROCK, at);
                break;
            case 3: {
                dynamic* const missile = add(BENCH_MISSILE, at);
                // The latest freighter is the one added two steps earlier, so each missile starts
                // 1,600 away from its target along the row. The first missile comes at i = 3,
                // after the freighter of i = 1.
                missile->target = freighters.empty() ? nullptr : freighters.back();
                break;
            }
            default:
                // Of the steps ending in 4 or 9, only 4, 54, 104 and so on make a station, 40 in
                // all; the others add more rocks.
                add(i % 50 == 4 ? BENCH_STATION : BENCH_ROCK, at);
                break;
            }
        }
    }

    // Declared first and so destroyed last, after the members below.
    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    dynamic** tail_ = nullptr;
    // Objects added so far, pods included; it ends populate's loop.
    int count_ = 0;
    collision_share_frames frames_;
    battle_tally missiles_;
};

void BM_region_pass_2000_objects(benchmark::State& state)
{
    BenchRegion world;
    // 30 frames of 33 ms, just under one simulated second.
    for (int i = 0; i < bench_warm_frames; ++i)
        world.frame();
    world.restart_timing();
    run_frames_without_allocation(state, world, "the steady state allocated", [&world] { world.age_wrecks(); });
    world.report(state);
    world.check(state);
}
BENCHMARK(BM_region_pass_2000_objects)->Unit(benchmark::kMillisecond);

}  // namespace
