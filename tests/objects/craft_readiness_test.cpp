// What the player's vehicles are fitted with and ready to use: guns, missiles, mines and the
// cloak by the asset class, the crew and the power; the electromagnetic disruptor; the naval view.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/command_switches.h"
#include "core/asset_manager.h"
#include "launch_fixture.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"
#include "objects/type_tables.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "world/launch_readiness.h"

namespace launch_test {
namespace {

// The command craft's class, its POWER consumers at positions 0 and 1 and the systems it lacks.
std::string readiness_class(const char* excluded)
{
    // The excluded text goes in before one closing semicolon, so it may be a single name or
    // several with commas between them. The order of the POWER blocks matters: it makes weapon
    // systems powerAllocation[0] and tactical systems powerAllocation[1].
    return std::string("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                       "    POWER\n    {\n        weapon systems, 10, 0;\n    }\n"
                       "    POWER\n    {\n        tactical systems, 10, 0;\n    }\n"
                       "    SEXCLUDE\n    {\n        ") +
           excluded + ";\n    }\n}\n";
}

// Not empty: it names a system that none of these tests asks about, so the SEXCLUDE block always
// has an entry.
constexpr const char* readiness_nothing_excluded = "DV_CLONING_MODULE";
constexpr int16_t readiness_cloaking_device = 437;
constexpr int16_t readiness_random_weapon = 438;
constexpr int16_t readiness_random_decoder = 439;

// Builds player craft in the global slots, fills the crew record to match and asks the craft what
// is ready. The answers are worked out at the time of the call from the record, the asset class
// and the globals, so a test can change these after the craft is built.
class CraftReadinessTest : public LaunchFixture {
protected:
    void SetUp() override
    {
        LaunchFixture::SetUp();
        kit_.craft_slots();
        fitted(readiness_nothing_excluded);
        for (int16_t& power : record_.record->powerAllocation)
            power = 10;
    }

    void TearDown() override
    {
        // These are the slots the tests in this file build with vehicle(). A test that builds
        // another one has to add it here, or its parts and deploy state stay in the global table.
        for (const int slot : {0, 1, 2, 3, 16, 17, 33}) {
            craft_slots[slot].free_parts(false);
            craft_slots[slot].deploy_state = 0;
        }
        cheats_enabled = 0;
        iod_on = 0;
        iod_mode = 0;
        player_craft = nullptr;
        asset_manager.parse("");
        LaunchFixture::TearDown();
    }

    void fitted(const char* excluded)
    {
        test_support::command_first_asset_class(*record_.record, readiness_class(excluded).c_str());
    }

    craft_slot& vehicle(int slot, int type)
    {
        craft_slot& craft = craft_slots[slot];
        // Table rows build the same slot again and again, so the earlier parts are freed before
        // init() fills it. A second call for a slot resets the craft that earlier references point
        // to.
        craft.free_parts(false);
        craft.init(sol_, type, nullptr, true);
        return craft;
    }

    // The research engineer, the chief engineer and the tactical officer on station, able, with the
    // cloaking device held and its system whole.
    void cloak_crew()
    {
        // The posts are 7 for the research engineer, 1 for the chief engineer and 8 for the
        // tactical officer; the tables change officers by these numbers. Placing them again
        // replaces what change_officer() did in an earlier row.
        record_.place<RESEARCH_ENGINEER_CLASS>(7, 7, ASSIGN_ON_STATION, -1);
        record_.place<CHIEF_ENGINEER_CLASS>(1, 1, ASSIGN_ON_STATION, -1);
        record_.place<TACTICAL_OFFICER_CLASS>(8, 8, ASSIGN_ON_STATION, -1);
        record_.record->cargo[readiness_cloaking_device] = 1;
    }

    // The officer at the post (none for -1) takes the skill and assignment.
    void change_officer(int position, uint8_t skill, int16_t assignment)
    {
        if (position < 0)
            return;
        PERSON_CLASS* const officer = record_.record->crewMember(position);
        officer->skill = skill;
        officer->assignment = assignment;
    }

    // Every consumer at 10, the one at the position (none for -1) at 4.
    void power_short_at(int position)
    {
        // The reset first keeps one row's shortage from reaching the next.
        for (int16_t& power : record_.record->powerAllocation)
            power = 10;
        if (position >= 0)
            record_.record->powerAllocation[position] = 4;
    }

    test_support::CrewRecordKit record_;
};

TEST_F(CraftReadinessTest, GunsMissilesAndMinesAreFittedByTheCommandCraftsClass)
{
    struct fitting_case {
        const char* excluded;
        bool gun;
        bool missiles;
        bool mines;
    };
    // The gun does not depend on the weapons computer; missiles and mines do. Missiles also need a
    // pod, and mines a pod or the launch bay: with DV_WEAPONS_POD_1 and DV_MINE_LAUNCH_BAY gone,
    // the second pod still serves both.
    const fitting_case cases[] = {
        {readiness_nothing_excluded, true, true, true},
        {"DV_ION_DISRUPTOR_ARRAY", false, true, true},
        {"DV_WEAPONS_COMPUTER", true, false, false},
        {"DV_WEAPONS_POD_1, DV_WEAPONS_POD_2", true, false, true},
        {"DV_WEAPONS_POD_1, DV_MINE_LAUNCH_BAY", true, true, true},
        {"DV_WEAPONS_POD_1, DV_WEAPONS_POD_2, DV_MINE_LAUNCH_BAY", true, false, false},
    };
    // The fighter's type gives the command craft guns and a missile tube.
    craft_slot& ship = vehicle(0, LT_FIGHTER);
    for (const fitting_case& c : cases) {
        SCOPED_TRACE(c.excluded);
        fitted(c.excluded);
        EXPECT_EQ(ship.has_gun(), c.gun);
        EXPECT_EQ(ship.has_missile_system(), c.missiles);
        EXPECT_EQ(ship.has_mine_system(), c.mines);
    }
}

TEST_F(CraftReadinessTest, WithoutGunsOrTubesNothingIsFitted)
{
    // The class excludes none of these systems, so the false answers come from the type, which
    // brings neither guns nor tubes.
    craft_slot& pod = vehicle(0, LT_POD);
    EXPECT_FALSE(pod.has_gun());
    EXPECT_FALSE(pod.has_missile_system());
    EXPECT_FALSE(pod.has_mine_system());
}

TEST_F(CraftReadinessTest, SupportCraftGoByTheirOwnClass)
{
    craft_slot& fighter = vehicle(1, LT_FIGHTER);
    craft_slot& atv = vehicle(33, LT_FIGHTER);
    dynamic* const stranger = make(LT_FIGHTER);
    EXPECT_TRUE(fighter.has_gun());
    EXPECT_TRUE(fighter.has_missile_system());
    EXPECT_FALSE(fighter.has_mine_system());
    EXPECT_TRUE(atv.has_gun());
    EXPECT_FALSE(stranger->has_gun()) << "outside the player's slots nothing is fitted";
    EXPECT_FALSE(stranger->has_missile_system());

    // The class text holds just the carrier's class, so both kinds of support craft are barred
    // there by prefix: IC_ names for slot 1 and ATV_ names for slot 33.
    fitted("IC_GUN, IC_WEAPON_SYSTEMS");
    EXPECT_FALSE(fighter.has_gun());
    EXPECT_FALSE(fighter.has_missile_system());
    fitted("ATV_GUN, ATV_WEAPON_SYSTEMS");
    EXPECT_FALSE(atv.has_gun());
    EXPECT_FALSE(atv.has_missile_system());
}

TEST_F(CraftReadinessTest, TheCloakNeedsItsDeviceCrewPowerAndSystem)
{
    struct cloak_case {
        const char* what;
        int16_t devices;
        int position;      // of an officer changed, -1 none
        uint8_t skill;
        int16_t assignment;
        int power_position;  // set to 4, -1 none
        int8_t health;
        bool ready;
    };
    // Health 51 passes and 50 fails. The two engineers fail at skill 74, while the tactical
    // officer passes even at skill 0, since he only has to be on station.
    const cloak_case cases[] = {
        {"all in place", 1, -1, 0, 0, -1, 51, true},
        {"no device", 0, -1, 0, 0, -1, 100, false},
        {"research engineer of skill 74", 1, 7, 74, ASSIGN_ON_STATION, -1, 100, false},
        {"chief engineer of skill 74", 1, 1, 74, ASSIGN_ON_STATION, -1, 100, false},
        {"tactical officer of skill 0", 1, 8, 0, ASSIGN_ON_STATION, -1, 100, true},
        {"chief engineer off duty", 1, 1, 100, ASSIGN_OFF_DUTY, -1, 100, false},
        {"tactical officer off duty", 1, 8, 100, ASSIGN_OFF_DUTY, -1, 100, false},
        {"weapon systems under 5", 1, -1, 0, 0, 0, 100, false},
        {"tactical systems under 5", 1, -1, 0, 0, 1, 100, false},
        {"the cloaking system at half", 1, -1, 0, 0, -1, 50, false},
    };
    craft_slot& ship = vehicle(0, LT_CARRIER);
    for (const cloak_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order counts: cloak_crew() puts the officers and the device back, and only then does
        // the row change them. Without it the row with the tactical officer of skill 0 would still
        // find the engineers at 74.
        cloak_crew();
        record_.record->cargo[readiness_cloaking_device] = c.devices;
        change_officer(c.position, c.skill, c.assignment);
        power_short_at(c.power_position);
        record_.record->systems[20].health = c.health;
        EXPECT_EQ(ship.cloak_ready(), c.ready);
    }
}

TEST_F(CraftReadinessTest, TheRandomWeaponNeedsItsDevicesAbleOfficersOnStationAndPowerAndSaysWhatIsMissing)
{
    struct random_case {
        const char* what;
        bool fighter;
        const char* excluded;
        int16_t decoders;
        int position;  // of an officer changed, -1 none
        uint8_t skill;
        int16_t assignment;
        int power_position;  // set to 4, -1 none
        bool ready;
        const char* report;  // the last thing the ship computer said, "" nothing
    };
    // Skill 99 is already too low for the research engineer. The missing weapons computer is only
    // reported, so that row has a message and is still ready; in the other rows with a message the
    // answer is false.
    const random_case cases[] = {
        {"all in place", false, readiness_nothing_excluded, 1, -1, 100, ASSIGN_ON_STATION, -1, true, ""},
        {"no weapons computer is said and the test goes on", false, "DV_WEAPONS_COMPUTER", 1, -1, 100,
            ASSIGN_ON_STATION, -1, true, "WE ARE NOT EQUIPPED WITH A WEAPONS COMPUTER"},
        {"a fighter", true, readiness_nothing_excluded, 1, -1, 100, ASSIGN_ON_STATION, -1, false,
            "RANDOM WEAPON MUST BE DEPLOYED FROM THE CC"},
        {"no decoder", false, readiness_nothing_excluded, 0, -1, 100, ASSIGN_ON_STATION, -1, false,
            "WE DO NOT HAVE THE RANDOM DECODER"},
        {"research engineer of skill 99", false, readiness_nothing_excluded, 1, 7, 99, ASSIGN_ON_STATION, -1,
            false, "RESEARCH ENGINEER UNABLE TO ARM THE WEAPON"},
        {"tactical officer off duty", false, readiness_nothing_excluded, 1, 8, 100, ASSIGN_OFF_DUTY, -1, false,
            "TACTICAL OFFICER IS NOT ON STATION"},
        {"tactical systems under 5", false, readiness_nothing_excluded, 1, -1, 100, ASSIGN_ON_STATION, 1, false,
            "TACTICAL SYSTEMS NEEDS MORE POWER"},
    };
    for (const random_case& c : cases) {
        SCOPED_TRACE(c.what);
        comm_messages_flush();
        fitted(c.excluded);
        craft_slot& craft = c.fighter ? vehicle(1, LT_FIGHTER) : vehicle(0, LT_CARRIER);
        cloak_crew();
        record_.record->cargo[readiness_random_weapon] = 1;
        record_.record->cargo[readiness_random_decoder] = c.decoders;
        // The row that expects a ready weapon needs 100, since 99 fails; this has to come before
        // change_officer(), which may lower one of them again.
        for (const int position : {1, 7, 8})
            record_.record->crewMember(position)->skill = 100;
        change_officer(c.position, c.skill, c.assignment);
        power_short_at(c.power_position);
        EXPECT_EQ(craft.random_weapon_ready(), c.ready);
        const comm_node* said = comm_channels[0];
        // The last node of the channel's linked list holds the latest message; an empty channel
        // counts as an empty text below.
        while (said != nullptr && said->next != nullptr)
            said = said->next;
        EXPECT_EQ(said != nullptr ? said->text : std::string(), c.report);
    }
    comm_messages_flush();
}

TEST_F(CraftReadinessTest, TheCloakNeedsTheClassSystemAndTheCommandCraft)
{
    craft_slot& ship = vehicle(0, LT_CARRIER);
    craft_slot& fighter = vehicle(1, LT_FIGHTER);
    cloak_crew();
    record_.record->systems[20].health = 100;
    EXPECT_TRUE(ship.cloak_ready());
    // The crew, the device and the health that satisfied the ship are still in place; the fighter
    // is refused because it is not the command craft.
    EXPECT_FALSE(fighter.cloak_ready());
    fitted("DV_CLOAKING_SYSTEM");
    EXPECT_FALSE(ship.has_cloak());
    EXPECT_FALSE(ship.cloak_ready());
}

TEST_F(CraftReadinessTest, TheCheatReadiesOnlyThePlayersOwnCommandCraft)
{
    craft_slot& ship = vehicle(0, LT_CARRIER);
    // No crew, device or health is set up, so only the cheat can make the cloak ready.
    cheats_enabled = 1;
    EXPECT_FALSE(ship.cloak_ready()) << "not the player's craft";
    player_craft = &ship;
    EXPECT_TRUE(ship.cloak_ready());
    craft_slot& fighter = vehicle(1, LT_FIGHTER);
    player_craft = &fighter;
    EXPECT_FALSE(fighter.cloak_ready());
}

TEST_F(CraftReadinessTest, ThePrimaryWeaponNeedsAWorkingWarship)
{
    struct primary_case {
        const char* what;
        int slot;  // -1 a world object
        int type;
        const char* excluded;
        int16_t integrity;
        uint8_t derelict;
        int32_t cloak;
        int16_t script_id;
        uint8_t caste;
        bool ready;
    };
    // A world object (slot -1) is judged by caste and script id: caste 1 fails with script id 0
    // and passes with 7, and caste 0 passes. The player's fighter is ready with caste 1 all the
    // same, while the shuttle and the ground vehicle are refused although their type is the
    // fighter's.
    const primary_case cases[] = {
        {"command craft", 0, LT_CARRIER, readiness_nothing_excluded, 100, 0, 0, 0, 1, true},
        {"command craft at integrity 49", 0, LT_CARRIER, readiness_nothing_excluded, 49, 0, 0, 0, 1, false},
        {"derelict command craft", 0, LT_CARRIER, readiness_nothing_excluded, 100, 1, 0, 0, 1, false},
        {"cloaked command craft", 0, LT_CARRIER, readiness_nothing_excluded, 100, 0, 2, 0, 1, false},
        {"command craft without weapons computer", 0, LT_CARRIER, "DV_WEAPONS_COMPUTER", 100, 0, 0, 0, 1, false},
        {"command craft of no warship type", 0, LT_POD, readiness_nothing_excluded, 100, 0, 0, 0, 1, false},
        {"fighter", 1, LT_FIGHTER, readiness_nothing_excluded, 100, 0, 0, 0, 1, true},
        {"fighter without disruptor", 1, LT_FIGHTER, "IC_ELECTROMAGNETICDISRUPTOR", 100, 0, 0, 0, 1, false},
        {"shuttle", 17, LT_FIGHTER, readiness_nothing_excluded, 100, 0, 0, 0, 0, false},
        {"ground vehicle", 33, LT_FIGHTER, readiness_nothing_excluded, 100, 0, 0, 0, 0, false},
        {"warship of a harmless caste", -1, LT_FIGHTER, readiness_nothing_excluded, 100, 0, 0, 0, 1, false},
        {"warship of a harmless caste with a script id", -1, LT_FIGHTER, readiness_nothing_excluded, 100, 0, 0, 7, 1,
         true},
        {"warship of an aggressive caste", -1, LT_CARRIER, readiness_nothing_excluded, 100, 0, 0, 0, 0, true},
    };
    for (const primary_case& c : cases) {
        SCOPED_TRACE(c.what);
        fitted(c.excluded);
        // Both branches are lvalues that share the dynamic base, so craft refers to the object
        // itself and nothing is copied.
        dynamic& craft = c.slot >= 0 ? vehicle(c.slot, c.type) : *make(c.type);
        craft.integrity = c.integrity;
        craft.derelict = c.derelict;
        craft.cloak = c.cloak;
        craft.script_id = c.script_id;
        craft.side = c.caste;
        EXPECT_EQ(craft.primary_weapon_ready(), c.ready);
    }
}

// A carrier whose first fighter is an "F" and whose second a "B" without the disruptor; with a
// turret array of each kind unless the text names some to exclude.
std::string readiness_fleet_classes(const char* carrier_excluded)
{
    // The CRAFTS entries lead to the later classes by their model names, F.3D and B.3D. Their
    // order is the order of the fighter slots: slot 1 gets F, slot 2 gets B and slot 3 finds no
    // entry.
    return std::string("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                       "    SEXCLUDE\n    {\n        ") +
           carrier_excluded +
           ";\n    }\n"
           "    CRAFTS { fighter, alliance, F.3D, 0, 1 }\n    CRAFTS { close air, alliance, B.3D, 0, 1 }\n}\n"
           "CLASS\n{\n    ASSET { fighter, alliance, F, F.3D, 0 }\n}\n"
           "CLASS\n{\n    ASSET { close air, alliance, B, B.3D, 0 }\n"
           "    SEXCLUDE\n    {\n        IC_ELECTROMAGNETICDISRUPTOR;\n    }\n}\n";
}

TEST_F(CraftReadinessTest, WithTheCommandCraftInPlayAFighterGoesByItsSlotsEntryOfTheShipsList)
{
    test_support::command_first_asset_class(*record_.record, readiness_fleet_classes(readiness_nothing_excluded).c_str());
    const int bomber = asset_class_index(asset_class_named("B.3D"));
    struct class_case {
        const char* what;
        uint8_t command_craft_deployed;
        int slot;
        int32_t override_class;
        bool disruptor;
        const char* label;  // of the slot's index in its kind
    };
    // A class taken over comes first, then the slot's entry in the ship's list; with the command
    // craft stowed the carrier's own class serves instead. Slots 3 and 16 both end up without a
    // label, yet slot 3 has no disruptor and slot 16 has one.
    const class_case cases[] = {
        {"first fighter, an F", 1, 1, -1, true, "F"},
        {"second fighter, a B", 1, 2, -1, false, "B"},
        {"third fighter, past the list", 1, 3, -1, false, nullptr},
        {"second fighter with the command craft stowed", 0, 2, -1, true, "CARRIER"},
        {"last slot with a B taken over", 1, 16, bomber, false, "B"},
        {"last slot without a class of its own", 1, 16, -1, true, nullptr},
    };
    for (const class_case& c : cases) {
        SCOPED_TRACE(c.what);
        craft_slots[0].deploy_state = c.command_craft_deployed;
        craft_slot& fighter = vehicle(c.slot, LT_FIGHTER);
        fighter.class_override = c.override_class;
        EXPECT_EQ(fighter.primary_weapon_ready(), c.disruptor);
        const char* const label = fighter_class_label(c.slot - 1);
        // A std::string cannot be built from a null pointer, so a missing label is compared as
        // "(none)".
        EXPECT_EQ(label != nullptr ? std::string(label) : "(none)", c.label != nullptr ? c.label : "(none)");
    }
}

TEST_F(CraftReadinessTest, TurretsNeedTheCommandCraftsTurretsAndAnArrayInTheFlownCraftsClass)
{
    struct turret_case {
        const char* excluded;
        int flown;
        bool turrets;
    };
    // One array left is enough: without the primary and the secondary the auxiliary still counts.
    const turret_case cases[] = {
        {readiness_nothing_excluded, 0, true},
        {"DV_PRIMARY_TURRET_ARRAY, DV_SECONDARY_TURRET_ARRAY", 0, true},
        {"DV_PRIMARY_TURRET_ARRAY, DV_SECONDARY_TURRET_ARRAY, DV_AUXILIARY_TURRET_ARRAY", 0, false},
        // Flown from a fighter, the fighter's class decides, and it excludes no command-craft system.
        {"DV_PRIMARY_TURRET_ARRAY, DV_SECONDARY_TURRET_ARRAY, DV_AUXILIARY_TURRET_ARRAY", 1, true},
    };
    // Makes the fighter go by its F class. With the command craft stowed it would go by the
    // carrier's, and the last row would find all three arrays excluded.
    craft_slots[0].deploy_state = 1;
    craft_slot& ship = vehicle(0, LT_CARRIER);
    // Built with the carrier's type, so its turrets are refused for the slot and not for a lack of
    // them in the type.
    craft_slot& fighter = vehicle(1, LT_CARRIER);
    ASSERT_NE(ship.turrets, nullptr);
    for (const turret_case& c : cases) {
        SCOPED_TRACE(c.excluded);
        test_support::command_first_asset_class(*record_.record, readiness_fleet_classes(c.excluded).c_str());
        player_craft = &craft_slots[c.flown];
        EXPECT_EQ(ship.has_turrets(), c.turrets);
        EXPECT_FALSE(fighter.has_turrets()) << "only the command craft";
    }
}

TEST_F(CraftReadinessTest, TheNavalViewNeedsANavalVehicleWithItsMountsInNavalMode)
{
    craft_slot& boat = craft_slots[33];
    boat.objdef_index = LT_DRONE;
    // object_types is a global table, so the drone's own type is kept and put back before the test
    // ends.
    const int16_t saved_type = object_types[LT_DRONE].type;
    object_types[LT_DRONE].type = OBJTYPE_NAVAL;
    boat.mounts_built = 1;
    // The view checks mounts[weapon_group][weapon_mount_index], here mounts[0][1]; index 2 is left
    // without a mount for the check below.
    boat.mounts[0][1].present = 1;
    boat.weapon_group = 0;
    boat.weapon_mount_index = 1;
    iod_on = 1;
    EXPECT_TRUE(boat.naval_view_active());

    iod_on = 0;
    EXPECT_FALSE(boat.naval_view_active()) << "not in naval mode";
    // Either flag counts as naval mode: iod_on is 0 by now.
    iod_mode = 1;
    EXPECT_TRUE(boat.naval_view_active());
    boat.weapon_mount_index = 2;
    EXPECT_FALSE(boat.naval_view_active()) << "the selected mount is missing";
    boat.weapon_mount_index = 1;
    object_types[LT_DRONE].type = saved_type;
    EXPECT_FALSE(boat.naval_view_active()) << "not a naval type";
    object_types[LT_DRONE].type = OBJTYPE_NAVAL;
    // Slot 1 gets the same type, mount and selection as the boat, so only the slot is left to
    // refuse it.
    craft_slots[1].objdef_index = LT_DRONE;
    craft_slots[1].mounts_built = 1;
    craft_slots[1].mounts[0][1].present = 1;
    craft_slots[1].weapon_mount_index = 1;
    EXPECT_FALSE(craft_slots[1].naval_view_active()) << "not a ground vehicle";
    object_types[LT_DRONE].type = saved_type;
    // The mounts were only marked as built by hand, so the marks come off before TearDown() frees
    // the slots' parts.
    boat.mounts[0][1].present = 0;
    boat.mounts_built = 0;
    craft_slots[1].mounts[0][1].present = 0;
    craft_slots[1].mounts_built = 0;
}

}  // namespace
}  // namespace launch_test
