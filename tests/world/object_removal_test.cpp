// Clearing every reference to a removed object, groups and region loading, wing generation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/asset_manager.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "objects/craft_slots.h"
#include "objects/object_lifetime.h"
#include "objects/player_target.h"
#include "objects/player_views.h"
#include "region_fixture.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "world/attachments.h"
#include "world/command_state.h"
#include "world/dock_target.h"
#include "world/menu_objects.h"
#include "world/object_groups.h"
#include "world/object_removal.h"
#include "world/relations.h"
#include "world/wings.h"

namespace region_test {
namespace {

using ObjectRemovalTest = RegionFixture;

TEST_F(ObjectRemovalTest, EveryPlaceForgetsTheRemovedObject)
{
    region_load(sol_, false, false);
    // The holder lives in another region than the victim, so clearing references has to reach
    // beyond the region the victim leaves.
    region_load(vega_, false, false);
    dynamic* const victim = spawn(sol_, type_fighter);
    dynamic* const holder = spawn(vega_, type_fighter);
    dynamic* const rock = light(type_rock);
    // The rock goes in as a static object, which checks that its launcher is cleared as well as
    // the fields of moving objects.
    vega_->insert_static(rock);
    rock->launcher = victim;

    holder->target = victim;
    holder->order_target = victim;
    holder->last_collider = victim;
    holder->leader = victim;
    holder->escort_target = victim;
    holder->towing = victim;
    holder->watch_target = victim;
    holder->support = victim;
    holder->attached_owner = victim;
    holder->towed_by = victim;
    holder->tow_goal = victim;
    holder->goal_object = victim;
    holder->orbit_body = victim;
    holder->launcher = victim;
    holder->dock_target = victim;
    delete[] holder->contacts;
    // Replaces the holder's own array with a known one. The second entry is a bystander that must
    // survive, so clearing has to test the entries one by one.
    holder->contacts = new dynamic*[2]{victim, holder};
    holder->n_contacts = 2;
    holder->attached = new attach_node{nullptr, victim, {}};
    alliance_link(holder, victim, true);

    player_missile = view_target = player_target = dock_target = viewed_object = victim;
    // A high index, like ATV unit 15 below, so a sweep that stopped early would leave the pointer
    // behind.
    menu_object_list[1023] = victim;
    craft_control& fighter = craft_slots[1];
    fighter.target = fighter.target_b = victim;
    fighter.mtd_states[0].target = victim;
    craft_slots[0].atv_units[15] = victim;

    // The true argument is used throughout these tests where references must be cleared as well as
    // the object unlinked.
    sol_->remove_object(victim, true);

    // Holds the addresses of the fields, not their values, so the loop reads what they contain
    // after the removal.
    for (dynamic* const* field : {&holder->target, &holder->order_target, &holder->last_collider, &holder->escort_target,
                                  &holder->towing, &holder->watch_target, &holder->support, &holder->towed_by,
                                  &holder->tow_goal, &holder->goal_object, &holder->orbit_body, &holder->launcher,
                                  &holder->dock_target, &holder->contacts[0], &holder->attached->object,
                                  &rock->launcher, &player_missile, &view_target, &player_target, &dock_target,
                                  &viewed_object, &menu_object_list[1023], &fighter.target, &fighter.target_b,
                                  &fighter.mtd_states[0].target, &craft_slots[0].atv_units[15]})
        EXPECT_EQ(*field, nullptr) << "field at " << static_cast<const void*>(field);
    EXPECT_EQ(holder->leader, nullptr);
    EXPECT_EQ(holder->contacts[1], holder);
    EXPECT_EQ(holder->attached_owner, nullptr);
    // The link to the victim was the holder's sole relation, so the list must now be empty.
    EXPECT_EQ(holder->relations, nullptr);
    // Removal unlinks the object but leaves its memory to the caller. Its parts are freed first,
    // while the object still exists.
    victim->free_parts(false);
    dynamic_release(victim);
}

TEST_F(ObjectRemovalTest, OnlyTheViewedObjectTakesTheExternalViewAway)
{
    region_load(sol_, false, false);
    const struct {
        const char* what;
        bool viewed;
        bool map_open;
        int want_external;
        int want_mode;
    } cases[] = {
        {"a spent round goes", false, false, 1, view_mode_external},
        {"a spent round goes while the map is open", false, true, 1, view_mode_external},
        {"the viewed object goes", true, false, 0, view_mode_external},
        {"the viewed object goes while the map is open", true, true, 1, view_mode_tactical_map},
    };
    dynamic* const watched = spawn(sol_, type_fighter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const gone = spawn(sol_, type_fighter);
        // Set again for each case, because the removal in an earlier case may have changed the
        // view.
        external_view_on = 1;
        view_mode = view_mode_external;
        viewed_object = c.viewed ? gone : watched;
        map_region = c.map_open ? sol_ : nullptr;
        sol_->remove_object(gone, true);
        EXPECT_EQ(external_view_on, c.want_external);
        EXPECT_EQ(view_mode, c.want_mode);
        EXPECT_EQ(viewed_object, c.viewed ? nullptr : watched);
        gone->free_parts(false);
        dynamic_release(gone);
    }
    // These are globals, and the region and objects they name belong to this test.
    map_region = nullptr;
    external_view_on = 0;
    viewed_object = nullptr;
}

TEST_F(ObjectRemovalTest, ARespawningCarrierKeepsItsOrbitersAndItsPersons)
{
    region_load(sol_, false, false);
    dynamic* const carrier = spawn(sol_, type_carrier);
    dynamic* const fighter = spawn(sol_, type_fighter);
    dynamic* const freighter = spawn(sol_, type_freighter);
    for (dynamic* p : {fighter, freighter}) {
        // Both holders start with the same three references. After the first removal just the
        // fighter is checked; the freighter is then pointed at an object whose type does not
        // respawn.
        p->orbit_body = p->launcher = p->dock_target = carrier;
    }
    // A non-returning holder loses all three; the fighter (not a person) only the launcher and dock.
    sol_->remove_object(carrier, true);
    // The orbit reference stays because the carrier type respawns, while the launcher and dock
    // references go in spite of that.
    EXPECT_EQ(fighter->orbit_body, carrier);
    EXPECT_EQ(fighter->launcher, nullptr);
    EXPECT_EQ(fighter->dock_target, nullptr);

    dynamic* const gone = spawn(sol_, type_fighter);
    freighter->orbit_body = freighter->launcher = freighter->dock_target = gone;
    sol_->remove_object(gone, true);
    EXPECT_EQ(freighter->orbit_body, nullptr) << "a type without respawn does not come back";
    EXPECT_EQ(freighter->launcher, nullptr);
    for (dynamic* removed : {carrier, gone}) {
        removed->free_parts(false);
        dynamic_release(removed);
    }
}

TEST_F(ObjectRemovalTest, ALostFighterMarksItsBayLostFor1800Minutes)
{
    region_load(sol_, false, false);
    dynamic* const carrier = spawn(sol_, type_carrier);
    dynamic* const fighter = spawn(sol_, type_fighter);
    // The owner's bay is found by its craft pointer. The fighter sits in the second bay, so the
    // first can show that other bays are left as they were.
    carrier->bays = new bay_entry[2];
    carrier->n_fighters = 2;
    carrier->bays[1].craft = fighter;
    game_minute = 100;
    sol_->remove_object(fighter, true);
    EXPECT_EQ(carrier->bays[1].craft, nullptr);
    EXPECT_EQ(carrier->bays[1].state, 4);
    // The bay stores a point in time and not a duration: 100 + 1800 = 1900.
    EXPECT_EQ(carrier->bays[1].word, 1900);
    EXPECT_EQ(carrier->bays[0].state, 0);
    game_minute = 0;
    fighter->free_parts(false);
    dynamic_release(fighter);
}

TEST_F(ObjectRemovalTest, OnlyALostProbeIsDetached)
{
    dynamic* const probe = spawn(sol_, type_probe);
    probe_slot& entry = craft_slots[0].probe_slots[2];
    entry.object = probe;
    entry.launcher = 2;
    // Called directly, without taking the probe out of its region, so the status is the one thing
    // that differs between the two calls.
    remove_object_references(probe, true);
    EXPECT_EQ(entry.object, probe) << "an active probe keeps its slot";
    probe->status = STATUS_DESTROYED;
    remove_object_references(probe, true);
    EXPECT_EQ(entry.object, nullptr);
    // The launcher number is reset along with the pointer, from 2 to 0.
    EXPECT_EQ(entry.launcher, 0);
}

using ObjectGroupTest = RegionFixture;

TEST_F(ObjectGroupTest, SceneStyleNameFindsTheCachedModelGroup)
{
    object_group* const cached = find_group("FIGHTER.3D");
    ASSERT_NE(cached, nullptr);
    // Noted before the lookup, since a newly loaded group would become the newest and show up as a
    // change.
    object_group* const newest = group_newest;
    // Letter case is ignored and a final C is dropped, so fighter.3DC leads to FIGHTER.3D.
    EXPECT_EQ(find_group("fighter.3DC"), cached);
    EXPECT_EQ(group_newest, newest) << "nothing new was loaded";
    EXPECT_NE(find_group("FIGHTER.3Dc"), cached) << "only an upper-case C is dropped";
}

TEST_F(ObjectGroupTest, FlushWithOnlyKeptGroupsFreesNothing)
{
    // The fixture's groups are marked to be kept, so a false result means there was nothing to
    // free.
    EXPECT_FALSE(flush_groups());
    EXPECT_NE(group_newest, nullptr);
}

TEST_F(ObjectGroupTest, InstanceGroupsOwnTheirObjectsAndGoWithThem)
{
    placed_instance placed[3];
    placed[0].name = "FIGHTER.3D";
    placed[1].name = "UNKNOWN.3D";
    placed[2].name = "ROCK.3D";
    placed[2].frame.origin = {5, 6, 7};
    // An empty list makes no group at all, rather than a group without instances.
    EXPECT_EQ(group_from_instances("cells.ins", {}), nullptr);
    object_group* const group = group_from_instances("cells.ins", placed);
    ASSERT_NE(group, nullptr);
    // Three entries give two instances: the unknown model is skipped and does not make the whole
    // group fail.
    EXPECT_EQ(group->instance_count, 2);
    EXPECT_EQ(group->instances->pos.x, 5.0) << "pushed at the head";
    // The rock was added last and therefore heads the list; the fighter, added first, comes after
    // it.
    EXPECT_EQ(group->instances->next->model_group, find_group("FIGHTER.3D"));
    EXPECT_EQ(load_group("CELLS.INS"), group) << "cached";
    // The rock's model was never preloaded: its group, of an empty model, is the older one.
    EXPECT_TRUE(flush_groups());
    EXPECT_TRUE(flush_groups());  // the objects go with it (LeakSanitizer)
    // Two calls succeed and the third finds nothing, so the rock's model group and the instance
    // group do not go in a single call.
    EXPECT_FALSE(flush_groups());
}

TEST_F(ObjectGroupTest, RegionLoadsOnceAndSurfacesLoadTheNullScene)
{
    EXPECT_EQ(region_load(sol_, false, false), sol_);
    object_group* const scene = sol_->scene;
    EXPECT_STREQ(scene->file_name, "Sol.3DC");
    // A repeated load gives back the same region with its scene pointer unchanged, whatever the
    // two flags say.
    EXPECT_EQ(region_load(sol_, true, true), sol_);
    EXPECT_EQ(sol_->scene, scene);
    // A nonzero surface kind makes the region take NULL.3DC instead of a scene named after itself.
    vega_->surface_kind = 7;
    region_load(vega_, false, false);
    EXPECT_STREQ(vega_->scene->file_name, "NULL.3DC");
    EXPECT_EQ(loaded_regions, sol_);
    EXPECT_EQ(sol_->next, vega_);
    EXPECT_EQ(vega_->next, nullptr) << "appended once";
    // Region names match without regard to case, and an unknown name gives null.
    EXPECT_EQ(find_region("VEGA"), vega_);
    EXPECT_EQ(find_region("Nowhere"), nullptr);
}

using WingTest = RegionFixture;

TEST_F(WingTest, ChancesScaleToTheDrawsRange)
{
    // A fixed seed makes the draws repeatable, so the bounds below cannot fail by chance from run
    // to run.
    game_srand(1);
    int fired = 0;
    for (int i = 0; i < 2000; ++i)
        fired += chance_fires(32768) ? 1 : 0;
    // 32768 is half of 65536, so about 1000 of 2000 draws should fire. The bounds leave 200 to
    // either side.
    EXPECT_GT(fired, 800);
    EXPECT_LT(fired, 1200) << "a chance of one half fires about half the time";
    for (int i = 0; i < 200; ++i) {
        // The ends are exact: 0 must not fire at all, and 65535 must fire in each of the 200
        // draws.
        EXPECT_FALSE(chance_fires(0));
        EXPECT_TRUE(chance_fires(65535));
    }
}

TEST_F(WingTest, CrowdedRegionsMakeNoWingAndWingSizesFollowTheType)
{
    autogen = 1;
    wing_generator generator;
    // The highest chance removes luck from the test, so a wing that fails to appear was stopped by
    // another rule.
    generator.chance = 65535;
    generator.region = sol_->index;
    generator.object_class = type_fighter;
    for (int i = 0; i < 17; ++i)
        spawn(sol_, type_rock);
    generate_wing(generator, sol_);
    EXPECT_EQ(sol_->object_count, 17) << "17 objects: re-armed without a try";

    struct Case {
        int16_t object_class;
        int low;
        int high;
    };
    for (const Case c : {Case{type_fighter, 1, 2}, Case{type_freighter, 1, 1}}) {
        // A fighter wing varies between one and two, so a single round could miss a size outside
        // the bounds.
        for (int round = 0; round < 20; ++round) {
            // Empties the region first, so object_count afterwards is the size of the wing alone.
            // The first pass also clears the 17 rocks.
            free_regions();
            generator.object_class = c.object_class;
            generate_wing(generator, sol_);
            EXPECT_GE(sol_->object_count, c.low);
            EXPECT_LE(sol_->object_count, c.high);
        }
    }
    free_regions();
    // The generator still belongs to Sol, but the region passed in is Vega, so Sol stays empty in
    // spite of the full chance.
    generate_wing(generator, vega_);
    EXPECT_EQ(sol_->object_count, 0) << "the player is elsewhere";
    autogen = 0;
}

TEST_F(WingTest, BoardersOnlyWhereTheClassAllowsARoom)
{
    asset_manager.parse("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                        "    CREW { Marine, 4, 4, 1, 1, 1, 1, 0, 0, 0 }\n}\n");
    // The manager hands out a const class. The test edits its excluded rooms in place, and the
    // parse at the end replaces the class.
    auto* const asset = const_cast<AssetClass*>(asset_manager.get(0));
    test_support::CrewRecordKit crew;
    // Fills the intruder positions with 40 empty records, which gives the boarders places in the
    // crew to take.
    for (int i = 0; i < 40; ++i)
        crew.place<INTRUDER_CLASS>(207 + i, static_cast<int16_t>(197 + i), ASSIGN_OFF_DUTY, -1).flags = PERSON_EMPTY;
    // Ties the player's record to the class parsed above, whose excluded rooms are the ones that
    // count.
    std::snprintf(gamer->assetModel, sizeof gamer->assetModel, "SHIP.3D");
    craft_slot& ship = craft_slots[0];
    ship.intruder_race = 0;

    for (int room = 1; room <= 58; ++room)
        asset->excluded_locations.push_back(room);
    game_srand(3);
    // Asks for two boarders of race 6. With rooms 1 to 58 excluded the call must return without
    // drawing, and the ship's race must stay 0.
    wing_bonus_items(6, 2);  // would draw rooms for ever
    EXPECT_EQ(ship.intruder_race, 0) << "no room: no boarders";

    asset->excluded_locations.erase(asset->excluded_locations.begin() + 11);  // room 12 allowed
    wing_bonus_items(6, 2);
    EXPECT_EQ(ship.intruder_race, 6);
    int boarders = 0;
    for (int slot = 0; slot < crew_slot_count; ++slot) {
        const PERSON_CLASS* const person = gamer->crewMember(slot);
        if (person != nullptr && person->getAssignment() == ASSIGN_ESCAPED)
            boarders += person->getCurrentLocationId() == 12 ? 1 : 100;
    }
    EXPECT_EQ(boarders, 2) << "both in the one room allowed";

    ship.intruder_race = 0;
    asset_manager.parse("");
}

TEST_F(WingTest, RandomFighterModelStaysAmongFighters)
{
    // The model is drawn at random, so several draws are made to give a wrong type a chance to
    // appear.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(random_fighter_model(), type_fighter);
}

}  // namespace
}  // namespace region_test
