// The transporter: staging goods against the stage's load, the readiness checks in their order,
// and sending persons down and bringing them back, with the malfunction of a worn room.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/random.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"

namespace {

// The stage holds 1500, so two units fit and leave 300.
constexpr int transporter_test_item = 30;  // 600 load units a unit

class TransporterTest : public testing::Test {
protected:
    void SetUp() override
    {
        items_.assign(item_def_count, ItemDef{});
        items_[transporter_test_item].component_display = 600;
        item_defs = items_.data();
        // The tests rely on 5 being just enough power for the transporter: an allocation of 4 is
        // refused.
        asset_manager.parse("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                            "    POWER\n    {\n        transporter control, 10, 5;\n    }\n}\n");
        std::snprintf(record.assetModel, sizeof record.assetModel, "SHIP.3D");
        record.powerAllocation[0] = 5;
        // Set by hand because recomputeBays, which would work it out, is not called in this
        // fixture.
        record.transporterFree = transporter_stage_capacity;
        // Meets the crew check of transportDown and transportUp; taking this officer off duty
        // brings the PAPI_TPNEEDCREW refusal.
        chief_ = &kit.place<EMPTY_OFFICER_CLASS>(1, 1, ASSIGN_ON_STATION, -1);
    }

    void TearDown() override
    {
        item_defs = nullptr;
        asset_manager.parse("");
    }

    // A marine waiting in the transporter room.
    PERSON_CLASS& waiting(int slot)
    {
        // Position and slot id are different numbers: slot 80 sits at position 90, and crewMember
        // looks persons up by slot id.
        PERSON_CLASS& person = kit.place<MARINE1_CLASS>(slot + 10, static_cast<int16_t>(slot), ASSIGN_TRANSPORTER,
                                                        room_transporter);
        return person;
    }

    // A person down at the place, waiting to be brought back.
    PERSON_CLASS& away(int position, int slot, int place)
    {
        PERSON_CLASS& person = kit.place<MARINE1_CLASS>(position, static_cast<int16_t>(slot), ASSIGN_EXTRACT, room_planet);
        // transportUp compares this with the place it is given, so persons waiting elsewhere stay
        // where they are.
        person.missionTarget = static_cast<int16_t>(place);
        return person;
    }

    test_support::CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    std::vector<ItemDef> items_;
    PERSON_CLASS* chief_ = nullptr;
};

TEST_F(TransporterTest, TheStageTakesWhatItsLoadAllows)
{
    // Three units need 1800 of 1500, so one is over. Asking stages nothing: the next call gets the
    // same answer from the same empty stage.
    EXPECT_EQ(record.transporterOverflow(transporter_test_item, 3), 1);
    EXPECT_EQ(record.stageTransporterItems(transporter_test_item, 3), 1);
    EXPECT_EQ(record.transporterCount(transporter_test_item), 2);
    EXPECT_EQ(record.transporterFreeSpace(), 300);
    EXPECT_EQ(record.stageTransporterItems(transporter_test_item, -5), -3) << "the shortfall of a removal";
    EXPECT_EQ(record.transporterCount(transporter_test_item), 0);
    EXPECT_EQ(record.transporterFreeSpace(), 1500);
    EXPECT_EQ(record.transporterCount(-1), 0);
}

TEST_F(TransporterTest, RefusalsInTheirOrder)
{
    // Somebody has to be waiting, or the check at the end that nobody left would prove nothing.
    waiting(80);
    struct Case {
        const char* what;
        void (*spoil)(GAMER_CLASS&);
        const char* refusal;
    };
    // The table goes from the last check to the first. Once power is short as well, its refusal
    // replaces the one for the tactical computer, so the order of checks is crew, room, power,
    // tactical computer.
    const Case cases[] = {
        {"tactical computer", [](GAMER_CLASS& r) { r.systems[12].health = 14; }, "PAPI_TPNEEDTACTICAL"},
        {"power", [](GAMER_CLASS& r) { r.powerAllocation[0] = 4; }, "PAPI_TPNEEDPOWER"},
        {"room", [](GAMER_CLASS& r) { r.systems[6].health = 10; }, "PAPI_TPDESTROYED"},
        {"crew", [](GAMER_CLASS& r) { r.crewMember(1)->assignment = ASSIGN_OFF_DUTY; }, "PAPI_TPNEEDCREW"},
    };
    for (const Case& c : cases) {
        c.spoil(record);  // each adds to the ones before: the earlier check wins
        EXPECT_STREQ(record.transportDown(1200), c.refusal) << c.what;
        EXPECT_STREQ(record.transportUp(1200), c.refusal) << c.what;
    }
    EXPECT_EQ(record.crewMember(80)->getAssignment(), ASSIGN_TRANSPORTER) << "nobody left";
}

TEST_F(TransporterTest, DownSendsTheRoomAndEmptiesTheStage)
{
    // One above the value at which losses begin, so the outcome does not hang on random draws.
    record.systems[6].health = 26;
    PERSON_CLASS& first = waiting(80);
    waiting(81);
    // The assignment alone is not enough: this marine is in room 3, so he is neither sent nor
    // counted.
    kit.place<MARINE1_CLASS>(92, 82, ASSIGN_TRANSPORTER, 3);  // not in the room
    record.stageTransporterItems(transporter_test_item, 2);
    EXPECT_EQ(record.transporterOccupant(0), 80);
    // 255 marks a place in the room with nobody in it.
    EXPECT_EQ(record.transporterOccupant(3), 255);

    EXPECT_STREQ(record.transportDown(1200), "2 PAPI_TPPEOPLEDEPLOYED") << "nobody dies above 25";
    EXPECT_EQ(first.getAssignment(), ASSIGN_AWAY);
    EXPECT_EQ(first.missionTarget, 1200);
    EXPECT_EQ(first.getCurrentLocationId(), room_planet);
    EXPECT_EQ(record.crewMember(82)->getAssignment(), ASSIGN_TRANSPORTER);
    EXPECT_EQ(record.transporterCount(transporter_test_item), 0);
    EXPECT_EQ(record.transporterFreeSpace(), 1500);

    waiting(83);
    // A single person gets a message of its own without a number. The two sent before are not
    // counted again.
    EXPECT_STREQ(record.transportDown(1200), "PAPI_TPPERSONDEPLOYED");
}

TEST_F(TransporterTest, AWornRoomLosesSomeOnTheWay)
{
    record.systems[6].health = 25;
    // Fills 40 marine places, slot ids 77 to 116, so that a loss of one in ten shows up as about
    // four dead.
    for (int slot = 77; slot < 117; ++slot)
        waiting(slot);
    // The seed makes the losses repeatable; the bounds below are loose so that they do not depend
    // on one exact count.
    game_srand(7);
    const std::string message = record.transportDown(1200);
    int dead = 0;
    for (int slot = 77; slot < 117; ++slot)
        dead += (record.crewMember(slot)->getFlags() & PERSON_DEAD) != 0 ? 1 : 0;
    ASSERT_GT(dead, 0);
    ASSERT_LT(dead, 15) << "about one in ten";
    // With losses the message gives the number of dead in place of the number deployed.
    EXPECT_EQ(message, "PAPI_TPMALFUNCTION " + std::to_string(dead) + " PAPI_TPDEAD");
}

TEST_F(TransporterTest, UpBringsBackThoseWaitingAtThePlace)
{
    EXPECT_STREQ(record.transportUp(1200), "PAPI_TPNOBODY");
    PERSON_CLASS& marine = away(90, 80, 1200);
    away(91, 81, 1300);  // elsewhere
    // The marine at 1300 is not counted, so the message is the one for a single person.
    EXPECT_STREQ(record.transportUp(1200), "PAPI_TPPERSONEXTRACTED");
    EXPECT_EQ(marine.getCurrentLocationId(), room_transporter);
    EXPECT_EQ(marine.getAssignment(), ASSIGN_OFF_DUTY);
    EXPECT_EQ(record.crewMember(81)->getAssignment(), ASSIGN_EXTRACT);

    PERSON_CLASS& officer = kit.place<EMPTY_OFFICER_CLASS>(4, 4, ASSIGN_EXTRACT, room_planet);
    officer.missionTarget = 1300;
    // The second is the marine in slot 81, still waiting at 1300 since the first part of the test.
    EXPECT_STREQ(record.transportUp(1300), "2 PAPI_TPPEOPLEEXTRACTED");
    EXPECT_EQ(officer.getAssignment(), ASSIGN_ON_STATION) << "officers come back on station";
}

}  // namespace
