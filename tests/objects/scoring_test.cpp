// The player's experience, money and medals for objects destroyed, craft recovered and stations
// taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/scoring.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "world/relations.h"

namespace {

// The values are indexes into the type table that SetUp fills, so their order must match the list
// passed to kit_.types. An inserted or moved entry would silently give every later case the wrong
// type.
enum : int16_t {
    SCORE_TEST_NONE,
    SCORE_TEST_PERSON,     // type 5
    SCORE_TEST_CRUISER,    // type 23
    SCORE_TEST_CARRIER,    // type 24
    SCORE_TEST_STATION,    // type 26
    SCORE_TEST_TANK,       // type 11: not recovered
    SCORE_TEST_CARGO,      // type 4: scores nothing
    SCORE_TEST_TRANSPORT,  // type 21
    SCORE_TEST_FIGHTER,    // type 22
};

// Where the victim is: the player's region, one the command craft knows, one it does not.
enum score_place { SCORE_HERE, SCORE_KNOWN, SCORE_UNKNOWN };

// Who destroyed it: the player's fighter, a crew person of the player's, somebody else, nobody.
enum score_killer { SCORE_BY_FIGHTER, SCORE_BY_CREW, SCORE_BY_OTHER, SCORE_BY_NOBODY };

// SetUp builds a small world in which the player flies the command craft in slot 0, and each test
// calls a scoring function and reads the gamer record. The scoring code reaches its inputs through
// the globals gamer, player_craft and player_score, so the fixture points them at its own objects
// and clears them afterwards.
class ScoringTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        // Positions in this list are the SCORE_TEST_ values; the numbers are the type codes that
        // the scoring rules tell apart.
        kit_.types({object_type("NONE.3D", 0), object_type("PERSON.3D", 5), object_type("CRUISER.3D", 23),
                    object_type("CARRIER.3D", 24), object_type("STATION.3D", 26), object_type("TANK.3D", 11),
                    object_type("CARGO.3D", 4), object_type("TRANSPORT.3D", 21), object_type("FIGHTER.3D", 22)});
        kit_.regions({"Sol", "Vega", "Rigel"});
        kit_.craft_slots();
        record_ = std::make_unique<GAMER_CLASS>();
        // The global only borrows the record; record_ keeps ownership and frees it with the
        // fixture.
        gamer = record_.get();
        command_ = &craft_slots[0];
        set_up(*command_, SCORE_TEST_CARRIER, kit_.region_named("Sol"));
        // Only Vega is entered as known. Sol is covered by the player being there, and Rigel stays
        // out so that it can serve as the unknown region.
        known_[0] = kit_.region_named("Vega")->index;
        command_->known_regions = known_;
        command_->n_known_regions = 1;
        player_craft = command_;
        player_score = 0;
    }

    void TearDown() override
    {
        // The slot points at the fixture's own known_ array, which is destroyed before kit_, so
        // the pointer is dropped here along with the count that goes with it.
        command_->known_regions = nullptr;
        command_->n_known_regions = 0;
        player_craft = nullptr;
        gamer = nullptr;
        player_score = 0;
    }

    // Gives an object the least it needs to be scored: a type, the live flag, an active status and
    // a region. The index and the definition pointer are set together because both describe the
    // type and must agree.
    static void set_up(dynamic& object, int16_t type, ::region* where)
    {
        object.objdef_index = type;
        object.objdef = &object_types[type];
        object.flags = DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.region = where;
    }

    // Friend and foe are judged relative to the player's craft, so changing its side and race
    // changes the camp of the same victim.
    void player_is(int side, int race)
    {
        command_->side = static_cast<uint8_t>(side);
        command_->race = static_cast<uint8_t>(race);
    }

    ::region* place(score_place where) const
    {
        return kit_.region_named(where == SCORE_HERE ? "Sol" : (where == SCORE_KNOWN ? "Vega" : "Rigel"));
    }

    test_support::ObjectKit kit_;
    std::unique_ptr<GAMER_CLASS> record_;
    craft_slot* command_ = nullptr;
    int16_t known_[1] = {};
};

// One row is one loss. The experience column is the whole change, since the record starts from
// zero for each row, and a negative value is a penalty.
struct destroyed_case {
    const char* what;
    int player_side;
    int16_t type;
    int victim_side;
    int victim_race;
    bool marked_hostile;
    score_place where;
    score_killer killer;
    int experience;
};

TEST_F(ScoringTest, ADestroyedObjectScoresByTheFirstRuleThatApplies)
{
    // The order of the rules shows where two could apply. A side 9 cruiser marked hostile and shot
    // by the player still costs 5000, so the side 9 rule comes before the hostile one. Region
    // matters to losses: a friend lost to another costs 200 in known Vega and nothing in Rigel,
    // while a hostile carrier shot in Rigel still pays 1500.
    const destroyed_case cases[] = {
        {"side 9 lost here", 0, SCORE_TEST_CRUISER, 9, 0, false, SCORE_HERE, SCORE_BY_OTHER, -5000},
        {"side 9 lost in a known region, player side 5", 5, SCORE_TEST_CRUISER, 9, 0, false, SCORE_KNOWN,
         SCORE_BY_NOBODY, -5000},
        {"side 9 shot by the player here", 0, SCORE_TEST_CRUISER, 9, 0, true, SCORE_HERE, SCORE_BY_FIGHTER, -5000},
        {"side 9 lost in an unknown region", 0, SCORE_TEST_CRUISER, 9, 0, false, SCORE_UNKNOWN, SCORE_BY_OTHER, 0},
        {"race 10 by the player's fighter", 0, SCORE_TEST_CRUISER, 3, 10, false, SCORE_UNKNOWN, SCORE_BY_FIGHTER,
         500},
        {"side 7 by a side-0 player", 0, SCORE_TEST_CRUISER, 7, 2, false, SCORE_UNKNOWN, SCORE_BY_FIGHTER, 350},
        {"side 0 by a side-7 player", 7, SCORE_TEST_CRUISER, 0, 2, false, SCORE_UNKNOWN, SCORE_BY_CREW, 350},
        {"a hostile carrier", 0, SCORE_TEST_CARRIER, 1, 2, true, SCORE_UNKNOWN, SCORE_BY_FIGHTER, 1500},
        {"a friend by the player", 0, SCORE_TEST_PERSON, 13, 2, false, SCORE_KNOWN, SCORE_BY_FIGHTER, -500},
        {"a neutral by the player", 0, SCORE_TEST_CRUISER, 1, 2, false, SCORE_KNOWN, SCORE_BY_FIGHTER, 0},
        {"a hostile of a type without a score", 0, SCORE_TEST_CARGO, 1, 2, true, SCORE_HERE, SCORE_BY_FIGHTER, 0},
        {"a friend lost nearby to another", 0, SCORE_TEST_PERSON, 13, 2, false, SCORE_KNOWN, SCORE_BY_OTHER, -200},
        {"a friend lost to nobody", 0, SCORE_TEST_PERSON, 13, 2, false, SCORE_KNOWN, SCORE_BY_NOBODY, -200},
        {"a friend lost far away", 0, SCORE_TEST_PERSON, 13, 2, false, SCORE_UNKNOWN, SCORE_BY_OTHER, 0},
        {"a friend lost by a side-7 player", 7, SCORE_TEST_PERSON, 7, 2, false, SCORE_KNOWN, SCORE_BY_OTHER, 0},
    };
    for (const destroyed_case& c : cases) {
        player_is(c.player_side, 2);
        dynamic victim;
        set_up(victim, c.type, place(c.where));
        victim.side = static_cast<uint8_t>(c.victim_side);
        victim.race = static_cast<uint8_t>(c.victim_race);
        // With neither a slot nor a crew index the victim is a plain world object, so only its
        // type, side, race and region can decide the score.
        victim.slot = -1;
        victim.crew_index = -1;
        // This one node is the command craft's whole relation list for the row, and it is what
        // makes an otherwise neutral side 1 victim hostile.
        relation_node mark{nullptr, &victim, 1, 0, 0};
        command_->relations = c.marked_hostile ? &mark : nullptr;
        dynamic other;
        other.slot = -1;
        other.crew_index = -1;
        dynamic crew_person;
        crew_person.slot = -1;
        crew_person.crew_index = 12;
        // The order must follow score_killer, which indexes this array. Slot 2 stands for the
        // player's fighter, and the last entry is null because a loss may have no killer.
        const dynamic* const killers[] = {&craft_slots[2], &crew_person, &other, nullptr};

        record_->experience = 0;
        score_destroyed(&victim, killers[c.killer]);
        EXPECT_EQ(record_->experience, c.experience) << c.what;
        // The node lives on this iteration's stack, so the craft must let go of it before the loop
        // body ends.
        command_->relations = nullptr;
    }
}

struct recovery_case {
    const char* what;
    int player_side;
    int16_t type;
    int craft_side;
    int craft_race;
    bool marked_hostile;
    int16_t integrity_low;
    int experience;
    int64_t money;
};

TEST_F(ScoringTest, ARecoveredCraftPaysByItsKindAndCamp)
{
    // The two carrier rows fix the limit for neutral craft: an integrity of 15 pays 1000
    // experience and 50000 money, 16 pays nothing. A hostile cruiser pays even at 90, and a tank
    // pays nothing even at 0 because its type is not one that is recovered.
    const recovery_case cases[] = {
        {"a race-10 transport", 0, SCORE_TEST_TRANSPORT, 3, 10, false, 90, 250, 2500},
        {"a side-7 fighter", 0, SCORE_TEST_FIGHTER, 7, 2, false, 90, 250, 500},
        {"a hostile cruiser, barely damaged", 0, SCORE_TEST_CRUISER, 1, 2, true, 90, 500, 7500},
        {"a neutral carrier at 15", 0, SCORE_TEST_CARRIER, 1, 2, false, 15, 1000, 50000},
        {"a neutral carrier at 16", 0, SCORE_TEST_CARRIER, 1, 2, false, 16, 0, 0},
        {"a hostile tank", 0, SCORE_TEST_TANK, 1, 2, true, 0, 0, 0},
    };
    for (const recovery_case& c : cases) {
        player_is(c.player_side, 2);
        dynamic craft;
        set_up(craft, c.type, place(SCORE_HERE));
        craft.side = static_cast<uint8_t>(c.craft_side);
        craft.race = static_cast<uint8_t>(c.craft_race);
        craft.integrity_low = c.integrity_low;
        relation_node mark{nullptr, &craft, 1, 0, 0};
        command_->relations = c.marked_hostile ? &mark : nullptr;
        record_->experience = 0;
        // Both totals are cleared so that the checks below see this craft's payment alone.
        record_->finances = 0;
        score_recovered_craft(&craft);
        EXPECT_EQ(record_->experience, c.experience) << c.what;
        EXPECT_EQ(record_->finances, c.money) << c.what;
        command_->relations = nullptr;
    }
}

TEST_F(ScoringTest, EveryStationTakenCountsWithBonusesAtThreeSixNineAndTen)
{
    struct station_step {
        int experience;
        int medal;  // besides the combat shield; -1 none
    };
    // Every station pays 5000, and the bonus comes on top: 10000 at the third, 20000 at the sixth,
    // 30000 at the ninth and 50000 at the tenth. The eleventh row shows that the payment then
    // falls back to 5000.
    const station_step steps[] = {
        {5000, -1},  {5000, -1},  {15000, MEDAL_ORDER_OF_THE_WRAITH},   {5000, -1},
        {5000, -1},  {25000, MEDAL_COMMANDERS_SHIELD}, {5000, -1}, {5000, -1},
        {35000, MEDAL_STAR_OF_MERIT}, {55000, MEDAL_ORDER_OF_THE_UNIVERSE}, {5000, -1},
    };
    player_is(0, 1);
    dynamic station;
    set_up(station, SCORE_TEST_STATION, place(SCORE_HERE));
    station.side = 7;
    int n = 0;
    // The same station object is scored eleven times. The step depends on the running count in
    // player_score, not on which station was taken.
    for (const station_step& step : steps) {
        ++n;
        // Experience and medals pile up over the loop, so each step is judged by its difference
        // from the values saved here.
        const int before = record_->experience;
        int16_t medals[gamer_medal_count];
        std::copy(std::begin(record_->medals), std::end(record_->medals), medals);
        score_station_taken(&station);
        EXPECT_EQ(player_score, static_cast<uint32_t>(n));
        EXPECT_EQ(record_->experience - before, step.experience) << "station " << n;
        EXPECT_EQ(record_->medals[MEDAL_COMBAT_SHIELD], medals[MEDAL_COMBAT_SHIELD] + 1) << "station " << n;
        // Looking at every other medal also catches one given at the wrong step, not just one that
        // is missing.
        for (int m = 0; m < gamer_medal_count; ++m) {
            if (m != MEDAL_COMBAT_SHIELD) {
                EXPECT_EQ(record_->medals[m], medals[m] + (m == step.medal ? 1 : 0)) << "station " << n << " medal " << m;
            }
        }
    }
}

TEST_F(ScoringTest, StationsCountOnlyForTheRightCampsAndMedalsOnlyForSomeSides)
{
    struct taken_case {
        const char* what;
        int player_side;
        int player_race;
        int16_t type;
        int station_side;
        int station_race;
        int career;
        int experience;
        int combat_shields;
    };
    // Experience and medals are decided separately: the side 5 player gets the 5000 but no combat
    // shield. The last two rows fail on camp and on type, and then neither is given.
    const taken_case cases[] = {
        {"side 0 race 1 takes a side-7 station", 0, 1, SCORE_TEST_STATION, 7, 3, 0, 5000, 1},
        {"side 7 takes a side-0 race-1 station", 7, 2, SCORE_TEST_STATION, 0, 1, 0, 5000, 1},
        {"hostile both ways: a side-5 player earns no medals", 5, 1, SCORE_TEST_STATION, 6, 1, 0, 5000, 0},
        {"a friendly station does not count", 0, 1, SCORE_TEST_STATION, 13, 1, 0, 0, 0},
        {"only stations count", 0, 1, SCORE_TEST_CARRIER, 7, 3, 0, 0, 0},
    };
    for (const taken_case& c : cases) {
        player_is(c.player_side, c.player_race);
        record_->career = static_cast<int16_t>(c.career);
        record_->experience = 0;
        record_->medals[MEDAL_COMBAT_SHIELD] = 0;
        // Each row has to be a first station. Without this the third row would be the third
        // station counted and would pay 15000 instead of 5000.
        player_score = 0;
        dynamic station;
        set_up(station, c.type, place(SCORE_HERE));
        station.side = static_cast<uint8_t>(c.station_side);
        station.race = static_cast<uint8_t>(c.station_race);
        score_station_taken(&station);
        EXPECT_EQ(record_->experience, c.experience) << c.what;
        EXPECT_EQ(record_->medals[MEDAL_COMBAT_SHIELD], c.combat_shields) << c.what;
    }
}

TEST_F(ScoringTest, TheTenthStationGivesTheOrderOfTheUniverseOnlyToACommander)
{
    player_is(0, 1);
    record_->career = 3;
    // Nine stations are already counted, so the single call below is the tenth.
    player_score = 9;
    dynamic station;
    set_up(station, SCORE_TEST_STATION, place(SCORE_HERE));
    station.side = 7;
    score_station_taken(&station);
    EXPECT_EQ(record_->experience, 55000);
    // The career value holds back only the medal; the 55000 experience is paid in full.
    EXPECT_EQ(record_->medals[MEDAL_ORDER_OF_THE_UNIVERSE], 0);
}

}  // namespace
