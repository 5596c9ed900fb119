/*
 * Tests what a capture changes on the prize itself, on the craft in its bays and on the onlookers
 * in its region. The fixture makes its own region the loaded one, and make() links live objects
 * into it. A test then sets orders, targets and links by hand, calls capture() once per case and
 * reads back the state. Outcomes turn on the castes: the prize takes the captor's, so a former
 * enemy can become a friend and a former friend an enemy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "ship/comm_messages.h"
#include "support/object_kit.h"
#include "world/region_load.h"
#include "world/relations.h"

namespace {

using test_support::object_type;

// Castes that settle hostility by the caste table alone: 6 and 7 are at war, 9 is at war with
// both, 1 is at peace with itself.
constexpr uint8_t capture_caste_a = 6;
constexpr uint8_t capture_caste_b = 7;
constexpr uint8_t capture_caste_third = 9;
constexpr uint8_t capture_caste_peaceful = 1;

// A loaded region whose live objects are the prize P, the captor K and whoever else a test adds.
class CaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Carrier-launched (0x20), so a craft cut loose may flee.
        kit_.types({object_type("CRUISER.3D", OBJTYPE_CRUISER, 0x20)});
        saved_loaded_ = loaded_regions;
        // The region lives in the fixture, so the global may point at it only while a test runs.
        // SetUp saves the previous value first and TearDown puts it back.
        loaded_regions = &region_;
        comm_messages_init();
        game_minute = 500;
    }

    void TearDown() override
    {
        // Parts are released while the objects still exist; the vector destroys the objects
        // themselves only after TearDown.
        for (const std::unique_ptr<dynamic>& object : objects_)
            object->free_parts(false);
        loaded_regions = saved_loaded_;
        comm_messages_flush();
    }

    dynamic& make(uint8_t caste)
    {
        // The vector holds pointers, so references returned earlier stay valid when it grows.
        objects_.push_back(std::make_unique<dynamic>());
        dynamic& object = *objects_.back();
        object.objdef = &object_types[0];
        object.flags = DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.region = &region_;
        object.nav_region = -1;
        object.slot = -1;
        object.race = 2;
        object.side = caste;
        // New objects go to the head of the list, so the region holds them in reverse order of
        // creation.
        object.next = region_.objects;
        region_.objects = &object;
        return object;
    }

    test_support::ObjectKit kit_;
    region region_{};
    region* saved_loaded_ = nullptr;
    std::vector<std::unique_ptr<dynamic>> objects_;
};

TEST_F(CaptureTest, ThePrizeChangesHandsAndForgetsWhatItTracked)
{
    dynamic& prize = make(capture_caste_a);
    prize.ident = ident_complete;
    dynamic& captor = make(capture_caste_b);
    prize.race = 4;
    captor.race = 3;
    prize.derelict = 1;
    prize.integrity_low = 12;
    // Four of these five flags must be gone afterwards. Only FX_EFFECTS_STARTED survives, and
    // FX_INIT_MARK is added.
    prize.fx_flags = FX_TUBE_LOCKING | FX_FIRED | FX_TRANSITION | FX_UNTARGETABLE | FX_EFFECTS_STARTED;
    // Both entries name the captor, which shows that capture() empties the whole contact array and
    // not just the first match.
    dynamic* contacts[2] = {&captor, &captor};
    prize.contacts = contacts;
    prize.n_contacts = 2;
    alliance_link(&prize, &captor, true);

    prize.capture(&captor);

    EXPECT_EQ(prize.race, 3);
    EXPECT_EQ(prize.side, capture_caste_b);
    EXPECT_EQ(prize.derelict, 0);
    EXPECT_EQ(prize.integrity_low, 100);
    EXPECT_EQ(prize.fx_flags, FX_EFFECTS_STARTED | FX_INIT_MARK);
    EXPECT_EQ(prize.relations, nullptr);
    EXPECT_EQ(contacts[0], nullptr);
    EXPECT_EQ(contacts[1], nullptr);
    EXPECT_EQ(prize.capture_timer, 600000);
    // An ASSERT, because the next lines read through the pointer.
    ASSERT_NE(comm_channels[0], nullptr);
    EXPECT_EQ(comm_channels[0]->text, "VES/INS CRUISER.3D CAPTURED");
    EXPECT_EQ(comm_channels[0]->voice, "BEEP12.WAV");
    EXPECT_EQ(comm_channels[0]->voice2, "BEEP12.WAV");
    // The array is a local of this test and is gone by the time TearDown calls free_parts() on the
    // prize, so the prize must let go of it here.
    prize.contacts = nullptr;
}

TEST_F(CaptureTest, CarriedFightersAreCutLooseOnlyBetweenEnemies)
{
    struct Case {
        uint8_t prize_caste;
        uint8_t captor_caste;
        bool cut;
    };
    for (const Case c : {Case{capture_caste_a, capture_caste_b, true},
                         Case{capture_caste_peaceful, capture_caste_peaceful, false}}) {
        // Objects of the first case stay in the region during the second; each case checks only
        // the craft it made itself.
        dynamic& prize = make(c.prize_caste);
        dynamic& captor = make(c.captor_caste);
        dynamic& escort = make(c.prize_caste);
        dynamic& striker = make(c.prize_caste);
        escort.order = ORDER_ESCORT;
        striker.order = ORDER_SAD;
        // Bay 1 stays empty, to show that a capture passes over a bay without a craft and leaves
        // its state at 0.
        bay_entry bays[3];
        bays[0].craft = &escort;
        bays[2].craft = &striker;
        prize.bays = bays;
        prize.n_fighters = 3;
        escort.launcher = &prize;
        striker.launcher = &prize;

        prize.capture(&captor);

        for (const int i : {0, 2}) {
            EXPECT_EQ(bays[i].craft == nullptr, c.cut) << int{c.prize_caste} << " bay " << i;
            EXPECT_EQ(bays[i].state, c.cut ? 4 : 0);
            EXPECT_EQ(bays[i].word, c.cut ? 2300 : 0);
        }
        EXPECT_EQ(bays[1].state, 0);
        EXPECT_EQ(escort.launcher == nullptr, c.cut);
        // An escort stays with its formation; the others flee.
        EXPECT_EQ(escort.order, ORDER_ESCORT);
        EXPECT_EQ(striker.order, c.cut ? ORDER_LEAVE : ORDER_SAD);
        // The bays are local to this pass of the loop, so the pointer may not outlive it.
        prize.bays = nullptr;
    }
}

TEST_F(CaptureTest, EachOnlookerLosesWhatItsOldRelationToThePrizeGaveIt)
{
    dynamic& prize = make(capture_caste_a);
    dynamic& captor = make(capture_caste_b);
    // Hostile to the prize only: the attack on it is called off.
    dynamic& enemy = make(capture_caste_b);
    // Hostile to both: keeps the prize as its order's object but not as its target.
    dynamic& third = make(capture_caste_third);
    // Flew with the prize: now without a leader and out to search and destroy.
    dynamic& wingman = make(capture_caste_a);
    // Both the order's object and the target are set, so the checks can tell which of the two each
    // onlooker loses.
    for (dynamic* onlooker : {&enemy, &third}) {
        onlooker->order_target = &prize;
        onlooker->set_target(&prize);
    }
    // escort() sets the leader and the order; the dock target and launcher are added by hand so
    // that every kind of link is present. The prize goes from caste 6 to 7, which is at war with
    // the wingman's 6, so all of them must go.
    wingman.escort(&prize);
    wingman.dock_target = &prize;
    wingman.launcher = &prize;
    alliance_link(&enemy, &prize, true);

    prize.capture(&captor);

    EXPECT_EQ(enemy.order_target, nullptr);
    EXPECT_EQ(enemy.target, nullptr);
    EXPECT_EQ(enemy.relations, nullptr);
    EXPECT_EQ(third.order_target, &prize);
    EXPECT_EQ(third.target, nullptr);
    EXPECT_EQ(wingman.leader, nullptr);
    EXPECT_EQ(wingman.order, ORDER_SAD);
    EXPECT_EQ(wingman.escort_target, nullptr);
    EXPECT_EQ(wingman.dock_target, nullptr);
    EXPECT_EQ(wingman.launcher, nullptr);
    EXPECT_EQ(wingman.target, nullptr);
}

// All three are of caste 1, at peace with itself, so the prize's change of hands makes no new
// enemy and the escort goes on.
TEST_F(CaptureTest, FriendsOfBothKeepTheirLinks)
{
    dynamic& prize = make(capture_caste_peaceful);
    dynamic& captor = make(capture_caste_peaceful);
    dynamic& wingman = make(capture_caste_peaceful);
    wingman.escort(&prize);

    prize.capture(&captor);

    EXPECT_EQ(wingman.leader, &prize);
    EXPECT_EQ(wingman.order, ORDER_ESCORT);
    // The target is dropped for every onlooker.
    EXPECT_EQ(wingman.target, nullptr);
}

}  // namespace
