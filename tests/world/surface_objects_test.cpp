// The surface objects a planet's scene placements make in their region: one per (id, key) however
// often the window lists it, never again once gone for good, brought back hidden, group members
// keyed from 1 with the scene's race and caste, held and searching by type, kept alive by the
// objects referring to them; a placement naming nothing the game knows ends the program.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/fixed_math.h"
#include "core/race_names.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/zone_placement.h"
#include "world/group_members.h"
#include "world/object_groups.h"
#include "world/surface_objects.h"

namespace {

// The values are positions in the type list that SetUp hands to the kit, and class_of ties each
// class to its type by the same number. The enum and that list must keep the same order;
// surface_none stands for the NONE.3D entry at 0.
enum : int16_t { surface_none, surface_hangar, surface_tank, surface_mast, surface_gun, surface_portal, surface_platform };

// Of the types set up here only HANGAR.3D carries this flag, which is why a hidden hangar comes
// back STATUS_STOWED while a hidden tank comes back STATUS_VANISHED.
constexpr int32_t surface_test_stows = 0x100000;
constexpr int32_t surface_test_carrier_launched = 0x20;
// The 4 has to match the map_blocks that SetUp gives the planet. A placement at u = v = 409600
// then lands on x = y = 0.
constexpr double surface_test_half = 4 * 102400.0;

class SurfaceObjectsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { sine_table_fill(); }

    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        // The second argument is the index of the class's type. Two classes share surface_portal
        // and stand side by side, with the platform's class directly after them; the portal test
        // depends on that order.
        kit_.classes({class_of("OBJECT", 0, {}), class_of("HANGAR", surface_hangar, {"OBJECT"}),
                      class_of("TANK", surface_tank, {"OBJECT"}), class_of("MAST", surface_mast, {"OBJECT"}),
                      class_of("GUN", surface_gun, {"OBJECT"}), class_of("PORTAL_A", surface_portal, {"OBJECT"}),
                      class_of("PORTAL_B", surface_portal, {"OBJECT"}),
                      class_of("PLATFORM", surface_platform, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("HANGAR.3D", OBJTYPE_BASE, surface_test_stows),
                    object_type("TANK.3D", OBJTYPE_GROUND), object_type("MAST.3D", 0, surface_test_carrier_launched),
                    object_type("GUN.3D", OBJTYPE_GROUND), object_type("DJP.3D", 1), object_type("PLATFORM.3D", 1)});
        for (const char* file : {"HANGAR.3D", "TANK.3D", "MAST.3D", "GUN.3D", "DJP.3D", "PLATFORM.3D"})
            kit_.group(file, 10.0f, test_support::model_node(file));
        kit_.regions({"Terra"});
        where_ = kit_.region_named("Terra");
        planet_.map_blocks = 4;
        std::strcpy(planet_.name, "Terra");
        // The global points into the fixture itself, so TearDown has to clear it before the
        // fixture is destroyed.
        pte_planet = &planet_;
        // Races and castes are named as the display texts name them; with no texts loaded the
        // names are the texts' keys, whatever an earlier test left in the tables.
        text_table_free();
        // The names must be built after the texts are freed and before race_name and caste_name
        // are copied into the site below.
        race_names_init();
        caste_names_init();
        std::strcpy(site_.race, race_name(1));
        std::strcpy(site_.caste, caste_name(0));
    }

    void TearDown() override
    {
        // Objects go before their entries, because an object's group_member points at the member
        // stored inside its surface entry.
        test_support::free_region_objects(where_);
        while (where_->tios != nullptr)
            where_->remove_tio(where_->tios);
        pte_planet = nullptr;
        // The listed placements hold pointers to this fixture's definitions and site, so the list
        // is emptied rather than left for the next test.
        zone_placement_count = 0;
        pte_objects_dirty = 1;
    }

    // Makes a definition that records can point to for the rest of the test. The name goes in
    // without its extension: HANGAR finds the type HANGAR.3D, and CAMP finds the group CAMP.3DG.
    pte_object_def& def(const char* name)
    {
        pte_object_def& made = defs_.emplace_back();
        std::strcpy(made.name, name);
        return made;
    }

    // Lists the records as the window update would, then places them.
    void place(const std::vector<ZonePlacement>& records)
    {
        // The count is not checked against the size of zone_placements, so a test must keep its
        // list short.
        zone_placement_count = static_cast<int>(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            zone_placements[i] = records[i];
        // Marks the list as changed on each call, even when the records are the same as before, so
        // that a repeated call has the placing go over them again.
        pte_objects_dirty = 1;
        pte_place_surface_objects(where_, 0.0, 0.0);
    }

    // Builds a placement with no rotation, as the record starts zeroed. It keeps pointers to the
    // definition and to the one shared site_, so a race or caste written to site_ before place()
    // is what the object gets.
    ZonePlacement record(pte_object_def& object, int id, double u, double v, float height = 5.0f)
    {
        ZonePlacement r{};
        r.def = &object;
        r.u = u;
        r.height = height;
        r.v = v;
        r.id = id;
        r.site = &site_;
        return r;
    }

    std::vector<dynamic*> objects() const
    {
        std::vector<dynamic*> found;
        for (dynamic* o = where_->objects; o != nullptr; o = o->next)
            found.push_back(o);
        return found;
    }

    // Gives null when the region has no entry for the pair. The cast needs every entry found here
    // to be a surface_tio, which holds as the tests fill the region through the surface placing
    // alone.
    surface_tio* entry(int id, int key) const { return static_cast<surface_tio*>(where_->find_tio(id, key)); }

    test_support::ObjectKit kit_;
    region* where_ = nullptr;
    pte_planet_record planet_{};
    pte_site site_{};
    // A deque, because adding at its end leaves references to earlier elements valid; records and
    // tests hold on to such references while more definitions are made.
    std::deque<pte_object_def> defs_;
};

TEST_F(SurfaceObjectsTest, OnePlacementMakesOneObjectHoweverOftenItIsListed)
{
    pte_object_def& hangar = def("HANGAR");
    // With half = 409600 this is u = 409700 and v = 409300, so x = 409600 - 409300 = 300 and y =
    // 409700 - 409600 = 100.
    const ZonePlacement at = record(hangar, 7, surface_test_half + 100.0, surface_test_half - 300.0);
    // Covers both kinds of repeat: the same record twice within one list, then the same record
    // again in later lists.
    place({at, at});
    place({at});
    place({at});
    const std::vector<dynamic*> made = objects();
    ASSERT_EQ(made.size(), 1u);
    const dynamic& object = *made[0];
    EXPECT_EQ(object.objdef_index, surface_hangar);
    EXPECT_DOUBLE_EQ(object.pos.x, 300.0) << "x = half - v";
    EXPECT_DOUBLE_EQ(object.pos.y, 100.0) << "y = u - half";
    EXPECT_DOUBLE_EQ(object.pos.z, 5.0);
    EXPECT_EQ(object.orient.origin.x, object.pos.x);
    EXPECT_EQ(object.race, 1) << "the site's race";
    EXPECT_EQ(object.side, 0) << "the site's caste";
    surface_tio* const t = entry(7, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->object, &object);
    EXPECT_EQ(object.group_member, &t->member);
    EXPECT_EQ(t->member.keepalive_ms, 15000);
    EXPECT_EQ(t->flags & (SURFACE_CREATED | SURFACE_POSITIONED), SURFACE_CREATED | SURFACE_POSITIONED);
    EXPECT_EQ(object.entry_point.z, 5.0);
    EXPECT_EQ(object.map_flags & 1, 1);
    EXPECT_FLOAT_EQ(object.map_offset, 5.0f);
    EXPECT_EQ(t->next, nullptr) << "one entry";
}

TEST_F(SurfaceObjectsTest, GoneForGoodIsNeverMadeAgainAndHiddenComesBackStowedOrVanished)
{
    pte_object_def& hangar = def("HANGAR");
    pte_object_def& tank = def("TANK");
    // All three cases hide the entry; only the first also marks the member as gone. The expected
    // count is the number of objects after the second placing.
    const struct {
        const char* what;
        pte_object_def& object;
        bool gone_for_good;
        size_t objects;
        int8_t status;
    } cases[] = {
        {"gone for good", hangar, true, 0, 0},
        {"hidden, a type that stows", hangar, false, 1, STATUS_STOWED},
        {"hidden, any other type", tank, false, 1, STATUS_VANISHED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ZonePlacement at = record(c.object, 9, surface_test_half, surface_test_half);
        place({at});
        surface_tio* const t = entry(9, 0);
        ASSERT_NE(t, nullptr);
        // What the region does when it removes the object for good or for now.
        if (c.gone_for_good)
            t->member.flags |= GROUP_MEMBER_GONE;
        t->flags |= SURFACE_HIDDEN;
        test_support::free_region_objects(where_);
        // The object was freed behind the entry's back, so its pointer must be cleared before the
        // next placing looks at the entry.
        t->object = nullptr;
        place({at});
        const std::vector<dynamic*> made = objects();
        ASSERT_EQ(made.size(), c.objects);
        if (!made.empty()) {
            EXPECT_EQ(made[0]->status, c.status);
        }
        // Every case uses id 9, so the entry and its flags must go before the next case. TearDown
        // also clears pte_planet, which is why it is set again, and it runs once more after the
        // test, so it has to work on an already emptied region.
        TearDown();
        pte_planet = &planet_;
    }
}

TEST_F(SurfaceObjectsTest, GroupMembersAreKeyedFromOneWithTheScenesRaceAndCaste)
{
    frame3d tank_at;
    frame3d_identity(tank_at);
    tank_at.origin = {10.0, 0.0, 0.0};
    frame3d gun_at;
    frame3d_identity(gun_at);
    gun_at.origin = {0.0, 20.0, 0.0};
    const placed_instance placed[] = {{"GUN.3D", gun_at}, {"TANK.3D", tank_at}};
    object_group* const camp = group_from_instances("CAMP.3DG", placed);
    ASSERT_NE(camp, nullptr);
    // A scene placement over the camp names its owners.
    pte_scene_def scene{};
    // The extent reaches 400 to each side of the scene's placement, and the camp is put at the
    // same u and v, so it lies inside.
    scene.extent_min_u = scene.extent_min_v = -400.0;
    scene.extent_max_u = scene.extent_max_v = 400.0;
    pte_scene_placement placement{};
    // Both coordinates are 410600, which puts the camp at x = 409600 - 410600 = -1000 and y =
    // 1000.
    placement.u = surface_test_half + 1000.0;
    placement.v = surface_test_half + 1000.0;
    std::strcpy(placement.race, race_name(2));
    std::strcpy(placement.caste, caste_name(2));
    placement.scene = &scene;
    pte_mzone zone{};
    zone.block_u = zone.block_v = 2;
    zone.placements = &placement;
    planet_.zones = &zone;

    pte_object_def& group = def("CAMP");
    // The record's own site still names race 1 and caste 0, so finding 2 and 2 on the members
    // shows that the scene's owners win over the site's.
    ZonePlacement at = record(group, 11, placement.u, placement.v);
    at.rotation[1] = 90.0f;  // about z: the members' offsets turn with the placement
    place({at});
    // Listing the group a second time must find both members by their keys and add no objects.
    place({at});
    // The zone and its placement are locals of this test, so the planet must let go of them.
    planet_.zones = nullptr;

    const std::vector<dynamic*> made = objects();
    ASSERT_EQ(made.size(), 2u);
    // The group lists its instances newest first: the tank, then the gun. A quarter turn about z
    // takes +x to -y and +y to +x.
    const struct {
        int key;
        int16_t type;
        // The tank's offset (10, 0) turns into (0, -10) and gives (-1000, 990); the gun's (0, 20)
        // turns into (20, 0) and gives (-980, 1000).
        double x;
        double y;
    } members[] = {{1, surface_tank, -1000.0, 1000.0 - 10.0}, {2, surface_gun, -1000.0 + 20.0, 1000.0}};
    for (const auto& m : members) {
        SCOPED_TRACE(m.key);
        surface_tio* const t = entry(11, m.key);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->object, nullptr);
        EXPECT_EQ(t->object->objdef_index, m.type);
        EXPECT_NEAR(t->object->pos.x, m.x, 1e-3);
        EXPECT_NEAR(t->object->pos.y, m.y, 1e-3);
        const vec3d place = group_member_position(t->member);
        EXPECT_NEAR(place.x, m.x, 1e-3) << "a goal on the member is its own place";
        EXPECT_NEAR(place.y, m.y, 1e-3);
        EXPECT_EQ(t->object->race, 2) << "the scene's race";
        EXPECT_EQ(t->object->side, 2) << "the scene's caste";
    }
    EXPECT_EQ(entry(11, 0), nullptr) << "the group itself has no entry";
}

// The portal type's classes follow one another in the table, then comes the platform's: a group's
// portals take the portal classes in turn, and one past them keeps its own, never the platform's.
TEST_F(SurfaceObjectsTest, PortalsOfAGroupTakeThePortalClassesInTurnAndNoOther)
{
    frame3d at;
    frame3d_identity(at);
    const placed_instance placed[] = {{"PLATFORM.3D", at}, {"DJP.3D", at}, {"DJP.3D", at}, {"DJP.3D", at}};
    ASSERT_NE(group_from_instances("PORTALS.3DG", placed), nullptr);
    pte_object_def& site = def("PORTALS");
    // The group lists its instances newest first: three portals, then the platform. A second
    // placement of the group counts its portals afresh.
    place({record(site, 21, surface_test_half, surface_test_half), record(site, 22, surface_test_half, surface_test_half)});
    const struct {
        int id;
        int key;
        // Keys 1 to 3 are the portals and 4 is the platform. Key 2 of placement 22 tells whether
        // the count starts afresh: it must be PORTAL_B again, although placement 21 has already
        // used up both portal classes.
        const char* class_name;
    } members[] = {{21, 1, "PORTAL_A"}, {21, 2, "PORTAL_B"}, {21, 3, "PORTAL_A"},
                   {21, 4, "PLATFORM"}, {22, 1, "PORTAL_A"}, {22, 2, "PORTAL_B"}};
    for (const auto& m : members) {
        SCOPED_TRACE(testing::Message() << m.id << "," << m.key);
        const surface_tio* const t = entry(m.id, m.key);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->object, nullptr);
        ASSERT_NE(t->object->class_ref, nullptr);
        EXPECT_STREQ(t->object->class_ref->name, m.class_name);
    }
}

TEST_F(SurfaceObjectsTest, RaceAndCasteCodesOutsideTheTablesAreMended)
{
    pte_object_def& hangar = def("HANGAR");
    // Race 14 and caste 19 are still accepted, while castes 20 and 21 and an unknown race name
    // become 0. The last case keeps race 13 beside a mended caste, so each code is judged on its
    // own.
    const struct {
        const char* race;
        const char* caste;
        uint8_t want_race;
        uint8_t want_side;
    } cases[] = {
        {race_name(1), caste_name(2), 1, 2},
        {race_name(14), caste_name(19), 14, 19},
        {"nothing", caste_name(20), 0, 0},
        {race_name(13), caste_name(21), 13, 0},
    };
    // Each case needs a new id, since a repeated one would find the existing entry and keep the
    // object made with the earlier race and caste.
    int id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        std::strcpy(site_.race, c.race);
        std::strcpy(site_.caste, c.caste);
        place({record(hangar, ++id, surface_test_half, surface_test_half)});
        const surface_tio* const t = entry(id, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->object->race, c.want_race);
        EXPECT_EQ(t->object->side, c.want_side);
    }
}

TEST_F(SurfaceObjectsTest, HoldAndSearchFollowTheType)
{
    const struct {
        const char* name;
        // The three results live in different places: the held flag on the surface entry, the hold
        // order and the search state on the object. A hangar is held without searching, and a tank
        // does both.
        bool held_flag;
        bool on_hold;
        bool searching;
    } cases[] = {
        {"HANGAR", true, true, false},
        {"MAST", false, false, false},  // carrier-launched: not held
        {"TANK", true, true, true},
    };
    int id = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place({record(def(c.name), ++id, surface_test_half, surface_test_half)});
        const surface_tio* const t = entry(id, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ((t->flags & SURFACE_HELD) != 0, c.held_flag);
        EXPECT_EQ(t->object->order == ORDER_HOLD, c.on_hold);
        EXPECT_EQ(t->object->ai_state == AI_STATE_TARGET_SEARCH, c.searching);
    }
}

TEST_F(SurfaceObjectsTest, ReferencesKeepTheirSurfaceObjectsAlive)
{
    place({record(def("HANGAR"), 1, surface_test_half, surface_test_half),
           record(def("TANK"), 2, surface_test_half, surface_test_half),
           record(def("GUN"), 3, surface_test_half, surface_test_half)});
    dynamic* const hangar = entry(1, 0)->object;
    dynamic* const tank = entry(2, 0)->object;
    dynamic* const gun = entry(3, 0)->object;
    // The watcher is never put into the region. It refers to one object by each of three ways: its
    // target, its tow and a turret's target.
    dynamic watcher;
    turret turrets[1];
    watcher.objdef = &object_types[surface_gun];
    watcher.objdef_index = surface_gun;
    // The count sits in the type record that all objects of the type share. It must match the
    // one-element array while the references are walked, and it goes back to 0 at the end.
    object_types[surface_gun].turret_count = 1;
    watcher.turrets = turrets;
    watcher.target = hangar;
    watcher.towing = tank;
    turrets[0].target = gun;
    // The time is lowered first so that a refresh can be told from the 15000 that the placing
    // itself gave.
    for (dynamic* o : {hangar, tank, gun})
        o->group_member->keepalive_ms = 3;
    pte_touch_references(watcher);
    for (dynamic* o : {hangar, tank, gun})
        EXPECT_EQ(o->group_member->keepalive_ms, 15000);
    // The array is declared after the watcher and so is destroyed before it; without this line the
    // watcher would be left with a dangling pointer.
    watcher.turrets = nullptr;
    object_types[surface_gun].turret_count = 0;
}

using SurfaceObjectsDeathTest = SurfaceObjectsTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is what the alias
// of the fixture is for.
TEST_F(SurfaceObjectsDeathTest, AnUnknownObjectEndsTheProgramWithCode1)
{
    test_support::TempDir dir;
    // Declared after the directory object, so it is destroyed first and the process is no longer
    // working there when the directory goes.
    test_support::ScopedWorkingDir cwd(dir.path());
    const ZonePlacement at = record(def("NOSUCH"), 1, surface_test_half, surface_test_half);
    // The placing runs in a child process, so its exit and its changes to globals do not reach
    // this one. The message can therefore be checked only through the log file the child leaves on
    // disk.
    EXPECT_EXIT(place({at}), testing::ExitedWithCode(1), "");
    EXPECT_NE(dir.read("FatalError.log").find("PTE reference to unknown object: NOSUCH"), std::string::npos);
}

}  // namespace
