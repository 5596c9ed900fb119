// Sixty seconds of 33 ms frame passes over a kit region, run by the real frame pass: a fighter
// sent to strike a station, a tug towing a pod until it lets go at 30 s, a missile homing on the
// station until it strikes it, a second missile with no target flying clear of everything until its
// life runs out at 20 s, and an abandoned fighter that vanishes at 45 s. The status, hull and position
// of each object are taken every second, and the debug log shows the lines of the targetting, the
// strike, the lost lock, the spent missile and the vanished derelict.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "model/model_tag.h"
#include "flight_frames.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "shell/entry.h"
#include "shell/frame_loop.h"
#include "support/object_kit.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

enum : int16_t {
    pass_trace_none,
    pass_trace_fighter,
    pass_trace_station,
    pass_trace_tug,
    pass_trace_pod,
    pass_trace_missile,
};

constexpr int pass_trace_frame_ms = 33;
constexpr int pass_trace_seconds = 60;
constexpr int pass_trace_release_s = 30;
constexpr int pass_trace_abandon_ms = 45000;
constexpr int32_t pass_trace_missile_life_ms = 20000;
// At no more than its top speed of 600 m/s the homing missile closes 5,000 m on the station well
// within this.
constexpr int pass_trace_strike_s = 12;

class RegionPassTraceTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        // The fighter carries one gun, so it is armed and takes targets; the gun's reach stays 0, so
        // the station's hull answers to the missile alone.
        test_support::class_source fighter_class = class_of("FIGHTER", pass_trace_fighter, {"OBJECT"});
        fighter_class.guns = std::vector<std::string>{"MISSILE"};
        kit_.classes({class_of("OBJECT", 0, {}), fighter_class,
                      class_of("STATION", pass_trace_station, {"OBJECT"}), class_of("TUG", pass_trace_tug, {"OBJECT"}),
                      class_of("POD", pass_trace_pod, {"OBJECT"}), class_of("MISSILE", pass_trace_missile, {"OBJECT"})});
        object_type_source fighter = object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES);
        fighter.def.vmax = 300;
        fighter.def.vcruise = 200;
        fighter.def.vmin = 50;
        fighter.def.accel = 50.0f;
        fighter.def.hull_max = 100;
        object_type_source station = object_type("STATION.3D", OBJTYPE_STATION);
        station.def.hull_max = 1000;
        object_type_source tug = object_type("TUG.3D", OBJTYPE_TRANSPORT);
        tug.def.hull_max = 300;
        object_type_source missile = object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION);
        missile.def.vmax = 600;
        missile.def.vcruise = 400;
        missile.def.vmin = 100;
        missile.def.accel = 5.0f;
        missile.def.life_ms = pass_trace_missile_life_ms;
        kit_.types({object_type("NONE.3D", 0), fighter, station, tug, object_type("POD.3D", OBJTYPE_CARGO, 0x200000),
                    missile});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        kit_.group("FIGHTER.3D", 5.0f, test_support::model_node("FIGHTER.3D", test_support::tags_of_kind(TAG_GUN, 1)))
            ->flags |= OBJECT_GROUP_KEEP;
        for (const char* file : {"STATION.3D", "TUG.3D", "POD.3D", "MISSILE.3D"})
            kit_.group(file, 5.0f, test_support::model_node(file))->flags |= OBJECT_GROUP_KEEP;
        sol_ = region_load(kit_.region_named("Sol"), false, false);

        host_services.present_frame = [] {};
        craft_slots[0].deploy_state = 1;
        craft_slots[1].deploy_state = 1;
        craft_slots[1].slot = 1;
        dynamic* const player = &craft_slots[1];
        player->init(sol_, pass_trace_fighter, nullptr, true);
        player->pos = player->orient.origin = vec3d{0.0, 50000.0, 0.0};
        sol_->insert_object(player, nullptr);
        shell_test::begin_flight_frames(player);
    }

    void TearDown() override
    {
        free_regions();
        craft_slots[1].free_parts(false);
        while (flush_groups()) {
        }
        host_services.present_frame = kept_present_;
        shell_test::end_flight_frames();
    }

    dynamic* make(int16_t type, const vec3d& pos)
    {
        dynamic* const object = dynamic_allocate();
        object->init(sol_, type, nullptr, false);
        object->pos = object->orient.origin = object->prev_pos = pos;
        sol_->insert_object(object, nullptr);
        return object;
    }

    bool listed(const dynamic* object) const
    {
        for (const dynamic* o = sol_->objects; o != nullptr; o = o->next) {
            if (o == object)
                return true;
        }
        return false;
    }

    // One pass of the frame loop with a 33 ms frame.
    void pass()
    {
        frame_ms = pass_trace_frame_ms;
        last_tick_ms = elapsed_ms() - pass_trace_frame_ms;
        ASSERT_FALSE(run_frame_pass());
    }

    // "name status hull life x y z" of an object still in the region, or "name gone".
    std::string row(const char* name, const dynamic* object) const
    {
        char text[160];
        if (!listed(object)) {
            std::snprintf(text, sizeof text, "%-9s gone", name);
            return text;
        }
        std::snprintf(text, sizeof text, "%-9s %4d %5d %6d %9.1f %9.1f %7.1f", name, object->status, object->hull, object->life_ms,
                      object->pos.x, object->pos.y, object->pos.z);
        return text;
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    const decltype(host_services.present_frame) kept_present_ = host_services.present_frame;
};

TEST_F(RegionPassTraceTest, AMinuteOfFighterStationTugPodMissileAndDerelict)
{
    test_support::CapturedDebugLog log(1);
    dynamic* const station = make(pass_trace_station, vec3d{3000.0, 0.0, 0.0});
    station->order = ORDER_HOLD;
    dynamic* const fighter = make(pass_trace_fighter, vec3d{});
    fighter->order = ORDER_STRIKE;
    fighter->order_target = station;
    dynamic* const tug = make(pass_trace_tug, vec3d{0.0, -2000.0, 0.0});
    tug->order = ORDER_HOLD;
    dynamic* const pod = make(pass_trace_pod, vec3d{});
    tug->towing = pod;
    vec3d anchor;
    tug->tow_anchor(anchor);
    pod->pos = pod->orient.origin = anchor;
    dynamic* const missile = make(pass_trace_missile, vec3d{-2000.0, 0.0, 0.0});
    missile->target = station;
    missile->life_ms = pass_trace_missile_life_ms;
    // Far above the others, so its straight flight meets nothing.
    dynamic* const spent = make(pass_trace_missile, vec3d{0.0, 0.0, 20000.0});
    spent->life_ms = pass_trace_missile_life_ms;
    // Both missiles are purged before the log is read.
    const std::string missile_name = object_display_name(missile);
    const std::string spent_name = object_display_name(spent);
    // A disabled fighter: no crew mends it, and it is not so broken that it is given up anew.
    dynamic* const derelict = make(pass_trace_fighter, vec3d{0.0, 5000.0, 0.0});
    derelict->order = ORDER_HOLD;
    derelict->disabled = 1;
    derelict->integrity = 20;
    derelict->abandon_ms = pass_trace_abandon_ms;

    const int hull_at_start = station->hull;
    int previous_hull = hull_at_start;
    std::vector<std::string> trace;
    int elapsed = 0;
    for (int second = 1; second <= pass_trace_seconds; ++second) {
        while (elapsed < second * 1000) {
            if (elapsed == pass_trace_release_s * 1000 - pass_trace_release_s * 1000 % pass_trace_frame_ms)
                tug->towing = nullptr;  // the tug's tractor is switched off
            ASSERT_NO_FATAL_FAILURE(pass());
            elapsed += pass_trace_frame_ms;
        }
        SCOPED_TRACE(second);
        trace.push_back("t=" + std::to_string(second) + " s");
        for (const auto& [name, object] : {std::pair<const char*, dynamic*>{"fighter", fighter}, {"station", station},
                                          {"tug", tug}, {"pod", pod}, {"missile", missile}, {"spent", spent},
                                          {"derelict", derelict}}) {
            trace.push_back("  " + row(name, object));
            if (listed(object)) {
                ASSERT_TRUE(std::isfinite(object->pos.x) && std::isfinite(object->pos.y) && std::isfinite(object->pos.z))
                    << name;
            }
        }
        ASSERT_TRUE(listed(station) && listed(tug) && listed(pod) && listed(fighter));
        EXPECT_LE(station->hull, previous_hull) << "the station's hull grew";
        previous_hull = station->hull;
        if (second < pass_trace_release_s) {
            ASSERT_EQ(pod->towed_by, tug);
            tug->tow_anchor(anchor);
            vec3d gap;
            EXPECT_LT(vec3d_length(vec3d_sub(gap, pod->pos, anchor)), 50.0f) << "the pod lags behind its tug";
        } else {
            EXPECT_EQ(pod->towed_by, nullptr);
        }
        if (second * 1000 < pass_trace_missile_life_ms) {
            EXPECT_EQ(spent->status, STATUS_ACTIVE);
        }
        if (second >= pass_trace_strike_s) {
            EXPECT_FALSE(listed(missile) && missile->status == STATUS_ACTIVE) << "the missile missed the station";
        }
        if (second == 1) {
            vec3d apart;
            EXPECT_LT(vec3d_length(vec3d_sub(apart, missile->pos, station->pos)), 5000.0f) << "the missile did not close in";
        }
        if (second * 1000 < pass_trace_abandon_ms) {
            EXPECT_TRUE(listed(derelict));
        }
        else {
            EXPECT_FALSE(listed(derelict) && derelict->status == STATUS_ACTIVE) << "the derelict stayed";
        }
    }
    EXPECT_EQ(fighter->target, station);
    const std::string lines = log.text();
    EXPECT_NE(lines.find(std::string(object_display_name(fighter)) + " targetting " + object_display_name(station)),
              std::string::npos);
    EXPECT_NE(lines.find(std::string(object_display_name(pod)) + " lost tractor lock\n"), std::string::npos);
    EXPECT_NE(lines.find("Disabled/SOS object "), std::string::npos);
    EXPECT_NE(lines.find("unit hit on " + std::string(object_display_name(station)) + " by weapon\n"), std::string::npos);
    EXPECT_NE(lines.find(missile_name + " destroyed by Collision\n"), std::string::npos);
    EXPECT_NE(lines.find(spent_name + " destroyed by Self-Detonation\n"), std::string::npos);
    for (const std::string& line : trace)
        std::printf("%s\n", line.c_str());
}

}  // namespace
