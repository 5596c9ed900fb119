// A new game on an asset class: the clock, power, armament, craft and crew at their posts; and a
// new player replacing the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/working_dir.h"
#include "ship/craft_crew.h"
#include "ship/crew_classes.h"
#include "ship/game_start.h"
#include "ship/gamer.h"
#include "ship/player_reset.h"
#include "ship/rooms.h"
#include "ship/screens.h"
#include "support/asset_classes.h"
#include "support/temp_dir.h"

namespace {

// SetUp gives a default inventory to this item alone, so finding 40 in cargo slot 26 after newGame
// shows that the stores were filled from the item definitions.
constexpr int new_game_food_item = 26;
constexpr int new_game_food_default = 40;

// A carrier with one craft entry of each kind; `extra` adds or overrides lines of the class.
std::string new_game_carrier(const std::string& asset_line, const std::string& extra)
{
    // The asset line opens the first class and the extra text goes in just before its closing
    // brace, so a test can add CREW, LOADOUT or IEXCLUDE blocks to the ship itself. The order of
    // the POWER blocks matters: it is the order of the positions in powerAllocation. The three
    // classes after it define the models that the CRAFTS lines name.
    return "CLASS\n{\n    " + asset_line +
           "\n"
           "    CARGOBAY { 2, 1000 }\n    WEAPONBAY { 2, 400 }\n"
           "    POWER\n    {\n        solar reactor, 31, 0;\n    }\n"
           "    POWER\n    {\n        main life support, 10, 5;\n    }\n"
           "    POWER\n    {\n        auxiliary life support, 6, 0;\n    }\n"
           "    POWER\n    {\n        engine, 41, 20;\n    }\n"
           "    POWER\n    {\n        shield control, 30, 15;\n    }\n"
           "    POWER\n    {\n        cloning module, 12, 0;\n    }\n"
           "    CRAFTS { fighter, alliance, DART.3D, 0, 1 }\n"
           "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 1 }\n"
           "    CRAFTS { gv, alliance, ROVER.3D, 0, 1 }\n" +
           extra +
           "}\n"
           "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
           "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n}\n"
           "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n"
           "    SEXCLUDE\n    {\n        ATV_WEAPON_SYSTEMS;\n    }\n}\n";
}

// The model field must stay SHIP.3D, the name that SetUp writes into the record's assetModel; the
// craft classes use other models.
const std::string new_game_carrier_line = "ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }";
// The expected positions in the crew tests come from these lists. Officer has no CE code, Pilot
// names three people, and Flteng lists 4 and 3, of which three are placed. The seven Marine
// figures add up to 2 + 1 + 1 = 4.
const std::string new_game_crew =
    "    CREW\n    {\n        Officer, 2, 0,\n        FO, CMO;\n    }\n"
    "    CREW\n    {\n        Pilot, 3, 0,\n        Scorpion, Nightwing, Hellraiser;\n    }\n"
    "    CREW { Syseng, 20, 20 }\n    CREW { Flteng, 4, 3 }\n    CREW { Medic, 2, 2 }\n"
    "    CREW\n    {\n        Marine, 4, 4,\n        2, 1, 0, 0, 0, 0, 1;\n    }\n"
    "    CREW { Guest, 2, 2 }\n    CREW { Prisoner, 2, 1 }\n";

// Puts a fresh record and an item table behind the globals that the game code reads. The fixture
// keeps ownership of both, so the globals are plain pointers into its members and have to be
// cleared before those members go.
class NewGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The table must have its full size before item_defs takes its address; growing the vector
        // later could move the elements and leave the global dangling.
        items_.assign(item_def_count, ItemDef{});
        items_[new_game_food_item].default_inventory = new_game_food_default;
        item_defs = items_.data();
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        std::snprintf(record_->assetModel, sizeof record_->assetModel, "SHIP.3D");
    }

    void TearDown() override
    {
        // The global is cleared before the record is destroyed, so nothing can reach a dead record
        // through it. In the derived fixture record_ is already empty by now, and the reset then
        // does nothing.
        gamer = nullptr;
        record_.reset();
        asset_manager.parse("");
        item_defs = nullptr;
    }

    static void use_assets(const std::string& text)
    {
        test_support::parse_asset_classes(text.c_str());
    }

    // Loads the classes first, because newGame builds power, craft and crew from them. A second
    // call restarts the same record, so whatever newGame fails to clear shows up in the later
    // checks. The scenario number 7 is what the clock test expects in startScenario.
    void new_game(const std::string& extra = new_game_crew, const std::string& asset_line = new_game_carrier_line)
    {
        use_assets(new_game_carrier(asset_line, extra));
        record_->newGame(7);
    }

    // The position must be one that newGame has filled, since the slot is dereferenced unchecked.
    // A vacant post can be looked at too: it holds an object of an empty class, not a null
    // pointer.
    PERSON_CLASS& at(int position) const { return *record_->crew[static_cast<size_t>(position)]; }

    // Gives -1 for a person who is nowhere on the ship or planet, which is how the tests below
    // recognise a vacant post.
    int16_t room_of(int position) const { return at(position).getCurrentLocationId(); }

    // The record the test owns; `gamer` once a reset has replaced it.
    std::unique_ptr<GAMER_CLASS> record_;
    // Storage behind the global item_defs; it must not be resized while a test runs.
    std::vector<ItemDef> items_;
};

TEST_F(NewGameTest, StartsTheClockStoresAndPowerOfTheAsset)
{
    // The record is dirtied first. Otherwise the zeros checked below could be left over from
    // construction and would say nothing about newGame.
    record_->clock = 5;
    record_->violations = 3;
    record_->hiddenHold[4] = 9;
    // The phase is a global outside the record, so replacing or clearing the record would not
    // reset it.
    gamer_tick_phase = 2;
    new_game();
    EXPECT_EQ(record_->clock, 18544140);
    EXPECT_EQ(record_->startScenario, 7);
    EXPECT_EQ(record_->violations, 0);
    EXPECT_EQ(record_->hiddenHold[4], 0);
    EXPECT_EQ(gamer_tick_phase, 0) << "a tick phase must not carry into the new game";
    EXPECT_EQ(new_game_flag, 1);
    EXPECT_EQ(record_->cargo[new_game_food_item], new_game_food_default);
    EXPECT_EQ(record_->shipState, 6);
    EXPECT_EQ(record_->minutesToMidnight, 180);
    EXPECT_EQ(active_screen, screen_roster);
    EXPECT_EQ(return_screen, 2);
    EXPECT_TRUE(record_->reportGiven(164, 0, 0)) << "the officers start at their posts";
    EXPECT_TRUE(record_->reportGiven(482, 0, 0));

    // Listed consumers at their maximum, the solar reactor and engine at half, cloning off.
    const int16_t expected_power[] = {15, 10, 6, 20, 30, 0};
    // Positions follow the POWER blocks of the class. The halves are whole numbers rounded down:
    // the solar reactor lists 31 and gets 15, the engine lists 41 and gets 20. Main life support
    // gets its full 10, while the cloning module lists 12 and gets 0.
    for (int position = 0; position < 6; ++position)
        EXPECT_EQ(record_->powerAllocation[position], expected_power[position]) << "position " << position;
    // The life support systems run on their consumers' power.
    EXPECT_EQ(record_->systems[14].output_factor, &record_->powerAllocation[1]);
    // The addresses are compared, not the values. A system points at its slot in powerAllocation,
    // so a later change of power reaches it without copying, and the pointer is good only as long
    // as this record lives.
    EXPECT_EQ(record_->systems[5].output_factor, &record_->powerAllocation[2]);
}

TEST_F(NewGameTest, ArmsTheMountsAndLaunchersUnlessTheShipIsUnarmed)
{
    // Weapons are expected in banks of five: mounts has one entry per five mounts and mines one
    // per five launchers. Mount 7 gives 7 / 5 = 1 and so expects the second entry. The value 9999
    // stands for an empty slot.
    struct Case {
        const char* name;
        std::string asset_line;
        std::string extra;
        int16_t mounts[4];
        int16_t mines[2];
    };
    // Excluding item 277 empties the second bank alone; nothing takes its place and the other
    // banks keep their weapons.
    const Case cases[] = {
        {"carrier", new_game_carrier_line, "", {269, 277, 275, 272}, {287, 288}},
        {"excluded item", new_game_carrier_line, "    IEXCLUDE\n    {\n        277;\n    }\n", {269, 9999, 275, 272},
         {287, 288}},
        {"unarmed transport", "ASSET { transport, Unarmed Transport, TRANSPORT, SHIP.3D, 0 }", "",
         {9999, 9999, 9999, 9999}, {9999, 9999}},
    };
    // The cases share one record and the unarmed ship comes last, so newGame has to clear the
    // weapons of the armed cases as well as not load new ones.
    for (const Case& c : cases) {
        new_game(c.extra, c.asset_line);
        for (int mount = 0; mount < 20; ++mount)
            EXPECT_EQ(record_->weaponLoad[mount], c.mounts[mount / 5]) << c.name << " mount " << mount;
        for (int launcher = 0; launcher < 10; ++launcher)
            EXPECT_EQ(record_->mineLoad[launcher], c.mines[launcher / 5]) << c.name << " mines " << launcher;
        // The probes are outside the case table because they are the same for each ship, the
        // unarmed one included. The first six launchers are loaded in pairs and have state 6; the
        // last four are empty and have state 9.
        const int16_t probes[] = {196, 196, 197, 197, 198, 198, 9999, 9999, 9999, 9999};
        for (int launcher = 0; launcher < 10; ++launcher) {
            EXPECT_EQ(record_->probeLoad[launcher], probes[launcher]) << c.name << " probe " << launcher;
            EXPECT_EQ(record_->probeState[launcher], launcher < 6 ? 6 : 9) << c.name << " probe " << launcher;
        }
    }
}

TEST_F(NewGameTest, CraftStartReadyWithTheAssetsLoadouts)
{
    // The single LOADOUT row ends up in fighter 0, whose last slot is therefore checked for 10
    // below, while fighter 1 finds no row.
    new_game(new_game_crew + "    LOADOUT { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }\n");
    for (int n = 0; n < 16; ++n) {
        const FC_CLASS& fighter = record_->fighters[n];
        EXPECT_EQ(fighter.state, CRAFT_READY);
        EXPECT_STREQ(fighter.missionName(), "INTERCEPT");
        EXPECT_EQ(record_->bayOrder[n], n);
        EXPECT_EQ(record_->shuttles[n].team, n);
        // The class has a single gv line, so shuttle 0 carries vehicle 0 and the other fifteen
        // hold 99, the mark for no vehicle.
        EXPECT_EQ(record_->shuttles[n].vehicle, n < 1 ? n : 99) << "only the asset's vehicle entries are carried";
    }
    EXPECT_EQ(record_->fighters[0].loadout[9], 10);
    EXPECT_EQ(record_->fighters[1].loadout[0], 9999) << "no loadouts row for the mission arms nothing";
    // The commander's vehicle of a class without weapon systems carries none.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(record_->vehicles[0].loadout[i], 9999) << i;
    // The exclusion of ATV_WEAPON_SYSTEMS belongs to the class behind the one gv entry. Vehicle 1
    // has no such entry and keeps its weapons, so the disarming must go by class and not sweep
    // over the whole array.
    EXPECT_NE(record_->vehicles[1].loadout[0], 9999);

    // newGame reads the career already in the record, so it has to be set before the call. Both
    // the disarming rule and the prefix of the scenario file depend on it.
    record_->career = 1;
    new_game(new_game_crew + "    LOADOUT { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }\n");
    EXPECT_EQ(record_->vehicles[0].loadout[0], 1) << "only a commander's vehicles are disarmed by class";
    EXPECT_STREQ(record_->scenarioFile, "psp_R0000");
}

TEST_F(NewGameTest, ScenarioFileFollowsTheCareer)
{
    use_assets(new_game_carrier(new_game_carrier_line, ""));
    // Careers 3 and 8 share the marine prefix, while 9 has its own. Values without a prefix, here
    // 12 and -1, still give a name, with nothing before the underscore. The scenario number does
    // not enter the name: 0 gives R0000 here, as 7 does in the loadout test.
    const std::pair<int16_t, const char*> cases[] = {{0, "cmdr_R0000"}, {3, "mrn_R0000"}, {8, "mrn_R0000"},
                                                     {9, "sfm_R0000"}, {12, "_R0000"},     {-1, "_R0000"}};
    for (const auto& [career, file] : cases) {
        record_->career = career;
        record_->newGame(0);
        EXPECT_STREQ(record_->scenarioFile, file) << "career " << career;
    }
}

TEST_F(NewGameTest, OfficersAndPilotsTakeTheirPosts)
{
    new_game();
    EXPECT_EQ(room_of(0), room_bridge) << "the player's person";
    EXPECT_EQ(at(0).getAssignment(), ASSIGN_ON_STATION);
    // The type is checked because a vacant post is an object of its own class; code that walks the
    // crew can call its methods without a null test.
    EXPECT_NE(dynamic_cast<EMPTY_OFFICER_CLASS*>(&at(1)), nullptr) << "no CE code leaves the post vacant";
    EXPECT_EQ(room_of(1), -1);
    // FO and CMO, the two codes in the list, fill positions 2 and 3. With the player at 0 that
    // makes the three bridge occupants counted in the interior test.
    EXPECT_EQ(room_of(2), room_bridge);
    EXPECT_EQ(room_of(3), room_bridge);
    EXPECT_EQ(at(2).getAssignment(), ASSIGN_ON_STATION);

    struct Pilot {
        int position;
        int16_t room;
        int16_t assignment;
    };
    // Pilots fill the fighters in pairs. Positions 9 and 10 are pilot and copilot in room 59;
    // position 11 starts the next fighter, one room and one pilot assignment further on. Three
    // names leave position 12, that fighter's copilot, vacant.
    const Pilot pilots[] = {{9, 59, ASSIGN_FC_PILOT}, {10, 59, ASSIGN_FC_COPILOT}, {11, 60, ASSIGN_FC_PILOT + 1}};
    for (const Pilot& p : pilots) {
        EXPECT_EQ(room_of(p.position), p.room) << p.position;
        EXPECT_EQ(at(p.position).getAssignment(), p.assignment) << p.position;
    }
    EXPECT_EQ(room_of(12), -1) << "a vacant pilot post";
}

TEST_F(NewGameTest, EngineersMedicsAndMarinesSplitIntoDutyAndRest)
{
    new_game();
    // The first ten system engineers go on station and the other ten rest. Being on duty does not
    // move them at the start: both halves begin in the same quarters.
    for (int i = 0; i < 20; ++i) {
        const PERSON_CLASS& engineer = at(17 + i);
        EXPECT_EQ(engineer.getAssignment(), i < 10 ? ASSIGN_ON_STATION : ASSIGN_OFF_DUTY) << "engineer " << i;
        EXPECT_EQ(engineer.getCrewId(), 17 + i);
        EXPECT_EQ(engineer.getCurrentLocationId(), room_personnel_quarters_2) << "engineer " << i;
    }
    // Positions 37 to 46 hold ten engineers whom no CREW line lists. They are active and have a
    // location, but it is the planet, so code that counts the crew aboard must look at the room
    // and not only at the active flag.
    for (int position = 37; position < 47; ++position) {
        EXPECT_EQ(room_of(position), room_planet) << "hidden engineer " << position;
        EXPECT_EQ(at(position).getAssignment(), ASSIGN_OFF_DUTY);
        EXPECT_TRUE(at(position).isActive());
    }
    // Each row is the first position, the people expected there and the places reserved. Flight
    // engineers list 4 and 3 and three are placed, so the second figure decides; the rest of the
    // 20 places stay at -1.
    const int real_groups[][3] = {{47, 3, 20}, {67, 2, 20}, {87, 4, 40}};
    for (const auto& [first, real, size] : real_groups) {
        for (int i = 0; i < size; ++i) {
            const bool placed = room_of(first + i) != -1;
            EXPECT_EQ(placed, i < real) << "position " << first + i;
        }
    }
    // Crew ids do not follow positions all the way. System engineer 17 has id 17, but marine 87
    // has id 77, ten lower, so an id must not be used as an index into crew.
    EXPECT_EQ(at(87).getCrewId(), 77);
    EXPECT_EQ(at(47).getAssignment(), ASSIGN_ON_STATION);
    // The crew text does list guests and prisoners, yet none of them is placed or active when the
    // game begins.
    for (int position = 127; position < 247; ++position) {
        EXPECT_EQ(room_of(position), -1) << "visitors and intruders start off the ship: " << position;
        EXPECT_FALSE(at(position).isActive()) << position;
    }
}

TEST_F(NewGameTest, FewerEngineersLeaveTheRestOfTheirPostsEmpty)
{
    // Five is below the ten duty places, so all five go on station and no one rests; the split is
    // a fixed limit of ten and not a half of those present.
    new_game("    CREW { Syseng, 5, 5 }\n");
    for (int i = 0; i < 20; ++i) {
        const PERSON_CLASS& engineer = at(17 + i);
        EXPECT_EQ(engineer.isReal(), i < 5) << i;
        EXPECT_EQ(engineer.getCurrentLocationId() != -1, i < 5) << i;
        if (i < 5) {
            EXPECT_EQ(engineer.getAssignment(), ASSIGN_ON_STATION);
        }
    }
    EXPECT_EQ(room_of(40), room_planet) << "the hidden engineers come with any crew";
}

TEST_F(NewGameTest, AnAssetWithoutCrewListsHasOnlyThePlayerAndTheHiddenEngineers)
{
    new_game("");
    // Counts the people with a location over all 247 positions. The expected 11 is the player plus
    // the ten hidden engineers at 37 to 46.
    int placed = 0;
    for (int position = 0; position < 247; ++position)
        placed += room_of(position) != -1 ? 1 : 0;
    EXPECT_EQ(placed, 11);
    EXPECT_EQ(room_of(0), room_bridge);
}

TEST_F(NewGameTest, MarineCountsBeyondTheirPlacesPlaceForty)
{
    // The class figures add up to 30 + 30 = 60 for 40 places. Filling must stop at position 126,
    // because 127 already belongs to the visitors, and the ids then run from 77 to 116.
    new_game("    CREW\n    {\n        Marine, 60, 60,\n        30, 30, 0, 0, 0, 0, 0;\n    }\n");
    for (int position = 87; position < 127; ++position) {
        EXPECT_NE(room_of(position), -1) << position;
        EXPECT_EQ(at(position).getCrewId(), 77 + position - 87);
    }
}

TEST_F(NewGameTest, ANewGameBuildsTheInteriorAfresh)
{
    new_game();
    // The second start works on a record that already has its rooms and people. If anything were
    // appended instead of rebuilt, the room count would pass 109 and the bridge would hold more
    // than the player and two officers.
    record_->newGame(7);
    EXPECT_EQ(record_->rooms.count(), 109);
    LOCATION* bridge = record_->rooms.at(room_bridge);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->occupantCount(), 3);
    EXPECT_EQ(record_->checkList.count(), 8);
}

// For tests in which the global record is replaced by another object. Ownership passes from the
// fixture to the global, and the working directory moves to a temporary one so that deleting saves
// touches no real files.
class PlayerResetTest : public NewGameTest {
protected:
    void SetUp() override
    {
        NewGameTest::SetUp();
        saved_dir_ = working_dir;
        working_dir = dir_.path().string();
        // The record being replaced belongs to the reset from now on.
        gamer = record_.release();
    }

    void TearDown() override
    {
        working_dir = saved_dir_;
        // Deletes whichever record is current, normally the one made by the last reset. This must
        // come before the base TearDown, which sets the pointer to null and would leak the record.
        delete gamer;
        NewGameTest::TearDown();
    }

    test_support::TempDir dir_;
    std::string saved_dir_;
};

TEST_F(PlayerResetTest, InstantActionStartsAFreshNamedPlayerOnTheCarrier)
{
    use_assets(new_game_carrier(new_game_carrier_line, new_game_crew));
    // The two player files must go and the other save must stay, which shows that the reset
    // removes named files and does not empty the directory.
    dir_.write("save/player.log", "log");
    dir_.write("save/player.sav", "sav");
    dir_.write("save/other.sav", "kept");
    gamer->gameMode = game_mode_instant_action;
    gamer->sex = 1;
    gamer->career = 2;
    std::snprintf(gamer->assetName, sizeof gamer->assetName, "OLD SHIP");
    // newGame on its own leaves active_screen at the roster, so finding this screen after the
    // reset shows that the caller's screen is preserved.
    active_screen = screen_tradcom;
    gamer->violations = 7;

    gamer_reset_new_player();
    ASSERT_NE(gamer, nullptr);
    EXPECT_EQ(gamer->violations, 0) << "what is not kept starts anew";
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "save/player.log"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "save/player.sav"));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "save/other.sav"));
    EXPECT_EQ(gamer->startScenario, 33);
    EXPECT_EQ(gamer->gameMode, game_mode_instant_action);
    EXPECT_STREQ(gamer->assetModel, "SHIP.3D");
    EXPECT_EQ(gamer->career, 2);
    EXPECT_EQ(gamer->assetName[0], '\0');
    EXPECT_GT(std::strlen(gamer->name), 0u);
    EXPECT_EQ(active_screen, screen_tradcom);
    EXPECT_EQ(gamer->commandsCapitalShip, 1);
    EXPECT_EQ(gamer->craftType, 0);
    EXPECT_EQ(gamer->rooms.count(), 109);

    // The name is copied because the next reset replaces the record, and a pointer into the old
    // one would dangle.
    const std::string female(gamer->name);
    gamer->sex = 0;
    gamer_reset_new_player();
    EXPECT_NE(female, gamer->name) << "the default name follows the sex";
}

TEST_F(PlayerResetTest, AnotherModeKeepsNameScenarioAndFlags)
{
    use_assets(new_game_carrier(new_game_carrier_line, new_game_crew));
    dir_.write("save/player.sav", "sav");
    gamer->gameMode = game_mode_campaign;
    gamer->startScenario = 4;
    gamer->instantAction = 0;
    std::snprintf(gamer->name, sizeof gamer->name, "Kept Name");
    // The IA prefix of this name is what turns instantAction from 0 to 1 below, although the game
    // mode stays campaign.
    std::snprintf(gamer->scenarioFile, sizeof gamer->scenarioFile, "IA_R0003");
    // newGame sets this flag to 1, so the final check for 0 shows that the reset puts back the
    // value from before.
    new_game_flag = 0;

    gamer_reset_new_player();
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "save/player.sav"));
    EXPECT_STREQ(gamer->name, "Kept Name");
    EXPECT_STREQ(gamer->scenarioFile, "IA_R0003");
    EXPECT_EQ(gamer->startScenario, 4);
    EXPECT_EQ(gamer->gameMode, game_mode_campaign);
    EXPECT_EQ(gamer->instantAction, 1) << "an instant-action scenario file marks the game";
    EXPECT_EQ(new_game_flag, 0);
}

TEST_F(PlayerResetTest, ThePlayerBoardsTheCraftHeCommands)
{
    struct Case {
        const char* kind;
        int32_t craft_type;
        int16_t room;
        int16_t assignment;
    };
    const Case cases[] = {
        {"fighter", 1, room_first_fighter, ASSIGN_FC_PILOT},
        {"shuttle", 2, room_first_shuttle, ASSIGN_SC},
        {"gv", 3, room_bridge, ASSIGN_ON_STATION},
    };
    // Each pass resets the record left by the pass before, so the mode is set on the current
    // gamer. The model stays SHIP.3D while its class changes kind, which makes the player's craft
    // type follow the class. A gv commander still starts on the bridge.
    for (const Case& c : cases) {
        use_assets(new_game_carrier(std::string("ASSET { ") + c.kind + ", alliance, CRAFT, SHIP.3D, 0 }",
                                    new_game_crew));
        gamer->gameMode = game_mode_campaign;
        gamer_reset_new_player();
        EXPECT_EQ(gamer->craftType, c.craft_type) << c.kind;
        EXPECT_EQ(gamer->commandsCapitalShip, 0) << c.kind;
        EXPECT_EQ(gamer->crew[0]->getCurrentLocationId(), c.room) << c.kind;
        EXPECT_EQ(gamer->crew[0]->getAssignment(), c.assignment) << c.kind;
    }
}

TEST_F(PlayerResetTest, AFighterPilotsTwoPilotsRestInTheirQuarters)
{
    use_assets(new_game_carrier("ASSET { close air, alliance, BOMBER, SHIP.3D, 0 }", new_game_crew));
    gamer->gameMode = game_mode_campaign;
    gamer_reset_new_player();
    // On a carrier these two would sit in the first fighter, room 59. When the player's own asset
    // is a fighter type they start off duty in their quarters instead.
    for (const int pilot : {9, 10}) {
        EXPECT_EQ(gamer->crew[static_cast<size_t>(pilot)]->getCurrentLocationId(), room_personnel_quarters_1);
        EXPECT_EQ(gamer->crew[static_cast<size_t>(pilot)]->getAssignment(), ASSIGN_OFF_DUTY);
    }
}

TEST_F(PlayerResetTest, NoAssetClassCommandsNothing)
{
    use_assets(new_game_carrier(new_game_carrier_line, new_game_crew));
    // The model still names a valid carrier class, so it is the class name alone that leads to
    // craft type 4 and no capital ship.
    std::snprintf(gamer->assetClass, sizeof gamer->assetClass, "none");
    gamer_reset_new_player();
    EXPECT_EQ(gamer->craftType, 4);
    EXPECT_EQ(gamer->commandsCapitalShip, 0);
}

}  // namespace
