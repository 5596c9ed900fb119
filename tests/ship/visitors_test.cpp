/*
 * Checks the three lists of visitors aboard: guests, prisoners and intruders. Adding a visitor
 * fills a free crew place of its group, puts the person in a room and links a node of key and slot
 * id at the front of that type's list; removal undoes this. The lists are global while the crew
 * places belong to the record, so the tests look at both. Saving writes the lists as bytes, and
 * loading must rebuild them in the same order or refuse the bytes and leave the lists alone.
 */
#include "ship/visitors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/table_codec.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "support/crew_record_kit.h"

namespace {

constexpr int visitors_test_room = 12;

class VisitorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Gives each group 40 free places: guests have slot ids 117 to 156, prisoners 157 to 196,
        // intruders 197 to 236. Positions are ten higher. PERSON_EMPTY is what lets visitor_add
        // take a place.
        for (int i = 0; i < 40; ++i) {
            kit_.place<GUEST_CLASS>(127 + i, static_cast<int16_t>(117 + i), ASSIGN_OFF_DUTY, -1).flags = PERSON_EMPTY;
            kit_.place<PRISONER_CLASS>(167 + i, static_cast<int16_t>(157 + i), ASSIGN_OFF_DUTY, -1).flags =
                PERSON_EMPTY;
            kit_.place<INTRUDER_CLASS>(207 + i, static_cast<int16_t>(197 + i), ASSIGN_OFF_DUTY, -1).flags =
                PERSON_EMPTY;
        }
    }

    // The lists outlive the fixture, so nodes left here would show up in the next test.
    void TearDown() override { visitor_lists_free(); }

    // The list's (key, slot id) pairs, front first.
    static std::vector<std::pair<int, int>> list(int type)
    {
        std::vector<std::pair<int, int>> pairs;
        // Walks with plain pointers; the nodes stay owned by the list.
        for (const visitor_node* node = visitor_lists[type].get(); node != nullptr; node = node->next.get())
            pairs.emplace_back(node->key, node->slot);
        return pairs;
    }

    test_support::CrewRecordKit kit_;
    GAMER_CLASS& record_ = *kit_.record;
};

using visitor_pairs = std::vector<std::pair<int, int>>;

TEST_F(VisitorsTest, VisitorsTakePlacesOfTheirGroupNewestFirst)
{
    EXPECT_EQ(visitor_add(visitor_guests, 5, visitors_test_room, "Ambassador"), 1);
    EXPECT_EQ(visitor_add(visitor_prisoners, 7, visitors_test_room, nullptr), 1);
    EXPECT_EQ(visitor_add(visitor_prisoners, 8, visitors_test_room, nullptr), 1);
    EXPECT_EQ(visitor_add(visitor_intruders, 9, visitors_test_room, nullptr), 1);
    EXPECT_EQ(list(visitor_guests), (visitor_pairs{{5, 117}}));
    // The nodes run newest first, but places are given out lowest slot id first.
    EXPECT_EQ(list(visitor_prisoners), (visitor_pairs{{8, 158}, {7, 157}}));
    EXPECT_EQ(list(visitor_intruders), (visitor_pairs{{9, 197}}));
    EXPECT_STREQ(record_.crewName(117), "Ambassador");
    EXPECT_EQ(kit_.room(visitors_test_room).occupantCount(), 4);

    // The valid types are 0 to 2, and these are the values just outside.
    for (const int type : {-1, 3})
        EXPECT_EQ(visitor_add(type, 1, visitors_test_room, nullptr), 0) << type;
}

TEST_F(VisitorsTest, AGuestNameAlreadyAboardIsRefusedAndChangesNothing)
{
    ASSERT_EQ(visitor_add(visitor_guests, 5, visitors_test_room, "Ambassador"), 1);
    // Names are compared without regard to case.
    EXPECT_EQ(visitor_add(visitor_guests, 6, visitors_test_room, "AMBASSADOR"), 0);
    // The name check has to come before the replacement by key, or the first guest would be
    // removed and the call would succeed.
    EXPECT_EQ(visitor_add(visitor_guests, 5, visitors_test_room, "ambassador"), 0) << "not even under his own key";
    EXPECT_EQ(list(visitor_guests), (visitor_pairs{{5, 117}}));
    EXPECT_EQ(record_.countGuests(), 1);
    EXPECT_EQ(visitor_add(visitor_guests, 6, visitors_test_room, ""), 1) << "an empty name is not compared";
}

TEST_F(VisitorsTest, AKeyGivenAgainReplacesItsVisitor)
{
    ASSERT_EQ(visitor_add(visitor_prisoners, 7, visitors_test_room, nullptr), 1);
    ASSERT_EQ(visitor_add(visitor_prisoners, 3, visitors_test_room, nullptr), 1);
    ASSERT_EQ(visitor_add(visitor_prisoners, 7, 15, nullptr), 1);
    // The old visitor is removed before a place is sought, so 157 is free again and is the lowest.
    // The new node goes to the front, ahead of key 3.
    EXPECT_EQ(list(visitor_prisoners), (visitor_pairs{{7, 157}, {3, 158}})) << "the vacated place is taken again";
    EXPECT_EQ(kit_.room(visitors_test_room).occupantCount(), 1);
    EXPECT_EQ(kit_.room(15).occupantCount(), 1);
}

TEST_F(VisitorsTest, RemovalByKeyOrSlotFreesThePlace)
{
    ASSERT_EQ(visitor_add(visitor_guests, 5, visitors_test_room, "Ambassador"), 1);
    ASSERT_EQ(visitor_add(visitor_intruders, 9, visitors_test_room, nullptr), 1);
    ASSERT_EQ(visitor_add(visitor_intruders, 10, visitors_test_room, nullptr), 1);
    // Either the key or the slot id is given, and -1 stands for the one that is not.
    EXPECT_EQ(visitor_remove(visitor_intruders, 42, -1), 0);
    EXPECT_EQ(visitor_remove(visitor_prisoners, 9, -1), 0) << "another type's key";
    EXPECT_EQ(visitor_remove(visitor_intruders, -1, 197), 1);
    EXPECT_EQ(list(visitor_intruders), (visitor_pairs{{10, 198}}));
    EXPECT_EQ(visitor_remove(visitor_guests, 5, -1), 1);
    EXPECT_TRUE(list(visitor_guests).empty());
    EXPECT_STREQ(record_.crewName(117), "- - -");
    // Guest 5 and intruder 9 have left the room; intruder 10 remains.
    EXPECT_EQ(kit_.room(visitors_test_room).occupantCount(), 1);
}

TEST_F(VisitorsTest, FortyLivingPrisonersRefuseAFortyFirst)
{
    for (int key = 0; key < 40; ++key)
        ASSERT_EQ(visitor_add(visitor_prisoners, key, visitors_test_room, nullptr), 1) << key;
    EXPECT_EQ(visitor_add(visitor_prisoners, 40, visitors_test_room, nullptr), 0);
    EXPECT_EQ(list(visitor_prisoners).size(), 40u);
    // Slot 170 went to key 13, as 157 + 13 = 170. It is now the one place that can be taken, so
    // key 40 must get it.
    record_.crewMember(170)->flags = PERSON_DEAD;
    EXPECT_EQ(visitor_add(visitor_prisoners, 40, visitors_test_room, nullptr), 1) << "a dead prisoner's place";
    EXPECT_EQ(list(visitor_prisoners).front(), std::make_pair(40, 170));
}

TEST_F(VisitorsTest, SaveAndLoadKeepTheOrderOfEachList)
{
    for (const auto& [type, key] : {std::pair{0, 5}, {0, 6}, {1, 7}, {1, 8}, {1, 9}, {2, 4}})
        ASSERT_EQ(visitor_add(type, key, visitors_test_room, nullptr), 1);
    std::vector<uint8_t> image;
    visitor_save(image);
    // Each list is a count followed by pairs of key and slot id, all 16-bit with the low byte
    // first. The pairs go front to back: guest 6 in slot 118 comes before guest 5 in slot 117.
    const std::vector<uint8_t> expected{
        2, 0, 6, 0, 118, 0, 5, 0, 117, 0,               // guests
        3, 0, 9, 0, 159, 0, 8, 0, 158, 0, 7, 0, 157, 0,  // prisoners
        1, 0, 4, 0, 197, 0,                             // intruders
    };
    EXPECT_EQ(image, expected);

    const visitor_pairs guests = list(visitor_guests);
    const visitor_pairs prisoners = list(visitor_prisoners);
    const visitor_pairs intruders = list(visitor_intruders);
    visitor_free_all();
    table_cursor in(image);
    ASSERT_TRUE(visitor_load(in));
    // Loading must append, since putting each pair at the front as visitor_add does would turn the
    // list round.
    EXPECT_EQ(list(visitor_guests), guests);
    EXPECT_EQ(list(visitor_prisoners), prisoners);
    EXPECT_EQ(list(visitor_intruders), intruders);
    EXPECT_EQ(in.remaining(), 0u);
}

TEST_F(VisitorsTest, ACountOfZeroKeepsTheList)
{
    ASSERT_EQ(visitor_add(visitor_intruders, 4, visitors_test_room, nullptr), 1);
    // No guests, one prisoner with key 2 in slot 160, no intruders. The intruder added above must
    // survive its zero count.
    const std::vector<uint8_t> image{0, 0, 1, 0, 2, 0, 160, 0, 0, 0};
    table_cursor in(image);
    ASSERT_TRUE(visitor_load(in));
    EXPECT_TRUE(list(visitor_guests).empty());
    EXPECT_EQ(list(visitor_prisoners), (visitor_pairs{{2, 160}}));
    EXPECT_EQ(list(visitor_intruders), (visitor_pairs{{4, 197}}));
}

TEST_F(VisitorsTest, ABadSectionIsRefusedAndChangesNoList)
{
    struct bad_case {
        const char* name;
        std::vector<uint8_t> image;
    };
    // The bytes 0xFF 0xFF read as -1 in a signed 16-bit count, and 41 is one over the 40 places.
    // Slot ids 157 and 197 are each the first of the next group, so they test the exact upper
    // edges.
    const bad_case cases[] = {
        {"cut inside a pair", {1, 0, 5, 0}},
        {"cut before the last count", {0, 0, 0, 0}},
        {"negative count", {0xFF, 0xFF, 0, 0, 0, 0}},
        {"count over the group's places", {41, 0, 0, 0, 0, 0}},
        {"guest slot id of a prisoner", {1, 0, 5, 0, 157, 0, 0, 0, 0, 0}},
        {"prisoner slot id past the group", {0, 0, 1, 0, 5, 0, 197, 0, 0, 0}},
        {"intruder slot id past the crew", {0, 0, 0, 0, 1, 0, 5, 0, 0xFF, 0xFF}},
    };
    // Gives the loads something to spoil: a loader that cleared or filled lists before checking
    // the whole section would lose this entry.
    ASSERT_EQ(visitor_add(visitor_prisoners, 7, visitors_test_room, nullptr), 1);
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        table_cursor in(c.image);
        EXPECT_FALSE(visitor_load(in));
        EXPECT_EQ(list(visitor_prisoners), (visitor_pairs{{7, 157}}));
        EXPECT_TRUE(list(visitor_guests).empty());
    }
}

}  // namespace
