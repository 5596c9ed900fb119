// The EVENTS section of the save file: both queues written and read back byte for byte, what is
// left out, and damaged sections refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/table_codec.h"
#include "objects/dynamic.h"
#include "region_fixture.h"
#include "support/temp_dir.h"
#include "world/event_codec.h"
#include "world/event_queue.h"
#include "world/event_sounds.h"
#include "world/wings.h"

namespace region_test {
namespace {

// The saved form names an object by its region index and this identity, so the tests that look the
// object up need the same number here and in the images they build by hand.
constexpr int16_t codec_test_script_id = 12;

// Works on the real global queues and clock, with Vega holding three generators and one scripted
// fighter. These are the two things a saved event can refer to: a generator by region and
// position, an object by region and script identity.
class EventCodecTest : public RegionFixture {
protected:
    void SetUp() override
    {
        RegionFixture::SetUp();
        // The queues are globals, so events left by an earlier test would otherwise be counted in
        // the saved images.
        events_free(&minute_events);
        events_free(&ms_events);
        game_ms = 0;
        vega_->generators = static_cast<wing_generator*>(std::calloc(3, sizeof(wing_generator)));
        // Positions 0 to 2 are therefore valid in Vega, and 3 is the first one out of bounds.
        vega_->generator_count = 3;
        for (int i = 0; i < 3; ++i)
            vega_->generators[i].region = vega_->index;
        region_load(vega_, false, false);
        scripted_ = spawn(vega_, type_fighter);
        // The second argument is the identity the loader searches for. Without it the Resupply and
        // trigger events could not find their object again.
        scripted_->set_script_ids(0, codec_test_script_id);
    }

    void TearDown() override
    {
        game_ms = 0;
        RegionFixture::TearDown();
    }

    // Both queues as the save file holds them: the minute queue, then the millisecond queue.
    static std::vector<uint8_t> save_both()
    {
        std::vector<uint8_t> out;
        events_save(out, &minute_events);
        events_save(out, &ms_events);
        return out;
    }

    static void load_both(const std::vector<uint8_t>& image)
    {
        // One cursor runs through both queues, so the reading order has to be the writing order of
        // save_both. Nothing may remain at the end, which shows that each queue consumed exactly
        // its own bytes.
        table_cursor in(image);
        events_load(in, &minute_events);
        events_load(in, &ms_events);
        EXPECT_EQ(in.remaining(), 0u);
    }

    // One event of every kind in the minute queue, two in the millisecond queue, saved at
    // game_ms 1000.
    void fill_every_kind()
    {
        // The due times rise from 30 to 38 in the order of adding, so the queue keeps this order
        // and a test can reach an event by counting links from the head.
        event_add_generator(&vega_->generators[1], 30, &minute_events);
        event_add(EVENT_ONE_OFF, nullptr, 31, &minute_events, 0, 7, 0);
        event_add(EVENT_RESUPPLY, scripted_, 32, &minute_events, 0, 0, RESUPPLY_MISSILES | RESUPPLY_REPAIR);
        event_add(EVENT_CYCLIC, nullptr, 33, &minute_events, 60, 8, 0);
        event_add(EVENT_RST_DETECT, scripted_, 34, &minute_events, 3, 0, 0);
        event_add(EVENT_REGION_UPDATE, nullptr, 35, &minute_events, 0, 0, 0);
        event_add(EVENT_REACH, nullptr, 36, &minute_events, 0, 0, 0);
        // 42 lies outside the named kinds 0 to 7, so the round trip also covers a kind the game
        // does not know.
        event_add(42, nullptr, 37, &minute_events, 0, 0, 0);
        event_set_sound("SIREN.WAV", 38, &minute_events, 0, 20, 75, 0);
        game_ms = 1000;
        event_set_sound("BEEP.WAV", 2500, &ms_events, 0, 400, 90, 6);
        // Added last but due at 1200, before the sound at 2500, so it becomes the head and the
        // sound is the second event.
        event_add(EVENT_ONE_OFF, nullptr, 1200, &ms_events, 0, 9, 0);
    }

    dynamic* scripted_ = nullptr;
};

TEST_F(EventCodecTest, EveryKindRoundTripsByteForByte)
{
    fill_every_kind();
    const std::vector<uint8_t> saved = save_both();
    events_free(&minute_events);
    events_free(&ms_events);
    // With the clock at 0 the time left and the due time are the same number. The sound due at
    // 2500 was saved at 1000 as 1500, loads as 1500 and is written as 1500 again, which lets the
    // two images be compared directly.
    game_ms = 0;
    load_both(saved);
    EXPECT_EQ(save_both(), saved);

    const event* node = minute_events;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->payload.generator, &vega_->generators[1]);
    // Two links past the generator event (30) and the one-off (31) stands the Resupply event (32).
    node = node->next->next;
    EXPECT_EQ(node->payload.object, scripted_) << "found by its script identity";
    EXPECT_EQ(node->value, RESUPPLY_MISSILES | RESUPPLY_REPAIR);
    const event* sound = ms_events->next;
    ASSERT_NE(sound, nullptr);
    EXPECT_STREQ(sound->payload.sound_name, "BEEP.WAV");
    // The saved form keeps the volume; the key does not survive, and the sound repeats for ever.
    EXPECT_EQ(sound->volume, 90);
    EXPECT_EQ(sound->key, 0);
    EXPECT_EQ(sound->repeats, 0);
    EXPECT_EQ(sound->due, 1500);
}

TEST_F(EventCodecTest, MillisecondEventsAreSavedAsTheTimeLeftAndOverdueAsZero)
{
    struct Case {
        int32_t due;
        int32_t now;
        int32_t written;
    };
    // 2500 at 1000 leaves 1500, and 800 at 800 leaves 0. 500 at 800 would give -300 and -3 at 0
    // would give -3, but both are written as 0.
    for (const Case c : {Case{2500, 1000, 1500}, Case{800, 800, 0}, Case{500, 800, 0}, Case{-3, 0, 0}}) {
        events_free(&ms_events);
        event_add(EVENT_ONE_OFF, nullptr, c.due, &ms_events, 0, 1, 0);
        game_ms = c.now;
        std::vector<uint8_t> out;
        events_save(out, &ms_events);
        // Four bytes each for count, kind and time, then two for the key, make 14. The time
        // therefore starts at offset 8.
        ASSERT_EQ(out.size(), 14u);
        EXPECT_EQ(load_i32(out.data()), 1);
        EXPECT_EQ(load_i32(out.data() + 8), c.written) << c.due << " at " << c.now;

        game_ms = 0;
        table_cursor in(out);
        // The saved event is still queued at this point. In the last case it is due at -3 and
        // would stand ahead of the loaded 0 if loading merged into the queue by due time instead
        // of replacing it.
        events_load(in, &ms_events);
        ASSERT_NE(ms_events, nullptr);
        EXPECT_EQ(ms_events->due, c.written);
        EXPECT_EQ(ms_events->key, 1);
    }
    // Loaded with the clock at 0, the 1500 ms event comes due on the frame that reaches 1500.
    events_free(&ms_events);
    event_add(EVENT_ONE_OFF, nullptr, 1500, &ms_events, 0, 1, 0);
    events_fire_due(&ms_events, 1499);
    EXPECT_NE(ms_events, nullptr);
    events_fire_due(&ms_events, 1500);
    EXPECT_EQ(ms_events, nullptr);
}

TEST_F(EventCodecTest, EventsThatCanNeverActAgainAreLeftOutAndUncounted)
{
    event_add(EVENT_RESUPPLY, nullptr, 5, &minute_events, 0, 0, RESUPPLY_REPAIR);
    event_add(EVENT_RST_DETECT, nullptr, 5, &minute_events, 0, 0, 0);
    event_set_sound("GONE.WAV", 5, &minute_events, 0, 10, 1, 0);
    // A stopped sound has nothing left to play, so it is skipped like the two events without an
    // object.
    events_stop_sounds(minute_events);
    event_add(EVENT_ONE_OFF, nullptr, 6, &minute_events, 0, 4, 0);
    std::vector<uint8_t> out;
    events_save(out, &minute_events);
    // Count 1, kind 3 (one-off), due 6 and key 4, low byte first. The count covers what is
    // written, not the four events queued, since a loader trusting a 4 would run off the end.
    const std::vector<uint8_t> only_one_off{1, 0, 0, 0, 3, 0, 0, 0, 6, 0, 0, 0, 4, 0};
    EXPECT_EQ(out, only_one_off);
}

TEST_F(EventCodecTest, ObjectEventsWhoseObjectIsNotFoundLoadWithoutOne)
{
    // {region index, script identity}: elsewhere, no such identity, outside the table.
    const int16_t refs[][2] = {{sol_->index, codec_test_script_id}, {vega_->index, 99}, {250, codec_test_script_id},
                               {-1, codec_test_script_id}};
    for (const auto& ref : refs) {
        std::vector<uint8_t> image;
        write_i32(image, 1);
        write_i32(image, EVENT_RESUPPLY);
        write_i32(image, 40);
        write_i16(image, ref[0]);
        // Region and identity take two bytes each and stand where a one-off has its key; the
        // resupply flags follow.
        write_i16(image, ref[1]);
        write_i32(image, RESUPPLY_REPAIR);
        table_cursor in(image);
        // A missing object is no damage: the event still loads, only with a null object, unlike a
        // generator that cannot be found.
        events_load(in, &minute_events);
        ASSERT_NE(minute_events, nullptr);
        EXPECT_EQ(minute_events->payload.object, nullptr) << ref[0] << "/" << ref[1];
        std::vector<uint8_t> again;
        events_save(again, &minute_events);
        EXPECT_EQ(again, (std::vector<uint8_t>{0, 0, 0, 0})) << "not written again";
        // Firing must cope with the null object, and it empties the queue for the next reference.
        events_fire_due(&minute_events, 40);
        EXPECT_EQ(minute_events, nullptr);
    }
}

using EventCodecDeathTest = EventCodecTest;

TEST_F(EventCodecDeathTest, CutShortOrDamagedSectionsEndTheGameWithCodeOne)
{
    const test_support::TempDir dir;
    // Whatever the ending process writes to its working directory lands in the temporary one.
    const test_support::ScopedWorkingDir in_dir{dir.path()};
    fill_every_kind();
    std::vector<uint8_t> whole;
    events_save(whole, &minute_events);

    // A sound event alone, to damage its name: count, kind, due, name length, name, period, volume.
    std::vector<uint8_t> sound;
    write_i32(sound, 1);
    write_i32(sound, EVENT_SET_SOUND);
    write_i32(sound, 0);
    write_i32(sound, 4);
    sound.insert(sound.end(), {'A', '.', 'W', 0});
    write_i32(sound, 10);
    write_i16(sound, 1);
    const auto with_length = [&sound](int32_t length) {
        std::vector<uint8_t> damaged = sound;
        // Count, kind and due time take 12 bytes, so the name length is at offset 12. The change
        // is made to a copy, leaving the sound image intact for the next case.
        store_i32(damaged.data() + 12, length);
        return damaged;
    };
    std::vector<uint8_t> unterminated = sound;
    // The name occupies bytes 16 to 19, and the length of 4 includes its zero byte. Overwriting
    // byte 19 leaves the length right but the text without an end.
    unterminated[19] = 'V';

    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    // The huge count is followed by just one whole event. Ten bytes of the full image end in the
    // middle of the first due time, and dropping the final byte halves the volume of the last
    // sound.
    const std::vector<Case> cases{
        {"empty", {}},
        {"count cut", {1, 0}},
        {"huge count", {0xff, 0xff, 0xff, 0x7f, 3, 0, 0, 0, 1, 0, 0, 0, 4, 0}},
        {"negative count", {0xff, 0xff, 0xff, 0xff}},
        {"cut in the first event", std::vector<uint8_t>(whole.begin(), whole.begin() + 10)},
        {"cut in the last event", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"name length 0", with_length(0)},
        {"name length beyond the section", with_length(1 << 30)},
        {"negative name length", with_length(-4)},
        {"name without its zero byte", unterminated},
    };
    for (const Case& c : cases) {
        // The statement runs in a child process, so the exit does not end the test program and the
        // queue here stays untouched.
        EXPECT_EXIT(
            {
                table_cursor in(c.image);
                events_load(in, &minute_events);
            },
            testing::ExitedWithCode(1), "FATAL ERROR: Damaged events in the saved game")
            << c.what;
    }
}

TEST_F(EventCodecDeathTest, AnAGEventNamingNoGeneratorEndsTheGameWithCodeOne)
{
    const test_support::TempDir dir;
    const test_support::ScopedWorkingDir in_dir{dir.path()};
    const std::string count = std::to_string(region_count);
    struct Case {
        int16_t region_index;
        int32_t position;
        // Matched as a regular expression, hence the escaped brackets; the region count is put in
        // at run time.
        std::string message;
    };
    // Vega has three generators, Sol none.
    const Case cases[] = {
        {-1, 0, "Loading out of bounds region \\(-1 of " + count + "\\)"},
        {static_cast<int16_t>(region_count), 0, "Loading out of bounds region \\(" + count + " of " + count + "\\)"},
        {vega_->index, 3, "Loading out of bounds index \\(3,Vega,3\\)"},
        {vega_->index, -1, "Loading out of bounds index \\(-1,Vega,3\\)"},
        {sol_->index, 0, "Loading out of bounds index \\(0,Sol,0\\)"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image;
        write_i32(image, 1);
        write_i32(image, EVENT_AG);
        write_i32(image, 30);
        write_i16(image, c.region_index);
        write_i32(image, c.position);
        EXPECT_EXIT(
            {
                table_cursor in(image);
                events_load(in, &minute_events);
            },
            testing::ExitedWithCode(1), "FATAL ERROR: " + c.message)
            << c.region_index << "/" << c.position;
    }
    // The last generator of the region is still one.
    std::vector<uint8_t> image;
    write_i32(image, 1);
    write_i32(image, EVENT_AG);
    write_i32(image, 30);
    write_i16(image, vega_->index);
    // Position 2 of 3 is the highest one accepted, next to the refused 3 above.
    write_i32(image, 2);
    table_cursor in(image);
    events_load(in, &minute_events);
    ASSERT_NE(minute_events, nullptr);
    EXPECT_EQ(minute_events->payload.generator, &vega_->generators[2]);
}

}  // namespace
}  // namespace region_test
