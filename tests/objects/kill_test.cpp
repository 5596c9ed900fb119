// The end of an object's life: blasts, wrecks, sinking vessels, the debug lines, bays and removal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "mission/script_groups.h"
#include "mission/script_ids.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "objects/object_identification.h"
#include "objects/object_lifetime.h"
#include "objects/status_text.h"
#include "ship/atv_records.h"
#include "ship/craft_records.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/team_record.h"
#include "support/collision_meshes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "support/script_probe.h"
#include "world/attachments.h"
#include "world/contact_list.h"
#include "world/group_members.h"
#include "world/transit_craft.h"
#include "world/transit_state.h"
#include "world/waypoint_sets.h"

namespace {

// Ends the lives of small hand-built objects through kill and vanish and checks what follows for
// them and for whatever is linked to them: cargo on top, tugs, bays, wingmen, crew records and
// scripts. The enum values index the type list registered in KillTest::SetUp, so the two orders
// must match. KillTest::make links each object into a region's list, where blasts find their
// targets and TearDown finds what to free. Results are read from the objects' fields, the captured
// debug log and the script probe. EjectionTest builds its own world around a craft slot, because
// there the slot outlives the fighter it held.
enum : int16_t {
    KILL_NONE,
    KILL_GRENADE,     // type 30: GRANGE 50, ENERGY 100
    KILL_DUD,         // type 30: GRANGE 50, ENERGY 0
    KILL_CRATE,       // type 4: its hull alone decides
    KILL_PERSON,      // type 5
    KILL_CARRIER,     // type 24 without flag 0x8: a vessel
    KILL_STATION,     // type 26
    KILL_FIGHTER,     // type 22
};

// Three regions that differ in surface_kind, and one model group shared by the objects that make
// builds. Those objects belong to their region's list, so a test that hangs a local variable on
// one must unhook it before TearDown.
class KillTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        object_type_source grenade = object_type("GRENADE.3D", 30);
        grenade.def.gun_range = 50;
        grenade.def.energy = 100;
        // Copied from the grenade so that the energy is the only working value that differs, which
        // pins a missing blast on it.
        object_type_source dud = grenade;
        dud.model_file = dud.display_name = "DUD.3D";
        dud.def.energy = 0;
        kit_.types({object_type("NONE.3D", 0), grenade, dud, object_type("CRATE.3D", OBJTYPE_CARGO),
                    object_type("PERSON.3D", 5), object_type("CARRIER.3D", OBJTYPE_CARRIER),
                    object_type("STATION.3D", OBJTYPE_STATION), object_type("FIGHTER.3D", OBJTYPE_FIGHTER)});
        kit_.regions({"Sol", "Terra", "Luna"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        kit_.region_named("Terra")->surface_kind = 7;
        kit_.region_named("Luna")->surface_kind = 5;
        // Every object is a box of its radius, for the blast's lines of sight.
        std::unique_ptr<dvModel> wreck = test_support::model_node("wreck");
        test_support::give_box_mesh(*wreck, dvVector(-1, -1, -1), dvVector(1, 1, 1));
        group_ = kit_.group("WRECK.3D", 1.0f, std::move(wreck));
        clear_recorded_calls();
    }

    // Also called by hand between the blast cases. It leaves the lists empty and keeps the types,
    // regions and group, so make works again afterwards and the framework's own call finds no
    // objects left.
    void TearDown() override
    {
        test_support::free_collision_caches(*group_);
        for (const char* name : {"Sol", "Terra", "Luna"}) {
            ::region* const where = kit_.region_named(name);
            for (dynamic* object = where->objects; object != nullptr;) {
                // Read before the release, after which the object's own link can no longer be
                // used.
                dynamic* const next = object->next;
                object->free_parts(false);
                dynamic_release(object);
                object = next;
            }
            where->objects = nullptr;
        }
        player_craft = nullptr;
        gamer = nullptr;
    }

    // A live, active object of the type at the position, last in the region's list, drawn with a
    // model of its own.
    dynamic* make(int16_t type, const vec3d& pos, ::region* where = nullptr)
    {
        where = where != nullptr ? where : sol_;
        dynamic* const object = dynamic_allocate();
        object->objdef_index = type;
        object->objdef = &object_types[type];
        object->flags = DYN_FLAG_LIVE;
        object->status = STATUS_ACTIVE;
        object->region = where;
        object->radius = 1.0f;
        // A hull so large that the levels' share of a hit comes to nothing.
        if (type != KILL_PERSON)
            object->hull = object->hull_max = 1000000;
        // blast_taken counts a person's loss from this 100, so the two values belong together.
        object->health = 100;
        frame3d_identity(object->orient);
        object->pos = object->orient.origin = pos;
        object->model_group = group_;
        object->model_instance = test_support::model_node("instance").release();
        // Walks the links rather than the objects, so an empty list needs no special case and the
        // objects stay in the order they were made.
        dynamic** link = &where->objects;
        while (*link != nullptr)
            link = &(*link)->next;
        *link = object;
        return object;
    }

    test_support::ObjectKit kit_;
    test_support::ScriptProbe probe_;
    ::region* sol_ = nullptr;
    object_group* group_ = nullptr;
};

// What the blast took from the object: hull for things, health for persons.
int blast_taken(const dynamic& object)
{
    // The result is in whole points, as health and hull are integers. It holds only for objects
    // from make, which start with full hull or 100 health.
    return object.is_person() ? 100 - object.health : object.hull_max - object.hull;
}

// One blast at the origin: `at` places the target, `behind_cover` puts a crate in between, and
// `taken` is the loss expected in whole points.
struct blast_case {
    const char* what;
    int16_t grenade;
    vec3d at;
    int16_t target;
    int stance;
    bool behind_cover;
    int taken;
};

// Inside the inner radius the target takes the whole ENERGY; beyond it, ENERGY over the squared
// distance, scaled by stance and then cut to a whole number. At 8 m that is 100 / 64 = 1.56, so 1
// standing, and 0.2, so 0, prone. At 6 m crouched, 100 / 36 = 2.78 halves to 1.39, so 1.
TEST_F(KillTest, AGrenadeBlastHitsWhatItSeesByDistanceAndStance)
{
    // GRANGE 50, ENERGY 100: the inner radius is 50 / sqrt(100) = 5 m.
    const blast_case cases[] = {
        {"3 m away: inside the inner radius", KILL_GRENADE, {3.0, 0.0, 0.0}, KILL_CRATE, STANCE_STAND, false, 100},
        {"8 m away: 100 / 64", KILL_GRENADE, {8.0, 0.0, 0.0}, KILL_CRATE, STANCE_STAND, false, 1},
        {"8 m away standing", KILL_GRENADE, {0.0, 8.0, 0.0}, KILL_PERSON, STANCE_STAND, false, 1},
        {"8 m away prone: an eighth is below 1", KILL_GRENADE, {0.0, 8.0, 0.0}, KILL_PERSON, STANCE_PRONE, false, 0},
        {"6 m away crouched: 2.78 halved", KILL_GRENADE, {6.0, 0.0, 0.0}, KILL_PERSON, STANCE_CROUCH, false, 1},
        {"60 m away: beyond the range", KILL_GRENADE, {60.0, 0.0, 0.0}, KILL_CRATE, STANCE_STAND, false, 0},
        {"3 m away behind another object", KILL_GRENADE, {3.0, 0.0, 0.0}, KILL_CRATE, STANCE_STAND, true, 0},
        {"no energy: no blast at all", KILL_DUD, {3.0, 0.0, 0.0}, KILL_CRATE, STANCE_STAND, false, 0},
    };
    for (const blast_case& c : cases) {
        dynamic* const grenade = make(c.grenade, {0.0, 0.0, 0.0});
        // The cover at 1.5 m reaches from 0.5 m to 2.5 m, so a grenade of the usual radius 1 would
        // overlap it.
        grenade->radius = 0.1f;
        dynamic* const target = make(c.target, c.at);
        dvItemMgr gear;
        gear.setStance(c.stance);
        if (c.target == KILL_PERSON)
            target->items = &gear;
        // It stands on the straight line between the grenade and the target at 3 m, and is itself
        // within the inner radius, hence the full 100 it takes below.
        dynamic* const cover = c.behind_cover ? make(KILL_CRATE, {1.5, 0.0, 0.0}) : nullptr;

        grenade->kill(nullptr, false, "Proximity Trigger");

        // This holds for the dud as well: without energy the blast is left out, but the object
        // still ends as destroyed.
        EXPECT_EQ(grenade->status, STATUS_DESTROYED) << c.what;
        EXPECT_EQ(blast_taken(*target), c.taken) << c.what;
        if (cover != nullptr) {
            EXPECT_EQ(blast_taken(*cover), 100) << c.what << ": the cover takes it";
        }
        // The gear is a local of this turn, so the target must let go of it before TearDown frees
        // the target.
        target->items = nullptr;
        // Clears the region, or the next grenade would also find this case's target and cover
        // within its range.
        TearDown();
    }
}

// Gravity follows the region and scatter follows the type. The station shows them to be
// independent: its scatter is 0.1 in both Sol and Luna, while the gravity goes from 0 to 1.6.
TEST_F(KillTest, TheWreckBreaksApartWithTheGravityAndScatterOfItsPlace)
{
    struct wreck_case {
        const char* region;
        int16_t type;
        float gravity;
        float scatter;
    };
    const wreck_case cases[] = {
        {"Sol", KILL_STATION, 0.0f, 0.1f},
        {"Terra", KILL_FIGHTER, 9.8f, 0.65f},
        {"Luna", KILL_CRATE, 1.6f, 1.0f},
        {"Luna", KILL_STATION, 1.6f, 0.1f},
    };
    for (const wreck_case& c : cases) {
        dynamic* const object = make(c.type, {}, kit_.region_named(c.region));
        object->kill(nullptr, false, "Excessive Damage");
        const dvModel& instance = *object->model_instance;
        EXPECT_EQ(object->status, STATUS_DESTROYED) << c.region << " " << c.type;
        EXPECT_EQ(instance.debrisGravity, c.gravity) << c.region;
        EXPECT_EQ(instance.debrisSpeed, c.scatter) << c.type;
        EXPECT_EQ(instance.debrisClock, instance.debrisEnd - 1) << "held just before the end";
    }
}

TEST_F(KillTest, AnObjectWithoutAModelKeepsItsStatusAndIsKilledOnlyOnce)
{
    dynamic* const bare = make(KILL_CRATE, {});
    delete bare->model_instance;
    bare->model_instance = nullptr;
    // Without a group model no instance can be made on first use.
    bare->model_group = nullptr;
    // With no model there is nothing to break apart, and kill leaves the status as it was.
    bare->kill(nullptr, false, "Excessive Damage");
    EXPECT_EQ(bare->status, STATUS_ACTIVE);

    dynamic* const wreck = make(KILL_CRATE, {10.0, 0.0, 0.0});
    // The watch is set before the first kill, so the count at the end covers both calls and must
    // still be one.
    probe_.watch(*wreck, {test_support::probe_destroyed()});
    wreck->kill(nullptr, false, "Excessive Damage");
    // Opened after the first kill, so the log can hold only what the second one writes.
    test_support::CapturedDebugLog log(1);
    wreck->kill(nullptr, false, "Excessive Damage");
    EXPECT_EQ(log.text(), "") << "a wreck is not killed again";
    EXPECT_EQ(probe_.runs(*wreck), test_support::probe_runs::once);
}

// With a killer there are two lines before the explosion, and the reason follows the killer's name
// in brackets if there is one. Without a killer the reason takes the killer's place in a single
// line, and "nothing" stands in when both are absent.
TEST_F(KillTest, TheDebugLinesNameTheKillerAndTheReason)
{
    struct line_case {
        bool killer;
        const char* reason;
        const char* expected;
    };
    const line_case cases[] = {
        {true, "Excessive Damage",
         "MUL/MIL CRATE.3D destroyed\nMUL/MIL CRATE.3D destroyed by MUL/MIL FIGHTER.3D (Excessive Damage)\n"
         "MUL/MIL CRATE.3D exploded\n"},
        {true, nullptr,
         "MUL/MIL CRATE.3D destroyed\nMUL/MIL CRATE.3D destroyed by MUL/MIL FIGHTER.3D\nMUL/MIL CRATE.3D exploded\n"},
        {false, "Stranded", "MUL/MIL CRATE.3D destroyed by Stranded\nMUL/MIL CRATE.3D exploded\n"},
        {false, nullptr, "MUL/MIL CRATE.3D destroyed by nothing\nMUL/MIL CRATE.3D exploded\n"},
    };
    dynamic* const fighter = make(KILL_FIGHTER, {100.0, 0.0, 0.0});
    for (const line_case& c : cases) {
        dynamic* const victim = make(KILL_CRATE, {0.0, 0.0, 0.0});
        // A new log for each case; the crates of earlier cases stay in the region as wrecks, but
        // their lines are not in it.
        test_support::CapturedDebugLog log(1);
        victim->kill(c.killer ? fighter : nullptr, false, c.reason);
        EXPECT_EQ(log.text(), c.expected);
    }
}

TEST_F(KillTest, TheStatusTextTellsWhatWasDestroyedAndByWhom)
{
    dynamic* const fighter = make(KILL_FIGHTER, {100.0, 0.0, 0.0});
    fighter->ident = ident_complete;
    dynamic* const crate = make(KILL_CRATE, {});
    crate->ident = ident_complete;
    crate->kill(fighter, false, "Excessive Damage");
    // The reason given to kill is absent here: it goes to the debug lines, not to the status text.
    // The words between the names come from the text table, so the test does not depend on their
    // wording.
    EXPECT_EQ(std::string(status_text), std::string("MUL/MIL CRATE.3D ") + text_lookup("DESTROYED") + " " +
                                            text_lookup("BY") + " MUL/MIL FIGHTER.3D");
}

// For a floating vessel the first kill only starts the sinking: it turns to listing with 8000 on
// the timer and stays active. It takes another kill, once the vessel is on the seabed, to destroy
// it.
TEST_F(KillTest, AVesselSinksFirstAndExplodesOnTheSeabed)
{
    dynamic* const carrier = make(KILL_CARRIER, {}, kit_.region_named("Terra"));
    carrier->move_mode = MOVE_FLOATING;
    {
        // The scope closes this log before the second one is opened for the final kill.
        test_support::CapturedDebugLog log(1);
        carrier->kill(nullptr, true, "Excessive Damage");
        EXPECT_EQ(log.text(), "") << "no explosion afloat";
    }
    EXPECT_EQ(carrier->status, STATUS_ACTIVE);
    EXPECT_EQ(carrier->move_mode, MOVE_LISTING);
    EXPECT_EQ(carrier->listing_timer, 8000);

    // Set by hand in place of the sinking itself, which this test does not run.
    carrier->move_mode = MOVE_ON_SEABED;
    test_support::CapturedDebugLog log(1);
    carrier->kill(nullptr, true, "Sinking");
    EXPECT_EQ(carrier->status, STATUS_DESTROYED);
    EXPECT_EQ(log.text(), "MUL/MIL CARRIER.3D destroyed by Sinking\nMUL/MIL CARRIER.3D exploded\n");
}

TEST_F(KillTest, WhatRestsOnTheObjectAndWhatItTowsAreReleased)
{
    dynamic* const station = make(KILL_STATION, {});
    dynamic* const crate = make(KILL_CRATE, {0.0, 0.0, 10.0});
    // A local node, so it is unhooked from the station right after the kill, before TearDown could
    // reach it.
    attach_node node;
    node.object = crate;
    station->attached = &node;
    dynamic* const tug = make(KILL_FIGHTER, {50.0, 0.0, 0.0});
    // A tow is linked from both ends, and both must be cleared, or the tug would go on pulling a
    // wreck.
    tug->towing = station;
    station->towed_by = tug;
    station->cloak = 2;
    // Any count that is not -1 will do, so that the -1 below must come from the kill.
    contact_count = 3;

    test_support::CapturedDebugLog log(1);
    station->kill(nullptr, false, "Excessive Damage");
    station->attached = nullptr;

    EXPECT_EQ(crate->status, STATUS_DESTROYED);
    // What rests on the station is killed in its turn, with a reason of its own, so the crate gets
    // its own debug line.
    EXPECT_NE(log.text().find("CRATE.3D destroyed by Support was Destroyed\n"), std::string::npos);
    EXPECT_EQ(tug->towing, nullptr);
    EXPECT_EQ(station->towed_by, nullptr);
    EXPECT_EQ(station->cloak, 0);
    EXPECT_EQ(contact_count, -1) << "the contact list is rebuilt without the cloaked station";
}

TEST_F(KillTest, ALostFighterEmptiesItsBayForEighteenHundredMinutes)
{
    dynamic* const carrier = make(KILL_STATION, {});
    carrier->n_fighters = 2;
    // The array must have as many entries as n_fighters says. Bay 0 stays empty as the control.
    carrier->bays = new bay_entry[2];
    dynamic* const fighter = make(KILL_FIGHTER, {30.0, 0.0, 0.0});
    carrier->bays[1].craft = fighter;
    carrier->bays[1].state = 1;
    // The fighter finds its bay through the launcher, and the bay points back at the fighter. The
    // kill has to cut the bay's side, or the bay would keep a pointer to a wreck.
    fighter->launcher = carrier;
    game_minute = 500;

    test_support::CapturedDebugLog log(1);
    fighter->kill(nullptr, false, "Excessive Damage");

    EXPECT_EQ(carrier->bays[1].craft, nullptr);
    EXPECT_EQ(carrier->bays[1].state, 4);
    // The bay keeps the game minute of the resupply, not the time left: 500 + 1800 = 2300.
    EXPECT_EQ(carrier->bays[1].word, 2300);
    EXPECT_EQ(carrier->bays[0].state, 0) << "the other bay is untouched";
    // The number in the line is the bay's index counted from 0, here bays[1].
    EXPECT_NE(log.text().find("STATION.3D fighter 1 destroyed (resupply in 1800 minutes)\n"), std::string::npos);
    game_minute = 0;
}

// The launchers form a chain, base to carrier to craft, and the loss of the middle link moves the
// craft up to the base. The carrier is of the crate type, so it is the filled bays and not the
// type that count here.
TEST_F(KillTest, CraftOfADestroyedCarrierAreHandedToItsLauncher)
{
    dynamic* const base = make(KILL_STATION, {});
    dynamic* const carrier = make(KILL_CRATE, {500.0, 0.0, 0.0});
    carrier->launcher = base;
    carrier->n_fighters = 2;
    carrier->bays = new bay_entry[2];
    dynamic* const fighter = make(KILL_FIGHTER, {520.0, 0.0, 0.0});
    // On Terra, while the base is in Sol, so the base cannot take the marine over.
    dynamic* const marine = make(KILL_PERSON, {0.0, 0.0, 0.0}, kit_.region_named("Terra"));
    carrier->bays[0].craft = fighter;
    carrier->bays[1].craft = marine;
    fighter->launcher = carrier;
    marine->launcher = carrier;

    carrier->kill(nullptr, false, "Excessive Damage");

    EXPECT_EQ(fighter->launcher, base);
    EXPECT_EQ(marine->launcher, nullptr) << "a person in another region is left without a home";
}

TEST_F(KillTest, TheGroupMemberOfAKilledObjectIsGoneAndNoLongerHeld)
{
    object_group_member member;
    member.flags = GROUP_MEMBER_HELD;
    dynamic* const rock = make(KILL_CRATE, {});
    rock->group_member = &member;
    rock->kill(nullptr, false, "Excessive Damage");
    // The whole word is compared, which shows at once that the held bit is gone and that 0x04 is
    // set.
    EXPECT_EQ(member.flags, 0x04u);
    // The member is a local and must be unhooked before TearDown frees the object.
    rock->group_member = nullptr;
}

TEST_F(KillTest, ACrewPersonDiesWithTheRecordAndLosesItsWaypoints)
{
    test_support::CrewRecordKit kit;
    const PERSON_CLASS& person = kit.place<ALTER_EGO_CLASS>(0, 0, ASSIGN_ON_STATION, 3);
    dynamic* const player = make(KILL_PERSON, {});
    // Ties the object to crew record 0 and with it to entry 0 of the waypoint sets; the kill
    // reaches both through this index.
    player->crew_index = 0;
    // Any set other than -1, the value for none, so that the loss can be seen.
    person_waypoint_set[0] = 5;
    player->kill(nullptr, false, "Insufficient Air");
    EXPECT_TRUE(person.getFlags() & PERSON_DEAD);
    EXPECT_EQ(kit.record->status, player_status_killed);
    EXPECT_EQ(person_waypoint_set[0], -1);
    EXPECT_EQ(player->vel.z, 0.0);
}

TEST_F(KillTest, TheCommandCraftsLossHandsControlBack)
{
    // The slot lies in the fixed craft_slots array, so it is filled in by hand and not put into
    // the region's list. TearDown's release loop therefore does not meet it.
    craft_slot& command = craft_slots[0];
    command.objdef_index = KILL_STATION;
    command.objdef = &object_types[KILL_STATION];
    command.flags = DYN_FLAG_LIVE;
    command.status = STATUS_ACTIVE;
    command.region = sol_;
    // This order decides the last check: in standard orbit the craft leads no formation, so the
    // kill leaves the wingman's leader alone.
    command.order = ORDER_STANDARD_ORBIT;
    dynamic* const wingman = make(KILL_FIGHTER, {5000.0, 0.0, 0.0});
    wingman->leader = &command;
    command.kill(nullptr, false, "Excessive Damage");
    EXPECT_EQ(transit_state, TRANSIT_STATE_COMMAND_CRAFT_LOST);
    EXPECT_EQ(command.deploy_state, DEPLOY_DESTROYED);
    // A global that TearDown does not reset, so it is put back here for the tests that follow.
    transit_state = TRANSIT_STATE_NONE;
    EXPECT_EQ(wingman->leader, &command) << "a craft in standard orbit leads no formation";
}

// Asking for no entries leaves the cargo array null. Asking for 7 gives exactly 7, each with an
// item from 0 to 434 and a count that is either the full 2 or 0, with nothing in between.
TEST_F(KillTest, RandomCargoStaysWithinItsEntries)
{
    dynamic* const pod = make(KILL_CRATE, {});
    pod->fill_random_cargo(0, 1);
    EXPECT_EQ(pod->n_cargo, 0);
    EXPECT_EQ(pod->cargo, nullptr);
    pod->fill_random_cargo(7, 2);
    ASSERT_EQ(pod->n_cargo, 7);
    for (int i = 0; i < pod->n_cargo; ++i) {
        EXPECT_GE(pod->cargo[i].item, 0);
        EXPECT_LT(pod->cargo[i].item, 435);
        EXPECT_TRUE(pod->cargo[i].count == 2 || pod->cargo[i].count == 0);
    }
}

class VanishTest : public KillTest {};

TEST_F(VanishTest, AVanishedObjectHaltsAndWaitsForThePurge)
{
    dynamic* const watcher = make(KILL_CRATE, {100.0, 0.0, 0.0});
    probe_.watch(*watcher, {test_support::probe_removed(SCRIPT_ID_ANY)});
    probe_.load(*sol_);
    dynamic* const probe = make(KILL_CRATE, {});
    // Not zero, so that the 0 below shows vanish clearing the region's coverage.
    sol_->probe_coverage = 40;
    {
        test_support::CapturedDebugLog log(1);
        probe->vanish();
        EXPECT_EQ(log.text(), "") << "only from debug level 2";
    }
    EXPECT_EQ(probe->status, STATUS_VANISHED);
    EXPECT_EQ(probe->ai_state, AI_STATE_HALT);
    EXPECT_EQ(probe->life_ms, -1);
    EXPECT_EQ(sol_->probe_coverage, 0);
    // The watcher listens for the removal of any script id, but this object has none, so nothing
    // is raised. The identified object below is the counterpart that sets it off once.
    EXPECT_EQ(probe_.runs(*watcher), test_support::probe_runs::none) << "no script identity";

    dynamic* const scripted = make(KILL_CRATE, {});
    probe_.identify(*scripted);
    // Set beforehand, so that the cleared flag at the end is the work of vanish.
    script_group_flags_set(SCRIPT_GROUP_ACTIVE, scripted->script_id);
    test_support::CapturedDebugLog log(2);
    scripted->vanish();
    // At level 2 the log also holds script lines, which are taken out before the comparison.
    EXPECT_EQ(test_support::without_script_lines(log.text()), "MUL/MIL CRATE.3D vanished\n");
    EXPECT_EQ(probe_.runs(*watcher), test_support::probe_runs::once);
    EXPECT_FALSE(probe_.flag(*scripted, SCRIPT_GROUP_ACTIVE)) << "the group is no longer active";
}

TEST_F(VanishTest, CraftOnTheirWayOutAreLostAndTeamUnitsDestroyed)
{
    GAMER_CLASS record;
    gamer = &record;
    craft_slot& fighter = craft_slots[3];
    fighter.deploy_state = 5;
    // Fighter records are one behind the slots: slot 3 belongs to fighters[2].
    record.fighters[2].state = 1;
    fighter.vanish();
    EXPECT_EQ(fighter.deploy_state, 0);
    EXPECT_EQ(record.fighters[2].state, CRAFT_DESTROYED);

    dynamic* const unit = make(KILL_CRATE, {});
    // Here the numbers run together: unit 4 of the command slot has ATV record 4, without the
    // shift of one used for fighters.
    craft_slots[0].atv_units[4] = unit;
    unit->vanish();
    EXPECT_EQ(craft_slots[0].atv_units[4], nullptr);
    EXPECT_EQ(atv_record_at(4)->state, 3);
}

// A fighter of the player's with one pod point whose pilot can eject in an escape pod.
class EjectionTest : public testing::Test {
protected:
    // The class numbers 0, 1 and 2 run in step with the type list, so the POD class goes with
    // EJECTPOD.3D. Slot 1 is then made a fighter in Sol and linked at the head of the region's
    // list by hand, which lets wreck(), the purge and TearDown walk over it like any other object.
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        test_support::class_source fighter = class_of("FIGHTER", 1, {"OBJECT"});
        fighter.escape_units = std::vector<std::string>{"POD"};
        kit_.classes({class_of("OBJECT", 0, {}), fighter, class_of("POD", 2, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", OBJTYPE_FIGHTER),
                    object_type("EJECTPOD.3D", OBJTYPE_FIGHTER)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        // The single pod tag on the model is what the n_pods of 1 in the ejection test rests on.
        kit_.group("FIGHTER.3D", 5.0f, test_support::model_node("fighter", test_support::tags_of_kind(TAG_POD, 1)));
        pod_group_ = kit_.group("EJECTPOD.3D", 1.0f, test_support::model_node("pod"));
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        clear_recorded_calls();

        craft_slot& slot = craft_slots[1];
        slot.init(sol_, 1, nullptr, true);
        slot.model_instance = test_support::model_node("fighter instance").release();
        slot.deploy_state = 1;
        slot.next = sol_->objects;
        sol_->objects = &slot;
    }

    void TearDown() override
    {
        for (dynamic* object = sol_->objects; object != nullptr;) {
            dynamic* const next = object->next;
            object->free_parts(false);
            // Slots are elements of craft_slots and keep their memory; only free objects, with a
            // negative slot number, came from the allocator.
            if (object->slot < 0)
                dynamic_release(object);
            object = next;
        }
        sol_->objects = nullptr;
        gamer = nullptr;
    }

    // Finds the first destroyed object that is not a slot, or null. A slot that is itself the
    // wreck is passed over, which is how the tests tell the two outcomes apart.
    dynamic* wreck() const
    {
        for (dynamic* object = sol_->objects; object != nullptr; object = object->next) {
            if (object->slot < 0 && object->status == STATUS_DESTROYED)
                return object;
        }
        return nullptr;
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    object_group* pod_group_ = nullptr;
    std::unique_ptr<GAMER_CLASS> record_;
};

// On ejection the slot is turned into the pod and keeps its number, while the destroyed fighter
// moves to a newly listed free object. Code that held a pointer to the slot before the kill
// therefore has the pod afterwards.
TEST_F(EjectionTest, TheSlotFliesHomeInThePodAndTheWreckIsAFreeObject)
{
    craft_slot& slot = craft_slots[1];
    ASSERT_EQ(slot.n_pods, 1);
    record_->commandsCapitalShip = 0;
    // The command craft must be active and in the same region to serve as the pod's launcher and
    // docking target.
    craft_slots[0].status = STATUS_ACTIVE;
    craft_slots[0].region = sol_;
    clear_recorded_calls();
    slot.kill(nullptr, true, "Excessive Damage");

    EXPECT_EQ(slot.model_group, pod_group_) << "the slot holds the escape pod";
    EXPECT_EQ(slot.status, STATUS_ACTIVE);
    EXPECT_EQ(slot.slot, 1);
    EXPECT_EQ(slot.deploy_state, 2);
    EXPECT_EQ(slot.autopilot, 3);
    EXPECT_EQ(slot.launcher, &craft_slots[0]);
    EXPECT_EQ(slot.order, ORDER_DOCK);
    EXPECT_EQ(slot.dock_target, &craft_slots[0]);
    // Slot 1 belongs to fighters[0], the same shift of one as in the vanish test.
    EXPECT_EQ(record_->fighters[0].state, CRAFT_DESTROYED) << "no capital ship to take the crew home";
    dynamic* const left = wreck();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->objdef_index, 1) << "the fighter's wreck";

    // The purge takes the wreck once it has burnt out; the slot keeps its pod.
    left->status = STATUS_VANISHED;
    sol_->purge_dead(false);
    EXPECT_EQ(wreck(), nullptr);
    // wreck() matches only destroyed objects and this one has been set to vanished, so the list is
    // searched for the pointer itself. It is only compared, not followed, because the purge may
    // have freed the object.
    for (dynamic* object = sol_->objects; object != nullptr; object = object->next)
        EXPECT_NE(object, left);
}

// The fighter still has its pod point. What differs from the test above is the false passed as
// kill's second argument and a command slot that is not made ready; no pod appears, and the slot
// stays the wreck.
TEST_F(EjectionTest, WithoutPodsTheFighterIsLostWithItsPilot)
{
    craft_slot& slot = craft_slots[1];
    record_->fighters[0].state = 1;
    slot.kill(nullptr, false, "Excessive Damage");
    EXPECT_EQ(slot.deploy_state, 0);
    EXPECT_EQ(record_->fighters[0].state, CRAFT_DESTROYED) << "the commander's fighter record is lost";
    EXPECT_EQ(slot.status, STATUS_DESTROYED) << "the slot itself is the wreck";
}

}  // namespace
