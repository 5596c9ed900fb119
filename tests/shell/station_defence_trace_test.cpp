// Two minutes of 33 ms frame passes over a kit region: four raiders attack a station that keeps
// two fighters in its bays. The raiders take the station as their target and fire on it, the
// station sends both its fighters out against them, and a raider worn down breaks off and flees;
// the debug log shows the targetting, the launches and the hits, and the state of each craft is
// taken every ten seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/region_table.h"
#include "flight_frames.h"
#include "model/model_tag.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "shell/entry.h"
#include "shell/frame_loop.h"
#include "support/collision_meshes.h"
#include "support/object_kit.h"
#include "world/alliance.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

// These are the class numbers given to class_of and to init, and SetUp lists the object types in
// the same order. Keep them in step when adding one.
enum : int16_t { defence_none, defence_bolt, defence_fighter, defence_station, defence_raider };

constexpr int defence_frame_ms = 33;
constexpr int defence_seconds = 120;
constexpr int defence_raiders = 4;
constexpr uint8_t defence_terran = 1;
constexpr uint8_t defence_gammulan = 10;  // at war with the Terrans
constexpr float defence_fighter_radius = 10.0f;

// The fixture builds a small world of its own: classes, types, models with collision boxes, one
// region and a distant player. The test then drives it pass by pass with a fixed frame length.
class StationDefenceTraceTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        sine_table_fill();
        // The fixed seed makes the random draws repeat from run to run, which the expectations on
        // launches, hits and flight depend on.
        game_srand(5);
        test_support::class_source fighter_class = class_of("FIGHTER", defence_fighter, {"OBJECT"});
        // Two guns here go with the two gun tags on the fighter's model below, and the raider
        // copies both.
        fighter_class.guns = std::vector<std::string>(2, "BOLT");
        test_support::class_source station_class = class_of("STATION", defence_station, {"OBJECT"});
        // The station carries two fighters, the number the test waits to see out together.
        station_class.fighters = {{{2, "FIGHTER"}}};
        test_support::class_source raider_class = class_of("RAIDER", defence_raider, {"OBJECT"});
        raider_class.guns = fighter_class.guns;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("BOLT", defence_bolt, {"OBJECT"}), fighter_class,
                      station_class, raider_class});
        object_type_source bolt = object_type("BOLT.3D", 0, 0x44000);
        bolt.def.energy = 40;
        bolt.def.life_ms = 2000;
        bolt.def.vmax = 3000;
        bolt.def.vcruise = 3000;
        // Flies, as a carrier's craft, with its engines at its level_a.
        object_type_source fighter = object_type("FIGHTER.3D", OBJTYPE_FIGHTER, 0xA8);
        fighter.def.energy = 3000;
        fighter.def.shield_max = 300;
        fighter.def.hull_max = 400;
        fighter.def.arrive_range = 100;
        fighter.def.accel = 0.5f;
        fighter.def.vmax = 400;
        fighter.def.vcruise = 200;
        fighter.def.vmin = 50;
        fighter.def.ceiling = 10000.0f;
        for (float& rate : fighter.def.rates)
            rate = 30.0f;
        fighter.def.gun_aim_offset = {800.0, 0.0, 0.0};
        fighter.def.gun_range = 2500;
        fighter.def.gun_charge = 60;
        fighter.def.min_range = 100.0f;
        fighter.def.max_range = 5000.0f;
        object_type_source station = object_type("STATION.3D", OBJTYPE_STATION);
        station.def.hull_max = 20000;
        station.def.shield_max = 5000;
        station.def.max_range = 20000.0f;
        // The raiders fly as the fighters do, on lighter armour.
        object_type_source raider = fighter;
        // The raider is a copy of the fighter, so a value set on the fighter above holds for both
        // unless it is changed below.
        raider.model_file = "RAIDER.3D";
        raider.def.shield_max = 50;
        raider.def.hull_max = 120;
        // This must stay after the copy, or the raiders would inherit it as well. The fighter's
        // 3000 hull is 25 times the raider's 120, so the raiders are the ones to be worn down.
        fighter.def.shield_max = 3000;
        fighter.def.hull_max = 3000;
        kit_.types({object_type("NONE.3D", 0), bolt, fighter, station, raider});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        std::unique_ptr<dvModel> body =
            test_support::model_node("FIGHTER.3D", test_support::tags_of_kind(TAG_GUN, 2));
        // The group's radius and half the side of the collision box are the same 10, so both
        // describe a craft of one size.
        const float r = defence_fighter_radius;
        test_support::give_box_mesh(*body, dvVector(-r, -r, -r), dvVector(r, r, r));
        // The flag keeps the group through the flushes in TearDown, because the kit owns it. The
        // model is moved into the group, so body is empty afterwards.
        kit_.group("FIGHTER.3D", r, std::move(body))->flags |= OBJECT_GROUP_KEEP;
        std::unique_ptr<dvModel> raider_body =
            test_support::model_node("RAIDER.3D", test_support::tags_of_kind(TAG_GUN, 2));
        test_support::give_box_mesh(*raider_body, dvVector(-r, -r, -r), dvVector(r, r, r));
        kit_.group("RAIDER.3D", r, std::move(raider_body))->flags |= OBJECT_GROUP_KEEP;
        // The bay opens along -x, toward where the raiders come from (model z is the object's x).
        std::unique_ptr<dvModel> hull = test_support::model_node(
            "STATION.3D", {{TAG_SHIP, dvVector(0, 0, -120), dvVector(0, 0, -121)}});
        // The box ends 100 from the centre while the bay tag sits at 120, so the bay's point lies
        // 20 outside the hull's mesh.
        test_support::give_box_mesh(*hull, dvVector(-100, -100, -100), dvVector(100, 100, 100));
        kit_.group("STATION.3D", 100.0f, std::move(hull))->flags |= OBJECT_GROUP_KEEP;
        kit_.group("BOLT.3D", 1.0f, test_support::model_node("BOLT.3D"))->flags |= OBJECT_GROUP_KEEP;
        sol_ = region_load(kit_.region_named("Sol"), false, false);
        alliance_init();

        host_services.present_frame = [] {};
        craft_slots[0].deploy_state = 1;
        craft_slots[1].deploy_state = 1;
        craft_slots[1].slot = 1;
        // The player's craft is an element of craft_slots and not an allocated object, which is
        // why TearDown frees its parts by a call of its own.
        dynamic* const player = &craft_slots[1];
        player->init(sol_, defence_fighter, nullptr, true);
        // Far out of the fight, on the station's side.
        player->race = defence_terran;
        // 900000 is 45 times the station's max_range of 20000, the longest given to any type here.
        player->pos = player->orient.origin = vec3d{0.0, 900000.0, 0.0};
        sol_->insert_object(player, nullptr);
        shell_test::begin_flight_frames(player);
    }

    void TearDown() override
    {
        free_regions();
        craft_slots[1].free_parts(false);
        // Each call may leave more to flush, so it is repeated until it reports nothing done.
        while (flush_groups()) {
        }
        host_services.present_frame = kept_present_;
        shell_test::end_flight_frames();
    }

    // Makes a craft at rest in Sol. The position goes into pos, the orientation's origin and
    // prev_pos alike, so the first pass sees no jump from an earlier place. Race and position are
    // set before the region gets the object.
    dynamic* make(int16_t type, const vec3d& pos, uint8_t race)
    {
        dynamic* const object = dynamic_allocate();
        object->init(sol_, type, nullptr, false);
        object->race = race;
        object->pos = object->orient.origin = object->prev_pos = pos;
        sol_->insert_object(object, nullptr);
        return object;
    }

    // Only addresses are compared and the object is never read, so this can be asked about a craft
    // that has already been purged. Callers use it before touching any field.
    bool listed(const dynamic* object) const
    {
        for (const dynamic* o = sol_->objects; o != nullptr; o = o->next) {
            if (o == object)
                return true;
        }
        return false;
    }

    void pass()
    {
        // Putting the last tick 33 ms behind the clock makes the pass see one frame of that
        // length, however fast the loop really runs. Two simulated minutes therefore need not take
        // two real ones.
        frame_ms = defence_frame_ms;
        last_tick_ms = elapsed_ms() - defence_frame_ms;
        ASSERT_FALSE(run_frame_pass());
    }

    // "name status order state hull integrity x y z", or "name gone".
    std::string row(const std::string& name, const dynamic* object) const
    {
        char text[200];
        // The check must come first, since the fields of a purged craft cannot be read.
        if (!listed(object)) {
            std::snprintf(text, sizeof text, "%-10s gone", name.c_str());
            return text;
        }
        std::snprintf(text, sizeof text, "%-10s %d %-8s %-14s %5d %3d %9.1f %9.1f %9.1f", name.c_str(), object->status,
                      object->order_name(), object->ai_state_name(), object->hull, object->integrity_low,
                      object->pos.x, object->pos.y, object->pos.z);
        return text;
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    // Initialised when the fixture is constructed, before SetUp replaces the hook, so it holds the
    // one to put back.
    const decltype(host_services.present_frame) kept_present_ = host_services.present_frame;
};

TEST_F(StationDefenceTraceTest, TwoMinutesOfFourRaidersAgainstAStationAndItsTwoFighters)
{
    // The capture starts before any craft is made, so the log covers the whole fight.
    test_support::CapturedDebugLog log(2);
    dynamic* const station = make(defence_station, vec3d{}, defence_terran);
    station->order = ORDER_HOLD;
    std::vector<dynamic*> raiders;
    for (int i = 0; i < defence_raiders; ++i) {
        // The raiders start at y 0, 300, 600 and 900 on the bay's side. The farthest is about 2193
        // from the station, inside the gun_range of 2500.
        dynamic* const raider = make(defence_raider, vec3d{-2000.0, 300.0 * i, 0.0}, defence_gammulan);
        raider->order_sad(-1, -1);
        // Set after the order, so that the order cannot replace the state.
        raider->ai_state = AI_STATE_PURSUE;
        raiders.push_back(raider);
    }
    // Both names are taken while the craft surely exist, because raiders[0] may be purged before
    // the log is searched.
    const std::string station_name = object_display_name(station);
    const std::string raider_name = object_display_name(raiders[0]);

    std::vector<std::string> trace;
    // Both flags latch: once seen, the event counts even if the craft later returns or is lost.
    bool launched_two = false;
    bool fled = false;
    int elapsed = 0;
    for (int second = 1; second <= defence_seconds; ++second) {
        // The overshoot carries into the next second. The first takes 31 passes, to 1023 ms, and
        // the second 30 more, to 2013 ms.
        while (elapsed < second * 1000) {
            ASSERT_NO_FATAL_FAILURE(pass());
            elapsed += defence_frame_ms;
            for (const dynamic* raider : raiders)
                fled = fled || (listed(raider) && raider->status == STATUS_ACTIVE && raider->order == ORDER_LEAVE);
        }
        // The station's bays are read below, so the test stops here if the station is gone.
        ASSERT_TRUE(listed(station));
        // Counts the bays in state 1 or 4. This is sampled once a second and not every pass, and
        // both must be out in the same sample.
        int out = 0;
        for (int j = 0; j < station->n_fighters; ++j)
            out += station->bays[j].state == 1 || station->bays[j].state == 4 ? 1 : 0;
        launched_two = launched_two || out == 2;
        if (second % 10 != 0)
            continue;
        trace.push_back("t=" + std::to_string(second) + " s");
        trace.push_back("  " + row("station", station));
        for (int j = 0; j < station->n_fighters; ++j) {
            if (station->bays[j].craft != nullptr)
                trace.push_back("  " + row("fighter " + std::to_string(j), station->bays[j].craft));
        }
        for (size_t i = 0; i < raiders.size(); ++i)
            trace.push_back("  " + row("raider " + std::to_string(i), raiders[i]));
    }
    // Printed before the expectations are checked, so the table of states is there to explain a
    // failure.
    for (const std::string& line : trace)
        std::printf("%s\n", line.c_str());
    const std::string lines = log.text();
    EXPECT_TRUE(launched_two) << "the station sent out both its fighters";
    // The line break in the pattern ties the match to the end of the log line; the two searches
    // further down leave it out, so more text may follow.
    EXPECT_NE(lines.find(station_name + " craft 0 launched\n"), std::string::npos);
    EXPECT_NE(lines.find(station_name + " craft 1 launched\n"), std::string::npos);
    EXPECT_NE(lines.find(raider_name + " targetting " + station_name), std::string::npos) << "a raider went for the station";
    EXPECT_NE(lines.find("unit hit on " + station_name + " by " + raider_name), std::string::npos) << "the raiders fired";
    EXPECT_TRUE(fled) << "the raider worn down broke off and fled";
}

}  // namespace
