// The player's transitions: the planetfall stages with their camera, a stage cut short, the loss
// of the craft, the landing hold of a fighter, region changes and jumps with their arrival points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/launch_bases.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "effects/shield_effects.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "support/asset_classes.h"
#include "support/object_kit.h"
#include "world/landing_holds.h"
#include "world/region_entry_point.h"
#include "world/transit_craft.h"
#include "world/transit_relocation.h"
#include "world/transit_state.h"
#include "world/transitions.h"

namespace {

enum : int16_t { TRANSIT_FIGHTER, TRANSIT_BODY };
constexpr float transit_test_ceiling = 10000.0f;
constexpr double transit_test_body_radius = 1000.0;
constexpr int transit_test_frame_ms = 100;
constexpr float transit_test_climb_speed = 500.0f;
// The type flag of objects that the motion step moves.
constexpr int32_t transit_test_moves = 0x20;
// Launch control takes power position 0.
const char* const transit_test_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        launch control, 5, 0;\n    }\n}\n";

class TransitTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<object_type_source> types = {test_support::object_type("FIGHTER.3D", OBJTYPE_FIGHTER),
                                                 test_support::object_type("BODY.3D", OBJTYPE_BASE)};
        types[TRANSIT_FIGHTER].def.ceiling = transit_test_ceiling;
        types[TRANSIT_FIGHTER].def.vmax = 400;
        types[TRANSIT_FIGHTER].def.vcruise = 200;
        types[TRANSIT_FIGHTER].def.jump_recharge_ms = 20000;
        kit_.types(types);
        kit_.regions({"Sol", "Vega", "Terra", "OrionZ"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
        terra_ = kit_.region_named("Terra");
        nulspace_ = kit_.region_named("nulspace");
        // Loaded already: a region change finds no mission objects to place.
        for (int i = 0; i < region_count; ++i)
            regions[i].loaded = 1;
        terra_->surface_kind = 7;
        terra_->parent = sol_;
        record_->gameMode = game_mode_instant_action;
        test_support::command_first_asset_class(*record_, transit_test_assets);
        gamer = record_.get();
        comm_messages_init();

        body_.radius = static_cast<float>(transit_test_body_radius);
        body_.pos = {1000000.0, 0.0, 0.0};
        planet_.type = REGION_ITEM_PLANET;
        planet_.object = &body_;
        planet_links_[0] = terra_;
        planet_.links = planet_links_;
        planet_.link_count = 1;

        craft_.objdef_index = TRANSIT_FIGHTER;
        craft_.objdef = &object_types[TRANSIT_FIGHTER];
        craft_.flags = DYN_FLAG_LIVE;
        craft_.status = STATUS_ACTIVE;
        craft_.radius = 10.0f;
        craft_.slot = 1;
        craft_.deploy_state = DEPLOY_OUT;
        sol_->insert_object(&craft_, nullptr);
        control().planet_item = &planet_;
        player_craft = &craft_;
        frame_ms = transit_test_frame_ms;
        transit_state = TRANSIT_STATE_NONE;
        transit_timer_ms = 0;
    }

    void TearDown() override
    {
        comm_messages_flush();
        if (craft_.region != nullptr)
            craft_.region->remove_object(&craft_, false);
        transit_state = TRANSIT_STATE_NONE;
        transit_timer_ms = 0;
        viewed_object = nullptr;
        player_craft = nullptr;
        gamer = nullptr;
        asset_manager.parse("");
    }

    craft_control& control() { return craft_; }

    // Frames until the stage changes; the ms they took.
    static int run_stage()
    {
        const uint32_t stage = transit_state;
        int ms = 0;
        while (transit_state == stage && ms < 100000) {
            transit_update();
            ms += frame_ms;
        }
        return ms;
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    region* vega_ = nullptr;
    region* terra_ = nullptr;
    region* nulspace_ = nullptr;
    dynamic body_;
    region_item planet_{};
    region* planet_links_[1] = {};
    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>();
    craft_slot& craft_ = craft_slots[1];
};

// Planetfall runs orbit, entry and arrival for their times and hands the craft back in its
// forward view.
TEST_F(TransitTest, PlanetfallRunsItsThreeStages)
{
    transit_planetfall(body_.pos);
    EXPECT_EQ(transit_state, TRANSIT_STATE_PLANETFALL_ORBIT);
    EXPECT_EQ(viewed_object, &craft_);
    EXPECT_EQ(view_pitch, 0xD8000000u);
    EXPECT_EQ(craft_.move_mode, MOVE_FIXED_ORBIT);

    transit_update();
    EXPECT_EQ(craft_.orbit_radius, static_cast<int32_t>(6000 * 40 + 50000 + transit_test_body_radius))
        << "the spiral starts 240000 above the orbit";
    EXPECT_EQ(view_yaw, static_cast<uint32_t>(muldiv(0x10000000, 6000, 6000)));

    const struct {
        uint32_t state;
        int ms;
    } stages[] = {
        {TRANSIT_STATE_PLANETFALL_ENTRY, 6000},
        {TRANSIT_STATE_LANDED, 15000},
        {TRANSIT_STATE_NONE, 1500},
    };
    int already = transit_test_frame_ms;
    for (const auto& stage : stages) {
        EXPECT_EQ(run_stage() + already, stage.ms) << stage.state;
        already = 0;
        EXPECT_EQ(transit_state, stage.state);
        if (stage.state == TRANSIT_STATE_PLANETFALL_ENTRY) {
            EXPECT_EQ(transit_timer_ms, 15000);
            EXPECT_FLOAT_EQ(craft_type_ceiling(craft_), 1.5f * transit_test_ceiling);
        }
    }
    EXPECT_EQ(viewed_object, nullptr);
    EXPECT_EQ(external_view_on, 0);
    EXPECT_EQ(view_mode, 6);
    EXPECT_EQ(control().in_transition, 0);
    EXPECT_FLOAT_EQ(craft_type_ceiling(craft_), transit_test_ceiling);
    EXPECT_FLOAT_EQ(object_types[TRANSIT_FIGHTER].ceiling, transit_test_ceiling);
}

// The climb out of a planet flies at its climb speed from the first frame on: the motion step
// adds no second climb speed to the velocity the climb starts with.
TEST_F(TransitTest, TheClimbOutOfAPlanetStartsAtItsClimbSpeed)
{
    object_types[TRANSIT_FIGHTER].flags |= transit_test_moves;
    sol_->remove_object(&craft_, false);
    terra_->insert_object(&craft_, nullptr);
    transit_leave_planet();
    ASSERT_EQ(transit_state, TRANSIT_STATE_LEAVE_PLANET);
    ASSERT_EQ(craft_.region, sol_);
    motion_vec_a = craft_.pos;
    craft_.motion_step(transit_test_frame_ms);
    EXPECT_NEAR(vec3d_length(craft_.vel), transit_test_climb_speed, 1.0f);
}

// The shield of a craft on its way down glows below it: the flash is placed at the glow's point.
TEST_F(TransitTest, TheShieldGlowsOnTheSideOfItsPointDuringPlanetfall)
{
    auto* const shield = new dvFastShield(nullptr);
    craft_.impact_word = shield;
    transit_planetfall(body_.pos);
    transit_update();
    dvVector below(0.0f, -5.0f, 1.0f);
    below.normalize();
    EXPECT_FLOAT_EQ(shield->hitPoint.y, below.y);
    EXPECT_FLOAT_EQ(shield->hitPoint.z, below.z);
    EXPECT_FLOAT_EQ(shield->flashTime, 0.0f);
    craft_.impact_word = nullptr;
    delete shield;
}

// Clearing the camera's object ends the stage in the next frame: the orbit goes straight into
// the atmosphere.
// The launch out of a station holds the craft (no thrust, no autopilot) only while it runs: its
// end hands the controls back, keeping the launch-state byte's other bits.
TEST_F(TransitTest, TheStationLaunchHandsTheControlsBackWhenItEnds)
{
    control().launch_flag = 0x7;
    viewed_object = &craft_;
    transit_state = TRANSIT_STATE_STATION_LAUNCH;
    transit_timer_ms = 5500;
    EXPECT_EQ(run_stage(), 5500);
    EXPECT_EQ(transit_state, TRANSIT_STATE_NONE);
    EXPECT_EQ(control().launch_flag, 0x4);
    EXPECT_EQ(control().throttle, 100);
}

TEST_F(TransitTest, ClearingTheViewedObjectEndsTheStageAtOnce)
{
    transit_planetfall(body_.pos);
    viewed_object = nullptr;
    transit_update();
    EXPECT_EQ(transit_state, TRANSIT_STATE_PLANETFALL_ENTRY);
    EXPECT_EQ(transit_timer_ms, 15000);
}

// A craft lost during the entry leaves the shared type record as it was: the raised ceiling was
// only ever this craft's, and it goes with the loss.
TEST_F(TransitTest, ACraftLostInTheAtmosphereLeavesItsTypesCeilingAlone)
{
    dynamic other;
    other.objdef = &object_types[TRANSIT_FIGHTER];
    other.slot = -1;
    transit_planetfall(body_.pos);
    viewed_object = nullptr;
    transit_update();
    ASSERT_EQ(transit_state, TRANSIT_STATE_PLANETFALL_ENTRY);
    EXPECT_FLOAT_EQ(craft_type_ceiling(other), transit_test_ceiling);

    viewed_object = &craft_;
    transit_player_destroyed();
    ASSERT_EQ(transit_state, TRANSIT_STATE_CRAFT_DESTROYED);
    run_stage();
    EXPECT_EQ(transit_state, TRANSIT_STATE_NONE);
    EXPECT_FLOAT_EQ(object_types[TRANSIT_FIGHTER].ceiling, transit_test_ceiling);
    EXPECT_FLOAT_EQ(craft_type_ceiling(craft_), transit_test_ceiling);
}

// The loss camera backs away from the first frame and spins only after 2000 ms; a fighter whose
// crew ejected meanwhile is not counted lost again.
TEST_F(TransitTest, TheLossCameraWaitsBeforeItSpins)
{
    for (const bool ejected : {false, true}) {
        SCOPED_TRACE(ejected);
        record_->fighters[0].state = CRAFT_READY;
        craft_.deploy_state = DEPLOY_OUT;
        viewed_object = &craft_;
        transit_player_destroyed();
        EXPECT_EQ(craft_.deploy_state, DEPLOY_DESTROYED);
        EXPECT_FLOAT_EQ(transit_camera_step, 0.25f * external_view_distance);
        transit_player_destroyed();
        EXPECT_EQ(transit_timer_ms, 8000) << "a second loss is ignored";

        const uint32_t yaw = view_yaw;
        while (transit_timer_ms >= 6000) {
            const float distance = external_view_distance;
            transit_update();
            EXPECT_FLOAT_EQ(external_view_distance, distance + transit_camera_step);
        }
        EXPECT_EQ(view_yaw, yaw) << "no spin while the timer runs from 8000 to 6000";
        transit_update();
        EXPECT_EQ(view_yaw, yaw - 3u * transit_test_frame_ms * 65536u);

        if (ejected)
            craft_.deploy_state = DEPLOY_POD;
        run_stage();
        EXPECT_EQ(transit_state, TRANSIT_STATE_NONE);
        EXPECT_EQ(craft_.deploy_state, ejected ? DEPLOY_POD : DEPLOY_STOWED);
        EXPECT_EQ(record_->fighters[0].state, ejected ? CRAFT_READY : CRAFT_DESTROYED);
    }
}

// A fighter asking to land holds for the bay's damage, and 30000 ms more without full power to
// launch control; a hold that runs out asks again for the fighter the player flies and waits at
// 1 ms for the others.
TEST_F(TransitTest, AFighterHoldsForADamagedBayAndMissingPower)
{
    const struct {
        int power;
        int bay;
        int hold_ms;
    } cases[] = {{5, 40, 60 * 30000}, {4, 40, 60 * 30000 + 30000}, {4, 100, 30000}, {5, 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bay);
        record_->powerAllocation[0] = static_cast<int16_t>(c.power);
        record_->systems[33 + 1].health = static_cast<int8_t>(c.bay);
        record_->systems[55].health = 100;
        transit_request_landing(1);
        EXPECT_EQ(craft_.landing_hold_ms, c.hold_ms);
    }
    craft_.landing_hold_ms = 50;
    player_craft = &craft_slots[0];
    landing_holds_update();
    EXPECT_EQ(craft_.landing_hold_ms, 1) << "not flown by the player: waits";
    player_craft = &craft_;
    record_->powerAllocation[0] = 4;
    landing_holds_update();
    EXPECT_EQ(craft_.landing_hold_ms, 30000) << "flown by the player: asks again";
    craft_.landing_hold_ms = transit_test_frame_ms;
    landing_holds_update();
    EXPECT_EQ(craft_.landing_hold_ms, 30000) << "a hold that runs out on the frame asks again";
}

// Leaving a space region restarts the hyperdrive's recharge; leaving a surface does not. A towed
// object arrives at the tow point with its tower.
TEST_F(TransitTest, ARegionChangeRechargesFromSpaceAndTakesTheTowAlong)
{
    craft_.jump_recharge = 0;
    craft_.change_region({0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}, sol_, vega_);
    EXPECT_EQ(craft_.jump_recharge, 20000 + 1500);
    EXPECT_EQ(craft_.region, vega_);
    craft_.change_region({0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}, vega_, terra_);
    craft_.jump_recharge = 0;
    craft_.change_region({0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}, terra_, vega_);
    EXPECT_EQ(craft_.jump_recharge, 0) << "left a surface";

    dynamic towed;
    towed.objdef = &object_types[TRANSIT_FIGHTER];
    towed.slot = -1;
    vega_->insert_object(&towed, nullptr);
    craft_.towing = &towed;
    towed.towed_by = &craft_;
    craft_.change_region({500.0, 0.0, 0.0}, {1000.0, 0.0, 0.0}, vega_, sol_);
    EXPECT_EQ(towed.region, sol_);
    EXPECT_EQ(towed.towed_by, &craft_);
    EXPECT_EQ(craft_.towing, &towed);
    vec3d anchor;
    craft_.tow_anchor(anchor);
    EXPECT_DOUBLE_EQ(towed.pos.x, anchor.x);
    sol_->remove_object(&towed, false);
    craft_.towing = nullptr;
}

// Arrival points near an item: planets 400000-432767 m beyond the surface, other items
// 15000-29999 m, sideways offsets below 16384; the object faces away from the item.
TEST_F(TransitTest, ArrivalPointsLieInTheirBands)
{
    region_item items[2]{};
    dynamic gate;
    gate.radius = 100.0f;
    items[0] = planet_;
    items[1].type = REGION_ITEM_JUMPGATE;
    items[1].object = &gate;
    vega_->items = items;
    vega_->item_count = 2;
    const struct {
        int item;
        double low;
        double high;
    } bands[] = {{0, 400000.0, 432767.0}, {1, 15000.0, 29999.0}};
    for (const auto& band : bands) {
        const dynamic& at = *items[band.item].object;
        for (int draw = 0; draw < 200; ++draw) {
            vec3d pos;
            vec3d toward;
            transit_arrival_point(&craft_, vega_, band.item, pos, toward);
            const double beyond = pos.x - at.pos.x - at.radius - craft_.radius;
            EXPECT_GE(beyond, band.low - 1.0);
            EXPECT_LE(beyond, band.high + 1.0);
            EXPECT_LT(pos.y - at.pos.y, 16384.0);
            EXPECT_LT(pos.z - at.pos.z, 16384.0);
            EXPECT_GT(toward.x, pos.x) << "facing away from the item";
        }
    }
    vega_->items = nullptr;
    vega_->item_count = 0;
    vec3d pos{1.0, 1.0, 1.0};
    vec3d toward;
    transit_arrival_point(&craft_, vega_, -1, pos, toward);
    EXPECT_EQ(pos.x, 0.0);
    EXPECT_EQ(toward.x, 10000000.0) << "no items: the origin, facing +x";
}

// A gate's jump ends by the destination's item of the same link key, out in the gate band; with no
// such item it ends by any of the destination's items.
TEST_F(TransitTest, AJumpArrivesByTheExitItemOfItsKey)
{
    region* vega_link[1] = {vega_};
    dynamic exits[2];
    region_item items[2]{};
    for (int i = 0; i < 2; ++i) {
        exits[i].radius = 100.0f;
        exits[i].pos = {i * 1000000.0, 0.0, 0.0};
        items[i].type = REGION_ITEM_JUMPGATE;
        items[i].object = &exits[i];
        items[i].file_word = static_cast<int16_t>(i + 1);
    }
    vega_->items = items;
    vega_->item_count = 2;
    for (const int16_t key : {int16_t{2}, int16_t{9}}) {
        SCOPED_TRACE(key);
        for (int jump = 0; jump < 20; ++jump) {
            if (craft_.region != sol_)
                craft_.change_region({}, {1.0, 0.0, 0.0}, craft_.region, sol_);
            region_item gate{};
            gate.type = REGION_ITEM_JUMPGATE;
            gate.links = vega_link;
            gate.link_count = 1;
            gate.file_word = key;
            transit_hyper_jump(&craft_, &gate, nullptr);
            ASSERT_EQ(craft_.region, vega_);
            const double from_second = std::abs(craft_.pos.x - exits[1].pos.x);
            if (key == 2)
                EXPECT_LT(from_second, 31000.0) << "beside the gate of the same key";
            else
                EXPECT_TRUE(from_second < 31000.0 || std::abs(craft_.pos.x) < 31000.0);
        }
    }
    vega_->items = nullptr;
    vega_->item_count = 0;
}

// Where a jump leads: a gate to its link, a flux field with one link back to the last space
// region, a name to its region; a name that names no region leaves the craft where it is.
TEST_F(TransitTest, JumpsFindTheirDestination)
{
    region* vega_link[1] = {vega_};
    region* two_links[2] = {vega_, nulspace_};
    const struct {
        const char* what;
        int16_t type;
        region** links;
        int16_t link_count;
        const char* name;
        region* lands_in;
    } cases[] = {
        {"gate", REGION_ITEM_JUMPGATE, vega_link, 1, nullptr, vega_},
        {"flux field with one link", REGION_ITEM_FLUXFIELD, vega_link, 1, nullptr, sol_},
        {"flux field with two", REGION_ITEM_FLUXFIELD, two_links, 2, nullptr, nullptr},
        {"gate leading nowhere", REGION_ITEM_JUMPGATE, nullptr, 0, nullptr, sol_},
        {"by name", 0, nullptr, 0, "Vega", vega_},
        {"unknown name", 0, nullptr, 0, "Nowhere", sol_},
        {"no name", 0, nullptr, 0, nullptr, nulspace_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (craft_.region != sol_)
            craft_.change_region({}, {1.0, 0.0, 0.0}, craft_.region, sol_);
        region_item gate{};
        gate.type = c.type;
        gate.links = c.links;
        gate.link_count = c.link_count;
        transit_hyper_jump(&craft_, c.type != 0 ? &gate : nullptr, c.name);
        if (c.lands_in != nullptr)
            EXPECT_EQ(craft_.region, c.lands_in);
        else
            EXPECT_TRUE(craft_.region == vega_ || craft_.region == nulspace_);
    }
}

class RelocationTest : public TransitTest {
protected:
    void SetUp() override
    {
        TransitTest::SetUp();
        kept_bases_.swap(launch_base_defs);
        launch_base_defs = {
            {"EC1", "OrionZ", "MIXED", "EARTHCOM", "", "", ""},
            {"EC2", "OrionZ", "CREDIAN", "EARTHCOM", "", "", ""},  // no friend of a Terran
            {"EC3", "OrionZ", "VESPERON", "EARTHCOM", "", "", ""},
            {"RD1", "OrionZ", "CREDIAN", "RAIDER", "", "", ""},
            {"EX1", "OrionZ", "MIXED", "EXPLORER", "", "", ""},
            {"SC1", "OrionZ", "MIXED", "SCIENTIST", "", "", ""},
            {"MI1", "OrionZ", "MIXED", "MILITARY", "", "", ""},
            {"IN1", "OrionZ", "MIXED", "INSURGENT", "", "", ""},
            {"MP1", "MP_OrionZ", "MIXED", "RAIDER", "", "", ""},
            {"PL1", "Terra", "MIXED", "RAIDER", "", "", ""},
            {"UN1", "OrionZ", "MIXED", "PIRATE", "", "", ""},  // an affiliation without a code
            {},
        };
        front_end_links = {&exit_code_, reason_, sizeof reason_};
        record_->race = 1;
    }

    void TearDown() override
    {
        launch_base_defs.swap(kept_bases_);
        front_end_links = kept_links_;
        TransitTest::TearDown();
    }

    static std::string names(const std::vector<std::string>& list)
    {
        std::string all;
        for (const std::string& name : list)
            all += name + " ";
        return all;
    }

    std::vector<LaunchBaseDef> kept_bases_;
    const FrontEndLinks kept_links_ = front_end_links;
    int exit_code_ = 0;
    char reason_[68] = {};
};

// Which bases a Terran of each caste may be towed to.
TEST_F(RelocationTest, TheBasesACasteMayUse)
{
    const struct {
        int caste;
        const char* bases;
    } cases[] = {
        {0, "EC1 EC3 "},                  // Earthcom: its own code, of a race close to the player's
        {7, "RD1 "},                      // a raider roams: any race, but no "MP_" or surface region
        {3, "EC1 EC3 EX1 SC1 MI1 IN1 "},  // an explorer: never code 2
        {5, "EC1 EC3 EX1 SC1 MI1 IN1 "},
        {2, "MI1 "},                      // code 3 takes only its own affiliation
        {1, "IN1 "},
        {4, ""},                          // no code
        {16, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> bases;
        std::vector<std::string> regions;
        launch_bases_for(c.caste, 1, bases, regions);
        EXPECT_EQ(names(bases), c.bases) << c.caste;
        EXPECT_EQ(regions.size(), bases.size());
    }
}

// A raider is towed to its base: the craft moves, the base is the dock location and the base
// screens open. With nowhere to go, or a base in a region that does not exist, nothing moves.
TEST_F(RelocationTest, TheCraftIsTowedToABaseOrStays)
{
    record_->caste = 7;
    transit_relocate_to_base();
    EXPECT_EQ(craft_.region, kit_.region_named("OrionZ"));
    EXPECT_STREQ(record_->dockLocation, "RD1");
    EXPECT_STREQ(record_->startRegion, "OrionZ");
    EXPECT_EQ(record_->craftType, 1);
    EXPECT_EQ(active_screen, 5);
    EXPECT_EQ(return_screen, screen_flight);
    EXPECT_STREQ(reason_, "RD1");
    EXPECT_EQ(control().planet_item, nullptr);

    craft_.change_region({}, {1.0, 0.0, 0.0}, craft_.region, sol_);
    active_screen = screen_flight;
    record_->caste = 4;
    transit_relocate_to_base();
    EXPECT_EQ(craft_.region, sol_);
    EXPECT_EQ(active_screen, screen_flight);

    launch_base_defs[3].label = "NowhereZ";  // RD1
    record_->caste = 7;
    EXPECT_FALSE(transit_move_to_base("RD1", "NowhereZ"));
    transit_relocate_to_base();
    EXPECT_EQ(craft_.region, sol_);
    EXPECT_EQ(active_screen, screen_flight);
}

}  // namespace
