// Sending objects home: to the launcher, or to a home found on a planet surface or in space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "world/group_members.h"
#include "world/region_load.h"
#include "world/relations.h"

namespace {

// The values are indexes into the type table, so their order must match the list given to
// kit_.types in SetUp; a type added in one place needs its twin at the same position in the other.
enum : int16_t {
    RTB_NONE,
    RTB_MARINE,      // type 5
    RTB_FIGHTER,     // type 22, flies
    RTB_CLOSE_AIR,   // type 19, flies
    RTB_SHUTTLE,     // type 20, flies
    RTB_TRANSPORT,   // type 21
    RTB_GROUND,      // type 11
    RTB_BASE,        // type 25
    RTB_CIVIL,       // type 2
    RTB_DEPOT,       // type 28
    RTB_STATION,     // type 26
    RTB_CARGO,       // type 4: never goes home
    RTB_HIVE,        // type 26 whose objects come back after a while
};

// Builds a planet, Terra, inside the space region Sol. Tests place homes in either region, call
// return_to_base on one object and look at its launcher, order and dock target.
class ReturnToBaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        object_type_source hive = object_type("HIVE.3D", OBJTYPE_STATION);
        // This return time is what tells the hive from the plain station, which has the same
        // object type.
        hive.def.dormant_ms = 60000;
        kit_.types({object_type("NONE.3D", 0), object_type("MARINE.3D", OBJTYPE_PERSON),
                    object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES),
                    object_type("CAS.3D", OBJTYPE_CLOSEAIR, OBJDEF_FLAG_FLIES),
                    object_type("SHUTTLE.3D", OBJTYPE_SHUTTLE, OBJDEF_FLAG_FLIES),
                    object_type("TRANSPORT.3D", OBJTYPE_TRANSPORT), object_type("TANK.3D", OBJTYPE_GROUND),
                    object_type("BASE.3D", OBJTYPE_BASE), object_type("TOWN.3D", OBJTYPE_CIVIL),
                    object_type("DEPOT.3D", 28), object_type("STATION.3D", OBJTYPE_STATION),
                    object_type("CRATE.3D", OBJTYPE_CARGO), hive});
        kit_.regions({"Sol", "Terra"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        terra_ = kit_.region_named("Terra");
        // A surface kind other than 0 makes Terra a planet surface; Sol is left as space.
        terra_->surface_kind = 7;
        // The link to the parent is what lets a search that starts on the planet go on to a
        // station in orbit.
        terra_->parent = sol_;
        loaded_regions = sol_;
    }

    // The objects are freed while the regions are still there, then the global list is emptied so
    // it does not point at them after the test.
    void TearDown() override
    {
        clear_regions();
        loaded_regions = nullptr;
    }

    // Also called between cases, because a home left standing would be found by the next search.
    void clear_regions()
    {
        test_support::free_region_objects(sol_);
        test_support::free_region_objects(terra_);
    }

    // An active object of the type at (x, 0, 0), last in the region's list.
    dynamic* make(int16_t type, ::region* where, double x = 0.0)
    {
        dynamic* const object = dynamic_allocate();
        set_up(*object, type, where, x);
        // With -1 in both fields the object is neither a craft slot nor a member of the crew; the
        // recall test gives its marine a crew index to change that.
        object->slot = -1;
        object->crew_index = -1;
        return object;
    }

    // Craft slot n as an active object of the type, out of its carrier.
    dynamic* make_slot(int n, int16_t type, ::region* where)
    {
        // The slot is existing storage, not a new allocation, but it is linked into the region's
        // list like other objects.
        craft_slot& slot = craft_slots[n];
        set_up(slot, type, where, 0.0);
        slot.crew_index = -1;
        slot.deploy_state = 1;
        return &slot;
    }

    // Shared by allocated objects and craft slots; it fills in what the search reads and appends
    // the object to the region.
    static void set_up(dynamic& object, int16_t type, ::region* where, double x)
    {
        object.objdef_index = type;
        object.objdef = &object_types[type];
        object.flags = DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.region = where;
        object.health = 100;
        object.side = 1;   // a caste at peace with itself
        // The starting order doubles as a marker: a test that still finds ORDER_SAD knows that
        // return_to_base gave no new one.
        object.order = ORDER_SAD;
        frame3d_identity(object.orient);
        // The position is held twice, and both copies must agree.
        object.pos = object.orient.origin = {x, 0.0, 0.0};
        // The unique pointer gives up the node here, so the object's raw pointer is the one that
        // keeps it.
        object.model_instance = test_support::model_node("instance").release();
        object.next = nullptr;
        // Walks the links rather than the objects, so an empty list needs no special case: the
        // loop ends at once and the region's head pointer is written.
        dynamic** link = &where->objects;
        while (*link != nullptr)
            link = &(*link)->next;
        *link = &object;
    }

    // Sending an object home sets several pointers that must agree, so all are compared with the
    // same home, and the old goal must be gone.
    static void expect_docks_with(const dynamic& object, const dynamic* home)
    {
        EXPECT_EQ(object.launcher, home);
        EXPECT_EQ(object.order, ORDER_DOCK);
        EXPECT_EQ(object.dock_target, home);
        EXPECT_EQ(object.order_target, home);
        EXPECT_EQ(object.target, home);
        EXPECT_EQ(object.goal_object, nullptr);
        EXPECT_EQ(object.ai_state, AI_STATE_COLLIDE);
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    ::region* terra_ = nullptr;
};

// What stands on the planet besides the object sent home, at x = 100 per place in the list.
struct home_search_case {
    const char* what;
    int16_t type;
    std::vector<int16_t> around;
    // For {RTB_BASE, RTB_GROUND} and home 1 the expected launcher is the ground unit at x = 200.
    int home;    // index into `around`; -1 no home
};

// The type of home is weighed before distance: the fighter passes a base at 100 for a ground unit
// at 200. Distance decides only between homes of equal rank, as with two bases at 100 and 200.
TEST_F(ReturnToBaseTest, OnAPlanetEachTypeSearchesItsFallbackList)
{
    const home_search_case cases[] = {
        {"a marine goes to a town", RTB_MARINE, {RTB_GROUND, RTB_CIVIL}, 1},
        {"a marine takes a depot when there is no settlement", RTB_MARINE, {RTB_GROUND, RTB_DEPOT}, 1},
        {"a fighter takes a ground unit before a nearer base", RTB_FIGHTER, {RTB_BASE, RTB_GROUND}, 1},
        {"a fighter without ground units goes to a base", RTB_FIGHTER, {RTB_CIVIL, RTB_BASE}, 1},
        {"a fighter finds no home among towns and depots", RTB_FIGHTER, {RTB_CIVIL, RTB_DEPOT}, -1},
        {"the nearer of two bases", RTB_CLOSE_AIR, {RTB_BASE, RTB_BASE}, 0},
    };
    for (const home_search_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<dynamic*> around;
        for (size_t i = 0; i < c.around.size(); ++i)
            around.push_back(make(c.around[i], terra_, 100.0 * static_cast<double>(i + 1)));
        // Made after the homes and placed at x = 0, so the distance to each home is simply its x.
        dynamic* const object = make(c.type, terra_);
        object->return_to_base();
        if (c.home < 0) {
            EXPECT_EQ(object->launcher, nullptr);
            EXPECT_EQ(object->order, ORDER_SAD) << "the order stays as it was";
        } else {
            expect_docks_with(*object, around[static_cast<size_t>(c.home)]);
        }
        clear_regions();
    }
}

// Three bases stand nearer than the right one, each ruled out for one reason: hostile at 100,
// vanished at 150 and beached at 180. The base at 200 wins only if all three checks work.
TEST_F(ReturnToBaseTest, AHostileOrOutOfPlayHomeIsPassedOver)
{
    dynamic* const hostile = make(RTB_BASE, terra_, 100.0);
    dynamic* const gone = make(RTB_BASE, terra_, 150.0);
    gone->status = STATUS_VANISHED;
    dynamic* const stranded = make(RTB_BASE, terra_, 180.0);
    stranded->move_mode = MOVE_BEACHED;
    dynamic* const friendly = make(RTB_BASE, terra_, 200.0);
    dynamic* const fighter = make(RTB_FIGHTER, terra_);
    // All objects share a peaceful side, so the hostility has to be set up explicitly.
    alliance_link(fighter, hostile, true);

    fighter->return_to_base();

    EXPECT_EQ(fighter->launcher, friendly);
}

// Sol is empty as well, so there is no station in orbit to fall back on, and the outcome depends
// on the type.
TEST_F(ReturnToBaseTest, WithNoHomeOnThePlanetAMarineDiesAndCloseAirVanishes)
{
    make(RTB_GROUND, terra_, 100.0);
    dynamic* const marine = make(RTB_MARINE, terra_);
    // The capture must begin before the call, since the marine's death is read from the log.
    test_support::CapturedDebugLog log(1);
    marine->return_to_base();
    EXPECT_NE(log.text().find("MARINE.3D destroyed by Lack of medkits\n"), std::string::npos)
        << "a ground unit is no home for a person";
    EXPECT_EQ(marine->launcher, nullptr);

    // Leaves the planet bare for the close-air craft, without even the ground unit.
    clear_regions();
    dynamic* const close_air = make(RTB_CLOSE_AIR, terra_);
    close_air->return_to_base();
    EXPECT_EQ(close_air->status, STATUS_VANISHED);
    EXPECT_EQ(close_air->launcher, nullptr);
}

// In space the station at 5000 is chosen over a base at 50, because the base is no home for the
// transport there.
TEST_F(ReturnToBaseTest, InSpaceAndFromAPlanetTheNearestReachableStationBecomesHome)
{
    make(RTB_BASE, sol_, 50.0);
    dynamic* const station = make(RTB_STATION, sol_, 5000.0);
    dynamic* const transport = make(RTB_TRANSPORT, sol_);
    transport->return_to_base();
    expect_docks_with(*transport, station);

    // A shuttle on the surface with no ground unit climbs out to the station in orbit.
    dynamic* const shuttle = make(RTB_SHUTTLE, terra_);
    shuttle->return_to_base();
    // The station becomes launcher and dock target at once, but the state is leaving the planet,
    // not the docking state that expect_docks_with looks for.
    EXPECT_EQ(shuttle->launcher, station);
    EXPECT_EQ(shuttle->dock_target, station);
    EXPECT_EQ(shuttle->ai_state, AI_STATE_LEAVE_PLANET);
    EXPECT_EQ(shuttle->entry_point.z, 152400.0);
}

// The launcher is already set, so no search is needed; a home in another region is out of a
// marine's reach, and nothing about him changes.
TEST_F(ReturnToBaseTest, AGroundUnitWhoseHomeIsInSpaceStaysWhereItIs)
{
    dynamic* const station = make(RTB_STATION, sol_);
    dynamic* const marine = make(RTB_MARINE, terra_);
    marine->launcher = station;
    marine->return_to_base();
    EXPECT_EQ(marine->order, ORDER_SAD);
    EXPECT_EQ(marine->dock_target, nullptr);
}

// Each object has a station as its launcher, so a missing home cannot be the reason when one stays
// put.
TEST_F(ReturnToBaseTest, OnlyCraftAndPersonsFreeToGoGoHome)
{
    dynamic* const station = make(RTB_STATION, sol_);
    dynamic* const crate = make(RTB_CARGO, sol_);
    crate->launcher = station;
    crate->return_to_base();
    EXPECT_EQ(crate->order, ORDER_SAD) << "a cargo pod has no home to go to";

    object_group_member member{};
    dynamic* const grouped = make(RTB_TRANSPORT, sol_);
    grouped->launcher = station;
    grouped->group_member = &member;
    grouped->return_to_base();
    EXPECT_EQ(grouped->order, ORDER_SAD) << "a part of a composite scene stays";
    // The member is a local variable, so the link is cut before the objects are freed in TearDown.
    grouped->group_member = nullptr;

    dynamic* const fighter = make_slot(2, RTB_FIGHTER, sol_);
    fighter->launcher = station;
    // Deploy state 4 refuses the call and 5 accepts it, with nothing else changed in between.
    craft_slots[2].deploy_state = 4;
    fighter->return_to_base();
    EXPECT_EQ(fighter->order, ORDER_SAD) << "a fighter about to launch is not called back";
    craft_slots[2].deploy_state = 5;
    fighter->return_to_base();
    expect_docks_with(*fighter, station);
    // A slot holds two fields named target, one from dynamic and one from craft_control; the cast
    // picks the second.
    EXPECT_EQ(static_cast<craft_control&>(craft_slots[2]).target, station) << "the slot shows its home as the selected target";
}

// A station stands in the same region, where an ordinary transport would adopt it. A craft slot
// without a launcher holds its place instead.
TEST_F(ReturnToBaseTest, APlayersFighterWithoutALauncherHolds)
{
    make(RTB_STATION, sol_);
    dynamic* const fighter = make_slot(1, RTB_FIGHTER, sol_);
    fighter->return_to_base();
    EXPECT_EQ(fighter->launcher, nullptr) << "the fleet does not look for a home of its own";
    EXPECT_EQ(fighter->order, ORDER_HOLD);
    EXPECT_EQ(fighter->ai_state, AI_STATE_HALT);
}

// The same scene as the marine whose home is in space, except for the crew index: this one raises
// the recall flag and holds.
TEST_F(ReturnToBaseTest, ACrewMemberFarFromItsLauncherAsksToBeRecalled)
{
    dynamic* const station = make(RTB_STATION, sol_);
    dynamic* const marine = make(RTB_MARINE, terra_);
    marine->crew_index = 80;
    marine->launcher = station;
    marine->return_to_base();
    EXPECT_NE(marine->flags & DYN_FLAG_RECALL, 0u);
    EXPECT_EQ(marine->order, ORDER_HOLD);
    EXPECT_EQ(marine->dock_target, nullptr);
}

// Two inactive launchers with opposite results: the stowed hive has a return time and keeps its
// marine, the vanished town has none and is given up.
TEST_F(ReturnToBaseTest, AnInactiveLauncherIsForgottenUnlessItComesBackForItsPersons)
{
    dynamic* const hive = make(RTB_HIVE, terra_, 300.0);
    // Still active during the marine's turn, so he has a usable town and must prefer his own hive
    // all the same.
    dynamic* const town = make(RTB_CIVIL, terra_, 500.0);
    hive->status = STATUS_STOWED;

    dynamic* const marine = make(RTB_MARINE, terra_);
    marine->launcher = hive;
    marine->return_to_base();
    expect_docks_with(*marine, hive);

    dynamic* const close_air = make(RTB_CLOSE_AIR, terra_);
    make(RTB_BASE, terra_, 400.0);
    close_air->launcher = town;
    town->status = STATUS_VANISHED;
    close_air->return_to_base();
    EXPECT_NE(close_air->launcher, town);
    // The new launcher comes from a fresh search, which finds the base at 400.
    EXPECT_EQ(close_air->launcher->objdef_index, RTB_BASE);
}

}  // namespace
