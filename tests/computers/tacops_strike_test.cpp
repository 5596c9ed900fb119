// The tactical map's orbital strike: the chosen weapon leaves the command craft for the planet
// under the map, aimed at the picked ground point, and the stores pay for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "computers/tacops_mouse.h"
#include "computers/tacops_overlay.h"
#include "computers/tacops_strike.h"
#include "core/command_switches.h"
#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "objects/player_views.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/crew_classes.h"
#include "sound/voice_queue.h"
#include "support/collision_meshes.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "support/fake_sound.h"
#include "support/object_kit.h"
#include "world/command_state.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/tacops_state.h"

namespace {

// The values index the type list built in SetUp, so their order has to match it. STRIKE_TYPES is
// the list's length.
enum : int16_t { STRIKE_NONE, STRIKE_SHIP, STRIKE_PROBE, STRIKE_DEVICE, STRIKE_TYPES };

// A guided weapon: the strike hardpoints hold these.
constexpr uint32_t strike_guided_flags = 0x400 | 0x1000;
constexpr int16_t strike_item = 196;      // its model is "PROBE.3D"
constexpr int16_t strike_device = 438;    // "OTS_RANDOM.3D"
constexpr int16_t strike_decoder = 439;
// Serves both as the index into weaponLoad and as the selected line of the overlay, since a
// hardpoint's line is its mount number.
constexpr int strike_mount = 3;
constexpr int strike_device_line = 20;
constexpr int strike_combat_officer = 5;
constexpr int strike_acquire_ms = 12345;

class TacopsStrikeTest : public testing::Test {
protected:
    // Builds the world from the bottom up: types, then the classes that name them, then the region
    // and model groups, and last the craft slots. Each step refers to what the one before it made.
    void SetUp() override
    {
        saved_frame_ms_ = frame_ms;
        frame_ms = 40;
        std::vector<object_type_source> types(STRIKE_TYPES);
        types[STRIKE_NONE] = test_support::object_type("NONE.3D", 1);
        types[STRIKE_SHIP] = test_support::object_type("SHIP.3D", 22);
        types[STRIKE_PROBE] = test_support::object_type("PROBE.3D", 0, OBJDEF_FLAG_MUNITION);
        types[STRIKE_PROBE].type_flags = strike_guided_flags;
        types[STRIKE_PROBE].def.acquire_ms = strike_acquire_ms;
        types[STRIKE_DEVICE] = test_support::object_type("OTS_RANDOM.3D", 0, OBJDEF_FLAG_MUNITION);
        kit_.types(types);
        kit_.classes({test_support::class_of("OBJECT", 0, {}),
                      test_support::class_of("SHIP", STRIKE_SHIP, {"OBJECT"}),
                      test_support::class_of("PROBE", STRIKE_PROBE, {"OBJECT"}),
                      test_support::class_of("DEVICE", STRIKE_DEVICE, {"OBJECT"})});
        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");
        const auto keep = [](object_group* group) { group->flags |= OBJECT_GROUP_KEEP; };
        // The hull carries a missile tag at its origin facing along z, giving the ship model a
        // place for weapons to leave from.
        keep(kit_.group("SHIP.3D", 10.0f,
                        test_support::model_node("hull", {{TAG_MISSILE, dvVector(0, 0, 0), dvVector(0, 0, 1)}})));
        keep(kit_.group("PROBE.3D", 1.0f, test_support::model_node("probe")));
        keep(kit_.group("OTS_RANDOM.3D", 1.0f, test_support::model_node("device")));
        region_load(sol_, false, false);
        kit_.craft_slots();

        // Both load lists start empty, so whatever a test loads is all the craft carries. The
        // empty craft warning depends on that.
        std::fill(std::begin(record_.record->weaponLoad), std::end(record_.record->weaponLoad), int16_t{no_item});
        std::fill(std::begin(record_.record->mineLoad), std::end(record_.record->mineLoad), int16_t{no_item});
        comm_messages_init();
        place_body();
        surface_.surface_kind = 7;
        // Links the map's surface to the planet's object in Sol. The launch goes through this item
        // to find the body the missile should head for.
        surface_.entry_item = &body_item_;
        map_region = &surface_;
        tacops_ots_target = {1200.0, -3400.0, 0.0};
        // State 2 is an acquired aim, the value the countdown reaches when its time runs out, so a
        // launch can follow at once.
        tacops_ots_state = 2;
    }

    // Globals let go of the craft and missile first, then the craft's parts and the regions are
    // freed. The collision caches are released by walking the group list, which has to happen
    // before flush_groups takes groups off it.
    void TearDown() override
    {
        comm_messages_flush();
        map_region = nullptr;
        player_missile = nullptr;
        player_craft = nullptr;
        tacops_ots_state = 0;
        tacops_selected_line = -1;
        cheats_enabled = 0;
        for (const int slot : {0, 1})
            craft_slots[slot].free_parts(false);
        free_regions();
        for (object_group* g = group_newest; g != nullptr; g = g->older)
            test_support::free_collision_caches(*g);
        while (flush_groups()) {
        }
        frame_ms = saved_frame_ms_;
        clear_recorded_calls();
    }

    // The craft slot in Sol as the player's craft.
    craft_slot& fly(int slot)
    {
        craft_slot& craft = craft_slots[slot];
        craft.init(sol_, STRIKE_SHIP, nullptr, true);
        player_craft = &craft;
        // Drops the calls recorded during init, so a test sees those of the launch alone.
        clear_recorded_calls();
        return craft;
    }

    // The planet's object, far below.
    void place_body()
    {
        body_ = sol_->create_object(STRIKE_SHIP, {0.0, 0.0, -90000.0}, {1.0, 0.0, -90000.0});
        body_item_.object = body_;
    }

    // Sol emptied for the next case of a table, the body put back.
    void start_over(int slot)
    {
        test_support::free_region_objects(sol_);
        craft_slots[slot].free_parts(false);
        place_body();
        player_missile = nullptr;
    }

    // The hardpoint is reloaded after a launch when this officer is on station; tests that want
    // the mount to stay empty leave him out.
    void combat_officer_on_station()
    {
        record_.place<COMBAT_OFFICER_CLASS>(strike_combat_officer, 5, ASSIGN_ON_STATION, -1);
    }

    // The munitions of Sol: everything but the craft and the body.
    std::vector<dynamic*> launched() const
    {
        std::vector<dynamic*> seen;
        for (dynamic* object = sol_->objects; object != nullptr; object = object->next) {
            // The craft and the body are both of the ship type, while the weapons are of the probe
            // or device type, so one comparison separates them.
            if (object->objdef_index != STRIKE_SHIP)
                seen.push_back(object);
        }
        return seen;
    }

    test_support::ObjectKit kit_;
    test_support::CrewRecordKit record_;
    region* sol_ = nullptr;
    region surface_{};
    region_item body_item_{};
    dynamic* body_ = nullptr;
    int saved_frame_ms_ = 0;
};

TEST_F(TacopsStrikeTest, AHardpointStrikeFallsOnTheAimedPointOfTheMapsPlanet)
{
    const test_support::SoundRecording sound({"MISSILE_LAUNCH3.WAV"});
    craft_slot& ship = fly(0);
    combat_officer_on_station();
    record_.record->weaponLoad[strike_mount] = strike_item;
    // Two in the stores besides the one on the mount. The launch spends the mounted one and the
    // reload takes one from the stores, so the mount ends full with one left in cargo.
    record_.record->cargo[strike_item] = 2;
    tacops_selected_line = strike_mount;

    tacops_strike_launch();

    const std::vector<dynamic*> missiles = launched();
    ASSERT_EQ(missiles.size(), 1u);
    dynamic* const missile = missiles[0];
    EXPECT_EQ(player_missile, missile);
    EXPECT_EQ(missile->objdef_index, STRIKE_PROBE);
    EXPECT_EQ(missile->target, body_) << "toward the body the map's surface belongs to";
    EXPECT_EQ(missile->entry_point.x, 1200.0);
    EXPECT_EQ(missile->entry_point.y, -3400.0);
    EXPECT_EQ(missile->order, ORDER_ENTER_ATMOSPHERE);
    EXPECT_EQ(missile->home_region, &surface_);
    EXPECT_EQ(sound.device().lines("play MISSILE_LAUNCH3").size(), 1u);
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"DVV86WTO"});
    EXPECT_EQ(record_.record->weaponLoad[strike_mount], strike_item) << "reloaded from the stores";
    EXPECT_EQ(record_.record->cargo[strike_item], 1);
    // The craft's own load table is checked beside the record, as it has to agree with the mount
    // after the reload.
    ASSERT_NE(ship.missile_load, nullptr);
    EXPECT_EQ(ship.missile_load[strike_mount].count, 1);
    EXPECT_EQ(tacops_ots_state, 0);
    EXPECT_EQ(tacops_selected_line, -1);
}

// Each row polls the mouse and then counts down 5000 ms. While aiming, the poll sets the timer
// back to 12345, undoing the last countdown. Once the point is taken, the poll leaves it alone:
// 7345, then 2345, and the next 5000 runs it out and moves the state from 1 to 2.
TEST_F(TacopsStrikeTest, AimingStartsTheWeaponsAcquisitionWhichRunsOnceTheAimIsTaken)
{
    fly(0);
    record_.record->weaponLoad[strike_mount] = strike_item;
    tacops_selected_line = strike_mount;
    // Starts from no strike at all, so the first poll while aiming is what brings the state to 1.
    tacops_ots_state = 0;
    tacops_pick_state = tacops_pick_strike;
    struct aim_step {
        const char* what;
        int pick_state;
        int timer_polled;
        int state_counted;
    };
    // Every poll while aiming starts the time over; the countdown runs out once the point is chosen.
    const std::vector<aim_step> steps = {
        {"aiming", tacops_pick_strike, strike_acquire_ms, 1},
        {"still aiming", tacops_pick_strike, strike_acquire_ms, 1},
        {"aimed", tacops_pick_ordinary, strike_acquire_ms - 5000, 1},
        {"acquired", tacops_pick_ordinary, strike_acquire_ms - 10000, 2},
    };
    for (const aim_step& s : steps) {
        tacops_pick_state = s.pick_state;
        tacops_mouse_poll();
        EXPECT_EQ(tacops_ots_timer, s.timer_polled) << s.what;
        tacops_strike_countdown(5000);
        EXPECT_EQ(tacops_ots_state, s.state_counted) << s.what;
    }
    tacops_pick_state = tacops_pick_ordinary;
}

// The counterpart of the reloaded hardpoint: with nobody on station the mount is left at no_item,
// and the craft's load table must drop to 0 with it instead of keeping the count from before the
// launch.
TEST_F(TacopsStrikeTest, TheMissileLoadShowsAMountTheStoresCouldNotRefill)
{
    craft_slot& ship = fly(0);
    record_.record->weaponLoad[strike_mount] = strike_item;
    tacops_selected_line = strike_mount;

    tacops_strike_launch();

    ASSERT_EQ(launched().size(), 1u);
    EXPECT_EQ(record_.record->weaponLoad[strike_mount], no_item) << "no combat officer, no reload";
    ASSERT_NE(ship.missile_load, nullptr);
    EXPECT_EQ(ship.missile_load[strike_mount].count, 0);
}

// No combat officer is placed, so the one loaded hardpoint stays empty after the shot. Whether the
// craft is then empty depends on the mine launcher alone, and a loaded launcher keeps the warning
// from being queued.
TEST_F(TacopsStrikeTest, TheEmptyCraftWarningWaitsAMinuteOfGameTime)
{
    struct warning_case {
        const char* what;
        int16_t launcher_load;
        bool warned;
    };
    const warning_case cases[] = {
        {"a mine launcher still loaded", strike_item, false},
        {"nothing loaded left", no_item, true},
    };
    for (const warning_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew inside the loop, so each case has its own sound device.
        const test_support::SoundRecording sound;
        fly(0);
        record_.record->mineLoad[0] = c.launcher_load;
        record_.record->weaponLoad[strike_mount] = strike_item;
        tacops_selected_line = strike_mount;

        tacops_strike_launch();

        ASSERT_EQ(launched().size(), 1u);
        const auto warning = std::find_if(voice_queue.begin(), voice_queue.end(),
                                          [](const QueuedSound& queued) { return queued.name == "DVV28.WAV"; });
        // This has to be an assertion that ends the test: past it, a warned case is known to have
        // found an entry, so reading the expiry does not go through the end iterator.
        ASSERT_EQ(warning != voice_queue.end(), c.warned);
        if (c.warned) {
            EXPECT_EQ(warning->expiry, game_minute + 60000);
        }
        start_over(0);
    }
}

// Launching from the command craft takes one device from the stores and clears the selection. The
// fighter launches nothing, keeps both devices and keeps the line chosen. The strike state returns
// to 0 either way, and the decoder is needed but not used up.
TEST_F(TacopsStrikeTest, TheRandomWeaponLeavesOnlyWhenItCanBeDeployed)
{
    struct device_case {
        const char* what;
        int slot;
        uint8_t cheats;
        size_t launched;
        int32_t devices_left;
        int32_t line_after;
    };
    const device_case cases[] = {
        {"from the command craft with cheats", 0, 1, 1, 1, -1},
        {"from a fighter: it stays chosen", 1, 0, 0, 2, strike_device_line},
    };
    for (const device_case& c : cases) {
        SCOPED_TRACE(c.what);
        fly(c.slot);
        cheats_enabled = c.cheats;
        // Stock and aim are set again for each case, because the launch before it may have spent a
        // device and has reset the state to 0.
        record_.record->cargo[strike_device] = 2;
        record_.record->cargo[strike_decoder] = 1;
        tacops_selected_line = strike_device_line;
        tacops_ots_state = 2;

        tacops_strike_launch();

        const std::vector<dynamic*> missiles = launched();
        ASSERT_EQ(missiles.size(), c.launched);
        // The fighter's case expects an empty list, so the first element is read only when there
        // is one.
        if (!missiles.empty()) {
            EXPECT_EQ(missiles[0]->objdef_index, STRIKE_DEVICE);
            EXPECT_EQ(player_missile, missiles[0]);
        }
        EXPECT_EQ(record_.record->cargo[strike_device], c.devices_left);
        EXPECT_EQ(record_.record->cargo[strike_decoder], 1) << "the decoder is not spent";
        EXPECT_EQ(tacops_ots_state, 0);
        EXPECT_EQ(tacops_selected_line, c.line_after);
        start_over(c.slot);
    }
}

}  // namespace
