// The player's craft at a scenario start: its set-up by slot kind, the start point in space and on
// a planet surface, the named base, a relocation to a base, and the launch of the first frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/class_file_writer.h"
#include "core/class_registry.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/player_craft_setup.h"
#include "shell/player_start.h"
#include "shell/world_restart.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "terrain/pte_interface.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/transit_relocation.h"
#include "world/world_tick.h"

namespace {

// These values are the numbers given to class_of in SetUp and the type handed to create_object,
// and the class and type lists in SetUp follow the same order. A new kind goes at the same place
// in the enum and in both lists.
enum : int16_t {
    start_none,
    start_carrier,
    start_fighter,
    start_shuttle,
    start_rover,
    start_station,
    start_person,
};

// Sol in space, Terra a planet surface with a loaded planet, the craft slots and a player record.
class PlayerStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("CARRIER", start_carrier, {"OBJECT"}),
                      class_of("FIGHTER", start_fighter, {"OBJECT"}), class_of("SHUTTLE", start_shuttle, {"OBJECT"}),
                      class_of("ROVER", start_rover, {"OBJECT"}), class_of("STATION", start_station, {"OBJECT"}),
                      class_of("PERSON", start_person, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("CARRIER.3D", 24), object_type("FIGHTER.3D", 22),
                    object_type("SHUTTLE.3D", 20), object_type("ROVER.3D", 18), object_type("STATION.3D", 26),
                    object_type("PERSON.3D", 5)});
        kit_.regions({"Sol", "Terra"});
        sol_ = kit_.region_named("Sol");
        terra_ = kit_.region_named("Terra");
        // This field is what sets Terra apart from Sol in the set-up. The tests then expect a
        // target_display_mode of 0 on Terra and 2 in Sol.
        terra_->surface_kind = 7;
        kit_.craft_slots();
        record_ = std::make_unique<GAMER_CLASS>();
        // The global only borrows the record: record_ owns it, so TearDown clears the pointer
        // before the fixture's members are destroyed.
        gamer = record_.get();
        set_text(gamer->assetModel, "NONE");
        pte_planet = &planet_;
        region_load(sol_, false, false);
        region_load(terra_, false, false);
    }

    void TearDown() override
    {
        // The regions go while the slots, the player record and the planet still exist; the
        // globals that point at these are cleared last.
        free_regions();
        while (flush_groups()) {
        }
        // The slots are a global array that outlives the fixture, so their parts must be freed
        // here or they would carry over into the next test.
        for (int i = 0; i < craft_slot_count; ++i)
            craft_slots[i].free_parts(false);
        player_craft = nullptr;
        gamer = nullptr;
        pte_planet = nullptr;
        transit_state = 0;
        transit_timer_ms = 0;
        view_mode = kept_view_mode_;
        external_view_mode = kept_external_view_mode_;
    }

    // Taking the field as an array reference lets N be its real size, so long text is cut and
    // still terminated, and "" empties the field. A plain char pointer does not compile here.
    template <size_t N>
    static void set_text(char (&field)[N], const char* text)
    {
        std::snprintf(field, N, "%s", text);
    }

    // The slot set up from the asset class and placed at its start in the region.
    dynamic* place(int slot, const char* asset_class, region* where)
    {
        // The set-up looks up the class by this name, so it has to be written before the
        // placement.
        set_text(gamer->assetClass, asset_class);
        // launch_from_station takes no argument, so the craft has to be reachable through the
        // global before a test launches it.
        player_craft = place_player_craft(&craft_slots[slot], where);
        return player_craft;
    }

    dynamic* station(const vec3d& at, const char* label)
    {
        dynamic* const object = sol_->create_object(start_station, at, {at.x + 1.0, at.y, at.z});
        object->label_name = dup_string(label, "test", __LINE__);
        return object;
    }

    // Members are built in this order and destroyed in reverse: the directory must exist before
    // in_dir_ uses its path, and in_dir_ is gone before the directory is.
    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    test_support::ObjectKit kit_;
    std::unique_ptr<GAMER_CLASS> record_;
    pte_planet_record planet_;
    // Both view modes are read when the fixture is constructed, before SetUp or a launch can
    // change them, so TearDown puts back the values from before the test.
    const int kept_view_mode_ = view_mode;
    const int kept_external_view_mode_ = external_view_mode;
    region* sol_ = nullptr;
    region* terra_ = nullptr;
};

struct craft_kind_case {
    int slot;
    const char* asset_class;
    const char* label;
    int16_t script_id;
};

// Slots 1, 17 and 33 draw on the first fighter, shuttle and vehicle of the record. Fuel is the
// record's charge times 1,000,000, so a fighter charge of 40 gives 40,000,000.
TEST_F(PlayerStartTest, EachSlotKindGetsItsLabelIdentityAndFuel)
{
    const craft_kind_case cases[] = {
        {0, "CARRIER", "COMMAND CRAFT", 0x1003},
        {1, "FIGHTER", "FC", 0x1004},
        {17, "SHUTTLE", "SC", 0x1005},
        {33, "ROVER", "OC", 0x1006},
    };
    gamer->fighters[0].charge = 40;
    gamer->shuttles[0].charge = 25;
    gamer->vehicles[0].charge = 70;
    // Indexed by the row number n, not by the slot. The leading 0 merely keeps the command craft's
    // row in step, as its fuel is not compared.
    const int32_t fuel_of_slot[] = {0, 40000000, 25000000, 70000000};
    int n = 0;
    for (const craft_kind_case& c : cases) {
        const dynamic* const craft = place(c.slot, c.asset_class, sol_);
        const craft_slot& slot = craft_slots[c.slot];
        ASSERT_NE(craft->label_name, nullptr) << c.label;
        EXPECT_STREQ(craft->label_name, c.label);
        EXPECT_EQ(craft->script_id2, c.script_id) << c.label;
        EXPECT_EQ(craft->region, sol_) << c.label;
        EXPECT_EQ(slot.deploy_state, 1) << c.label;
        EXPECT_EQ(slot.target_display_mode, 2) << c.label << ": in space";
        // The mask picks the bits under test: those of 0x7f1000 must be set, while 0x0c00 and
        // 0x0001 must be clear. Bits outside the mask may have either value.
        EXPECT_EQ(slot.rtm_filter & 0x7f1c01, 0x7f1000) << c.label << ": the space contacts";
        if (c.slot != 0) {
            EXPECT_EQ(slot.fuel, fuel_of_slot[n]) << c.label << ": the tank of its record";
        }
        ++n;
    }
}

// A mission whose objects never named the player's craft leaves a class the data may lack: the
// game ends naming the mission, where the damage is.
TEST_F(PlayerStartTest, AClassTheDataLacksEndsTheGameNamingTheMission)
{
    set_text(gamer->scenarioFile, "IA_CONVOY");
    // EXPECT_EXIT runs the placement in a child process, so the exit does not end the test run and
    // the parent's globals stay as they were. The pattern is a regular expression matched against
    // stderr, hence the escaped parentheses. The space in the class name comes out as an
    // underscore.
    EXPECT_EXIT(place(0, "interceptor mk2", sol_), testing::ExitedWithCode(1),
        "No class found for interceptor_mk2 \\(mission IA_CONVOY.MIS\\)");
    set_text(gamer->scenarioFile, "");
    // With no scenario file the message must stop after the class name; the newline in the pattern
    // rules out an empty mission note behind it.
    EXPECT_EXIT(place(0, "interceptor mk2", sol_), testing::ExitedWithCode(1), "No class found for interceptor_mk2\n");
}

TEST_F(PlayerStartTest, ThePlayersPersonWalksInSpaceHoldingStill)
{
    const dynamic* const person = place(66, "PERSON", sol_);
    EXPECT_EQ(person->fp_flying, 1);
    EXPECT_EQ(person->crew_index, 0);
    EXPECT_EQ(person->order, ORDER_HOLD);
    EXPECT_FLOAT_EQ(person->speed, 0.0f);
    EXPECT_EQ(craft_slots[66].target_display_mode, 2);
}

// A dock name that matches a label picks that station, an empty one gives ALPHA, and one that no
// station bears, such as GAMMA, falls back to the carrier.
TEST_F(PlayerStartTest, InSpaceTheCraftStartsBesideTheStationOfItsDockLocation)
{
    struct base_case {
        const char* dock;
        int base;  // 0 ALPHA, 1 BETA, 2 the carrier
    };
    // The bases lie a million units from the origin and at least 1.4 million from one another, so
    // a distance under 100 can fit just one of them and rules out a craft left at the origin.
    const vec3d bases[] = {{1000000, 0, 0}, {-1000000, 0, 0}, {0, 1000000, 0}};
    station(bases[0], "ALPHA");
    station(bases[1], "BETA");
    sol_->create_object(start_carrier, bases[2], {0, 1000001, 0});
    for (const base_case c : {base_case{"BETA", 1}, base_case{"", 0}, base_case{"GAMMA", 2}}) {
        set_text(gamer->dockLocation, c.dock);
        const dynamic* const craft = place(1, "FIGHTER", sol_);
        vec3d apart;
        vec3d_sub(apart, craft->pos, bases[c.base]);
        EXPECT_LT(vec3d_length(apart), 100.0f) << "dock '" << c.dock << "'";
        // The next row places the same slot again, so it has to leave the region first.
        sol_->remove_object(&craft_slots[1], false);
    }
}

// A craft towed to a launch base in another region is placed there as a restart places it: beside
// the base's station, not at the region's origin.
TEST_F(PlayerStartTest, ACraftRelocatedToABaseStartsBesideItsStation)
{
    const vec3d base_at{1000000, 0, 0};
    station(base_at, "ALPHA");
    place(1, "FIGHTER", terra_);
    relocation_place_craft = place_player_at_start;  // as the start-up links it
    const bool moved = transit_move_to_base("ALPHA", "Sol");
    // The hook is a global, so it is cleared before the ASSERT, which returns from the test on
    // failure and would otherwise leave the hook set for later tests.
    relocation_place_craft = nullptr;
    ASSERT_TRUE(moved);
    const dynamic& craft = craft_slots[1];
    EXPECT_EQ(craft.region, sol_);
    vec3d apart;
    vec3d_sub(apart, craft.pos, base_at);
    EXPECT_LT(vec3d_length(apart), 100.0f);
    EXPECT_STREQ(gamer->dockLocation, "ALPHA");
}

TEST_F(PlayerStartTest, OnASurfaceWithAnUnknownZoneTheCraftStartsAtTheDefaultPoint)
{
    set_text(gamer->launchZone, "NOWHERE_Z9");
    const dynamic* const craft = place(1, "FIGHTER", terra_);
    // The default point is far from the origin, so a craft whose position was never set would fail
    // here.
    EXPECT_DOUBLE_EQ(craft->pos.x, -512201.0);
    EXPECT_DOUBLE_EQ(craft->pos.y, 1741305.0);
    EXPECT_DOUBLE_EQ(craft->pos.z, 485.0);
    EXPECT_NEAR(craft->orient.rotation[0][0], 1.0f, 1e-6) << "it faces along +x";
    EXPECT_EQ(craft_slots[1].target_display_mode, 0);
}

TEST_F(PlayerStartTest, TheMfbDockKeepsTheSetUpPositionOnASurface)
{
    set_text(gamer->dockLocation, "mfb");
    dynamic* const craft = &craft_slots[1];
    craft->pos = {12.0, 34.0, 56.0};
    craft->speed = 10.0f;
    frame3d_identity(craft->orient);
    // Called directly rather than through place(), so the class set-up does not run and the
    // position, speed and frame given above are the ones the start has to work with.
    place_player_at_start(craft, terra_);
    EXPECT_DOUBLE_EQ(craft->pos.x, 12.0);
    EXPECT_DOUBLE_EQ(craft->pos.y, 34.0);
    // The identity frame faces along +x, so the speed of 10 becomes a velocity of 10 in x. The
    // velocity must be taken from the speed before the speed is zeroed.
    EXPECT_DOUBLE_EQ(craft->vel.x, 10.0) << "only the final step ran";
    EXPECT_FLOAT_EQ(craft->speed, 0.0f) << "the first motion step would add the start speed again";
}

// The fighter in space goes into transit with a 5,500 ms timer and the external view. The rover in
// space and the fighter on a surface start at rest on the ground, with no transit.
TEST_F(PlayerStartTest, OnlyFlyingCraftLaunchFromAStationInSpace)
{
    struct launch_case {
        int slot;
        const char* asset_class;
        bool in_space;
        uint32_t transit;
        int timer_ms;
        int view;
    };
    const launch_case cases[] = {
        {1, "FIGHTER", true, 2, 5500, view_mode_external},
        {33, "ROVER", true, 0, 0, 18},
        {1, "FIGHTER", false, 0, 0, 6},
    };
    for (const launch_case& c : cases) {
        const char* const where = c.in_space ? "in space" : "on a surface";
        // The launch empties the dock location, so it is filled again for each row.
        set_text(gamer->dockLocation, "ALPHA");
        dynamic* const craft = place(c.slot, c.asset_class, c.in_space ? sol_ : terra_);
        craft->hull_max = 1000;
        // Hull after launch is hull_max scaled by a system's health in percent: 1000 * 50 / 100 =
        // 500. Fighters and vehicles keep that system at different indexes, and both are set so
        // that the loop need not tell the rows apart.
        gamer->fighters[0].systems[15].health = 50;
        gamer->vehicles[0].systems[13].health = 50;
        launch_from_station();
        const craft_slot& slot = craft_slots[c.slot];
        // The first row leaves a transit state of 2 and a running timer, and the loop does not
        // reset them, so the zeros expected in the second row also show that old transit values do
        // not linger.
        EXPECT_EQ(transit_state, c.transit) << c.asset_class << " " << where;
        EXPECT_EQ(transit_timer_ms, c.timer_ms) << c.asset_class << " " << where;
        EXPECT_EQ(view_mode, c.view) << c.asset_class << " " << where;
        // At 1,000,000 per unit of charge this is a charge of 100, whatever the record held
        // before.
        EXPECT_EQ(slot.fuel, 100000000) << c.asset_class << " " << where;
        EXPECT_EQ(craft->hull, 500) << c.asset_class << " " << where;
        EXPECT_STREQ(gamer->dockLocation, "") << c.asset_class << " " << where;
        // Slots 1 and 33 both give 0, so the index counts within the craft's kind and is not the
        // slot number.
        EXPECT_EQ(gamer->craftIndex, 0) << c.asset_class << " " << where;
        if (c.transit == 0) {
            EXPECT_EQ(slot.launch_flag & 3, 0) << c.asset_class << " " << where;
            EXPECT_EQ(craft->on_ground, 1) << c.asset_class << " " << where;
            EXPECT_FLOAT_EQ(craft->speed, 0.0f) << c.asset_class << " " << where;
            EXPECT_EQ(external_view_mode, 1) << c.asset_class << " " << where;
        } else {
            EXPECT_EQ(slot.launch_flag, 1) << c.asset_class << " " << where;
            EXPECT_EQ(external_view_mode, 3) << c.asset_class << " " << where;
        }
        // The first and third rows share slot 1, so the craft must leave its region before it is
        // placed again.
        craft->region->remove_object(craft, false);
    }
}

// A registry with base-name variables: one base with a name, one without the variable and one
// whose name is empty.
class NamedBaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The count matches the four classes written below. The image is built in memory and
        // loaded from bytes, so "test.dat" need not exist as a file.
        ClassFileWriter w(4);
        const int16_t object[] = {1};
        w.begin_class("OBJECT", 0, 0, {});
        w.end_class();
        w.begin_class("PORT", 1, 1, object);
        w.variable(24);
        w.text_value("Terra Station");
        w.end_class();
        w.begin_class("DEPOT", 2, 2, object);
        w.end_class();
        w.begin_class("HULK", 3, 3, object);
        w.variable(24);
        w.text_value("");
        w.end_class();
        ClassLoadFailure failure{};
        ASSERT_TRUE(class_load_image(w.bytes(), "test.dat", failure)) << failure.message;
    }

    void TearDown() override { class_free_all(); }
};

// A match with either the dock location or the launch base is enough, and case is ignored: "TERRA
// STATION" finds "Terra Station". A class without the variable is not a named base, and an empty
// name does not match empty locations, as the HULK row shows.
TEST_F(NamedBaseTest, TheDockLocationNamesTheBaseBeforeTheLaunchBase)
{
    struct named_case {
        const char* class_name;
        const char* launch_base;
        const char* dock;
        bool named;
    };
    const named_case cases[] = {
        {"PORT", "terra station", "", true},
        {"PORT", "Luna Base", "TERRA STATION", true},
        {"PORT", "Terra Station", "Luna Base", true},
        {"PORT", "Luna Base", "Vega Yard", false},
        {"DEPOT", "Terra Station", "Terra Station", false},
        {"HULK", "", "", false},
    };
    for (const named_case& c : cases)
        EXPECT_EQ(class_is_named_base(class_find_by_name(c.class_name), c.launch_base, c.dock), c.named)
            << c.class_name << " / " << c.launch_base << " / " << c.dock;
    // A lookup that finds no class may be passed straight in: null gives false.
    EXPECT_FALSE(class_is_named_base(nullptr, "Terra Station", ""));
}

}  // namespace
