// The world's event queues: order of insertion and firing, the repeating kinds, Set Sound updates,
// and what each kind does when it fires.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "region_fixture.h"
#include "support/object_kit.h"
#include "world/event_kinds.h"
#include "world/event_queue.h"
#include "world/event_sounds.h"
#include "world/released_objects.h"
#include "world/wings.h"

namespace {

// The keys of the queue's events, head first.
std::vector<int> event_test_keys(const event* queue)
{
    std::vector<int> keys;
    for (const event* node = queue; node != nullptr; node = node->next)
        keys.push_back(node->key);
    return keys;
}

// Counts by walking the links, so it also shows a requeued event that was linked in twice under
// the same key.
int event_test_length(const event* queue)
{
    int length = 0;
    for (const event* node = queue; node != nullptr; node = node->next)
        ++length;
    return length;
}

// How often the text occurs in the log.
int event_test_count(const std::string& log, const std::string& text)
{
    int count = 0;
    // The search resumes one character after each find, so a text that overlaps itself would be
    // counted at every start.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

// The queues, both clocks and the player's craft are globals shared by all tests in the program.
// They are cleared before and after each test, so neither a failed test nor another fixture leaves
// events behind.
class EventQueueTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        events_free(&minute_events);
        events_free(&ms_events);
        game_ms = 0;
        game_minute = 0;
        player_craft = nullptr;
    }

    static event* one_off(int32_t due, int16_t key, event** queue = &minute_events)
    {
        // Value and flags stay 0, as a one-off is told apart here by its key alone, which the log
        // prints when it fires.
        return event_add(EVENT_ONE_OFF, nullptr, due, queue, 0, key, 0);
    }

    // Fires the millisecond queue at game_ms = now.
    static void fire_ms_at(int32_t now)
    {
        // The clock and the time handed to the walk are kept equal, because the next due time of a
        // repeating sound is expected to be counted from this moment.
        game_ms = now;
        events_fire_due(&ms_events, now);
    }
};

TEST_F(EventQueueTest, EqualDueTimesFireLastAddedFirstAndNegativeTimesComeFirst)
{
    // {due, key} in the order added.
    const std::vector<std::pair<int32_t, int16_t>> added{{5, 1}, {3, 2}, {5, 3}, {-2, 4}, {3, 5}, {-2, 6}};
    for (const auto& [due, key] : added)
        one_off(due, key);
    // Sorted by time this is -2, -2, 3, 3, 5, 5. Among equals the newer stands first, so key 6
    // precedes 4, 5 precedes 2 and 3 precedes 1.
    EXPECT_EQ(event_test_keys(minute_events), (std::vector<int>{6, 4, 5, 2, 3, 1}));

    const test_support::CapturedDebugLog log(1);
    // The limit is inclusive: both events due at 3 fire, while the two due at 5 stay.
    events_fire_due(&minute_events, 3);
    const std::string text = log.text();
    // An event saved overdue as a negative time fires like any other due one.
    std::vector<size_t> at;
    for (const int key : {6, 4, 5, 2})
        at.push_back(text.find("Signalling user event " + std::to_string(key) + "\n"));
    for (size_t i = 0; i < at.size(); ++i) {
        // A text not found gives npos, the largest size_t, which would pass the comparison below
        // as a late position, so it is ruled out first.
        ASSERT_NE(at[i], std::string::npos) << i;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << i;
        }
    }
    EXPECT_EQ(event_test_keys(minute_events), (std::vector<int>{3, 1}));
    EXPECT_EQ(event_test_count(text, "Events fired this frame 4\n"), 1);
}

TEST_F(EventQueueTest, FiredCountIsLoggedOnlyWhenSomethingFiredAndSomethingWaits)
{
    struct Case {
        std::vector<int32_t> dues;
        int32_t now;
        int left;
        bool line;
    };
    const Case cases[] = {
        {{10, 20}, 9, 2, false},   // head not due
        {{10, 20}, 20, 0, false},  // the last due event empties the queue
        {{10, 20}, 10, 1, true},
        {{}, 100, 0, false},
    };
    // With events at 10 and 20, a walk at 9 fires none and a walk at 20 fires both but leaves
    // nothing waiting, so neither logs. A walk at 10 fires one and leaves one, the only case with
    // the line.
    for (const Case& c : cases) {
        for (const int32_t due : c.dues)
            one_off(due, 1);
        const test_support::CapturedDebugLog log(1);
        events_fire_due(&minute_events, c.now);
        EXPECT_EQ(event_test_length(minute_events), c.left) << c.now;
        EXPECT_EQ(log.text().find("Events fired this frame") != std::string::npos, c.line) << c.now;
        // The cases share one queue, so leftovers would change the length expected of the next.
        events_free(&minute_events);
    }
}

TEST_F(EventQueueTest, SetSoundPlaysItsRepeatsEveryPeriodAndStopsWhenStopped)
{
    constexpr int32_t period = 250;
    struct Case {
        int16_t repeats;
        bool stop;
        int fires_queued;  // firings after which the event is still queued
    };
    // Repeats 0 runs for ever: it is still queued after the walks counted here.
    const Case cases[] = {{1, false, 0}, {3, false, 2}, {0, false, 6}, {0, true, 0}, {2, true, 0}};
    // Repeats counts all firings, the first included. With 3 the sound fires at 250 and 500 and is
    // queued again, then fires at 750 and is gone, which makes 2 firings that leave it queued. A
    // stop overrides any count, even the endless 0.
    for (const Case& c : cases) {
        events_free(&ms_events);
        EXPECT_FALSE(event_set_sound("PING.WAV", period, &ms_events, c.repeats, period, 90, 4));
        if (c.stop)
            events_stop_sounds(ms_events);
        int queued_after = 0;
        // Six rounds bound the loop, since a sound with repeats 0 would never leave the queue by
        // itself.
        for (int round = 1; round <= 6; ++round) {
            fire_ms_at(round * period);
            if (ms_events == nullptr)
                break;
            ++queued_after;
            ASSERT_EQ(event_test_length(ms_events), 1) << c.repeats;
            // The next time lies one period after this firing: round 2 fires at 500 and the event
            // is then due at 750. Name, volume and key have to survive each requeue as well.
            EXPECT_EQ(ms_events->due, (round + 1) * period) << c.repeats << " round " << round;
            EXPECT_STREQ(ms_events->payload.sound_name, "PING.WAV");
            EXPECT_EQ(ms_events->volume, 90);
            EXPECT_EQ(ms_events->key, 4);
        }
        EXPECT_EQ(queued_after, c.fires_queued) << "repeats " << c.repeats << (c.stop ? " stopped" : "");
    }
}

TEST_F(EventQueueTest, SetSoundUpdatesTheEventOfItsKeyAndKeyZeroAlwaysQueuesAnother)
{
    // The result tells whether an event already queued was updated; false means that a new one was
    // added.
    EXPECT_FALSE(event_set_sound("A.WAV", 100, &ms_events, 0, 50, 30, 0));
    EXPECT_FALSE(event_set_sound("A.WAV", 100, &ms_events, 0, 50, 30, 0));
    EXPECT_EQ(event_test_length(ms_events), 2) << "key 0 looks nothing up";

    // A volume different from the key: the key alone finds the event.
    EXPECT_FALSE(event_set_sound("B.WAV", 400, &ms_events, 0, 50, 30, 9));
    EXPECT_TRUE(event_set_sound("C.WAV", 900, &ms_events, 5, 70, 60, 9));
    ASSERT_EQ(event_test_length(ms_events), 3);
    // The two sounds with key 0 are due at 100 and stand ahead of this one at 400, which makes it
    // third.
    const event* const updated = ms_events->next->next;
    EXPECT_EQ(updated->key, 9);
    EXPECT_EQ(updated->due, 400) << "an update keeps the due time";
    EXPECT_STREQ(updated->payload.sound_name, "C.WAV");
    // For a Set Sound event the value field holds the period, so the update has replaced 50 with
    // 70.
    EXPECT_EQ(updated->value, 70);
    EXPECT_EQ(updated->repeats, 5);
    EXPECT_EQ(updated->volume, 60);
    // Only Set Sound events are looked up by the key.
    events_free(&ms_events);
    one_off(100, 9, &ms_events);
    // A one-off with the same key 9 is queued, yet the sound counts as new, so the lookup has to
    // compare the kind as well as the key.
    EXPECT_FALSE(event_set_sound("D.WAV", 100, &ms_events, 0, 50, 30, 9));
}

TEST_F(EventQueueTest, ASoundRequeuedByFiringDoesNotPileUpWithTheScriptsUpdates)
{
    event_set_sound("HUM.WAV", 100, &ms_events, 0, 100, 40, 3);
    for (int round = 1; round <= 3; ++round) {
        fire_ms_at(round * 100);
        // Firing has just requeued the sound under its key, so the script's call finds it and
        // updates it. The due time of 0 passed here is ignored; otherwise the sound would be due
        // at once instead of at the next round. If the requeue lost the key, each round would add
        // one more event.
        EXPECT_TRUE(event_set_sound("HUM2.WAV", 0, &ms_events, 0, 100, 40, 3)) << round;
        ASSERT_EQ(event_test_length(ms_events), 1) << round;
    }
    EXPECT_STREQ(ms_events->payload.sound_name, "HUM2.WAV");
}

TEST_F(EventQueueTest, RepeatingEventsOfPeriodZeroComeBackOneUnitLater)
{
    struct Case {
        int32_t period;
        int32_t next_due;
    };
    // A period below 1 counts as 1: from time 10, the periods 0, -5 and 1 all give 11, while 60
    // gives 70. The rule is the same for cyclic events on the minute clock and sounds on the
    // millisecond clock.
    for (const Case c : {Case{0, 11}, Case{-5, 11}, Case{1, 11}, Case{60, 70}}) {
        events_free(&minute_events);
        events_free(&ms_events);
        game_minute = 10;
        event_add(EVENT_CYCLIC, nullptr, 10, &minute_events, c.period, 2, 0);
        events_fire_due(&minute_events, 10);
        ASSERT_NE(minute_events, nullptr) << c.period;
        EXPECT_EQ(minute_events->due, c.next_due) << "cyclic " << c.period;
        EXPECT_EQ(minute_events->next, nullptr);

        event_set_sound("Z.WAV", 10, &ms_events, 0, c.period, 1, 0);
        fire_ms_at(10);
        ASSERT_NE(ms_events, nullptr) << c.period;
        EXPECT_EQ(ms_events->due, c.next_due) << "sound " << c.period;
        EXPECT_EQ(ms_events->next, nullptr);
    }
}

TEST_F(EventQueueTest, RepeatingEventsAtTheEndOfTheClockStayDueLater)
{
    // Only 10 minutes remain before the largest value, so adding the period of 100 would overflow.
    // The due time is held at that value instead, which keeps the event later than the clock.
    game_minute = INT32_MAX - 10;
    event_add(EVENT_CYCLIC, nullptr, game_minute, &minute_events, 100, 2, 0);
    events_fire_due(&minute_events, game_minute);
    ASSERT_NE(minute_events, nullptr);
    EXPECT_EQ(minute_events->due, INT32_MAX) << "wrapped into the past";
}

TEST_F(EventQueueTest, UserEventTestSeesEveryKindInTheQueue)
{
    one_off(40, 7);
    event_add(EVENT_CYCLIC, nullptr, 50, &minute_events, 10, 8, 0);
    // The volume 5 and the key 11 differ on purpose: the cases below look for both and only the
    // key may be found.
    event_set_sound("S.WAV", 60, &ms_events, 0, 10, 5, 11);
    struct Case {
        const event* queue;
        int16_t key;
        bool found;
    };
    for (const Case c : {Case{minute_events, 7, true}, Case{minute_events, 8, true}, Case{minute_events, 9, false},
                         Case{ms_events, 11, true}, Case{ms_events, 5, false}, Case{nullptr, 7, false}})
        EXPECT_EQ(events_has_user_event(c.queue, c.key), c.found) << c.key;
}

TEST_F(EventQueueTest, ResupplyAndTriggerEventsAreDroppedWithTheirObjectFromTheMinuteQueueOnly)
{
    dynamic leaving;
    dynamic staying;
    event_add(EVENT_RESUPPLY, &leaving, 5, &minute_events, 0, 1, RESUPPLY_MISSILES);
    event_add(EVENT_RST_DETECT, &leaving, 6, &minute_events, 3, 2, 0);
    event_add(EVENT_RESUPPLY, &staying, 7, &minute_events, 0, 3, RESUPPLY_REPAIR);
    one_off(8, 4);
    event_add(EVENT_RESUPPLY, &leaving, 5, &ms_events, 0, 5, RESUPPLY_REPAIR);

    // An event holds a bare pointer to its object, so the minute queue has to let go of an object
    // before it goes away. Both kinds that carry an object are matched, and events of other
    // objects or of none stay.
    events_remove_object(&leaving);
    EXPECT_EQ(event_test_keys(minute_events), (std::vector<int>{3, 4}));
    EXPECT_EQ(event_test_keys(ms_events), (std::vector<int>{5}));
    EXPECT_EQ(minute_events->value, RESUPPLY_REPAIR) << "a Resupply event's value is its flags";
}

TEST_F(EventQueueTest, ResupplyIsReportedForAnObjectAndSilentWithout)
{
    dynamic craft;
    event_add(EVENT_RESUPPLY, &craft, 1, &minute_events, 0, 0, RESUPPLY_MISSILES | RESUPPLY_FIGHTERS | RESUPPLY_REPAIR);
    event_add(EVENT_RESUPPLY, nullptr, 1, &minute_events, 0, 0, RESUPPLY_REPAIR);
    const test_support::CapturedDebugLog log(1);
    events_fire_due(&minute_events, 1);
    // Both events are due and both leave the queue, but the one without an object writes no line.
    // Three flags on one event still make a single report.
    EXPECT_EQ(event_test_count(log.text(), "resupply of"), 1);
    EXPECT_EQ(minute_events, nullptr);
}

TEST_F(EventQueueTest, TriggerEventRearmsOnlyFiredTriggerBytes)
{
    uint8_t script[] = {32, 30, 31, 29, 7};
    dynamic scripted;
    scripted.script = script;
    // The size is what bounds the offsets: 4 is the last byte inside, and 5 and 1000 must not be
    // written to.
    scripted.script_size = 5;
    // Offsets come from saved events: those past the script are refused.
    for (const int32_t offset : {0, 1, 2, 3, 4, 5, 1000})
        event_add(EVENT_RST_DETECT, &scripted, 2, &minute_events, offset, 0, 0);
    event_add(EVENT_RST_DETECT, nullptr, 2, &minute_events, 0, 0, 0);
    events_fire_due(&minute_events, 2);
    // Offset 0 turns 32 into 31 and offset 1 turns 30 into 29. The bytes 31, 29 and 7 are not in
    // the fired state and stay as they are, so rearming twice does no harm.
    EXPECT_EQ(std::vector<uint8_t>(script, script + 5), (std::vector<uint8_t>{31, 29, 31, 29, 7}));
}

TEST_F(EventQueueTest, KindNamesAndTheAddingLine)
{
    const std::vector<std::pair<int32_t, std::string>> names{
        {0, "Region Update"}, {1, "Reach"},        {2, "AG"},        {3, "one-off"},  {4, "Resupply"},
        {5, "Cyclic"},        {6, "RST detect"},   {7, "Set Sound"}, {8, "Unknown"},  {-1, "Unknown"}};
    for (const auto& [kind, name] : names)
        EXPECT_EQ(event_kind_name(kind), name) << kind;

    game_minute = 60;
    const test_support::CapturedDebugLog log(1);
    event_add(EVENT_CYCLIC, nullptr, 1500, &minute_events, 5, 1, 0);
    // Minute 0 is midnight of 01/01/3000. 60 minutes give 01:00 that day, and 1500 is 1440 + 60,
    // one day and one hour, hence 01:00 on the second. The brackets are empty as there is no
    // object to name.
    EXPECT_EQ(log.text(), "Adding Cyclic event for 01/02/3000 01:00 at 01/01/3000 01:00,()\n");
}

TEST_F(EventQueueTest, UnknownKindsAndPlainKindsFireNothingAndAreFreed)
{
    for (const int32_t kind : {EVENT_REGION_UPDATE, EVENT_REACH, 42})
        event_add(kind, nullptr, 3, &minute_events, 0, 0, 0);
    // An event without any action must still be unlinked when due, or it would stay at the head
    // and be met by every later walk.
    events_fire_due(&minute_events, 3);
    EXPECT_EQ(minute_events, nullptr);
}

using EventWingTest = region_test::RegionFixture;

TEST_F(EventWingTest, AnAGEventFiresTheGeneratorOnceAndQueuesItsNextTry)
{
    // This test runs on the region fixture, not on EventQueueTest, so it clears the queue and sets
    // the minute clock itself.
    events_free(&minute_events);
    game_minute = 20;
    struct Case {
        int32_t interval;
        int32_t next_due;
    };
    // Interval 0 would come due again in the same walk and never end it.
    for (const Case c : {Case{0, 21}, Case{15, 35}}) {
        // The generator lives for one round of the loop and the queue keeps a pointer to it, so
        // the queue has to be emptied before the round ends.
        wing_generator generator;
        generator.region = sol_->index;
        generator.interval = c.interval;
        event_add_generator(&generator, 20, &minute_events);
        events_fire_due(&minute_events, 20);
        ASSERT_NE(minute_events, nullptr) << c.interval;
        EXPECT_EQ(minute_events->kind, EVENT_AG);
        EXPECT_EQ(minute_events->payload.generator, &generator);
        // From minute 20, interval 15 gives 35, and interval 0 is raised to 1 and gives 21.
        EXPECT_EQ(minute_events->due, c.next_due) << c.interval;
        EXPECT_EQ(minute_events->next, nullptr);
        events_free(&minute_events);
    }
    game_minute = 0;
}

}  // namespace
