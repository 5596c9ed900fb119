/*
 * Drives the game's sound calls against a fake device and checks the result in two places: the
 * device's text log and the fields of the sound entries. Each test first calls start with the
 * files that are to exist; a name left out acts as a missing file. One-shots start at once, while
 * voices, follow-ups and chatter wait for sound_update, so a call to it stands for one frame. In
 * the log, #1 or #2 after a name tells apart the plays of one buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "objects/dynamic.h"
#include "sound/frame_sound.h"
#include "sound/object_sounds.h"
#include "sound/sound_objects.h"
#include "sound/weather_sounds.h"
#include "sound_fixture.h"
#include "support/object_kit.h"

namespace {

using Lines = std::vector<std::string>;

class SoundManagerTest : public test_support::SoundTest {};

TEST_F(SoundManagerTest, OneShotsPlayOnTheEffectEntryWithTheirSettings)
{
    start({"SHOT.WAV", "BEEP.WAV"});
    play_sound("SHOT.WAV", nullptr, nullptr, -1.0f, 0.5f, 0.0f);
    // The whole log is compared, so order counts too: the sound is created and started before its
    // volume and pan are set. A null source gives a 2-D buffer.
    EXPECT_EQ(device->log, (Lines{"create SHOT.WAV 2d", "play SHOT.WAV#1 once", "volume SHOT.WAV#1 0.5",
                               "pan SHOT.WAV#1 -1"}));
    EXPECT_EQ(entry(sound_entry_effect).buffer, device->find("SHOT.WAV"));
    play_sound("BEEP.WAV", nullptr, nullptr, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(entry(sound_entry_effect).buffer, device->find("BEEP.WAV"));
    EXPECT_TRUE(device->find("SHOT.WAV")->isPlaying());  // the first one sounds on
}

// Loudness 0 selects the fixed range 1000 to 10000. Otherwise the minimum is 1 in these cases and
// the maximum grows with loudness: 60 gives 1 and 80 gives 100.
TEST_F(SoundManagerTest, LoudnessSetsTheFallOffOfPlacedSounds)
{
    start({"HIT.WAV"});
    dynamic object;
    struct Case {
        float loudness;
        float min;
        float max;
    };
    for (const Case c : {Case{0.0f, 1000.0f, 10000.0f}, Case{60.0f, 1.0f, 1.0f}, Case{80.0f, 1.0f, 100.0f},
}) {
        // The same cached buffer serves each case, so the distances must be set again on each
        // play; otherwise the second case would still read 1000 and 10000.
        play_sound("HIT.WAV", nullptr, &object, 0.0f, 1.0f, c.loudness);
        const platform::sndBuffer* const buffer = device->find("HIT.WAV");
        ASSERT_NE(buffer, nullptr);
        EXPECT_TRUE(buffer->is3d());
        EXPECT_FLOAT_EQ(buffer->getMinDistance(), c.min) << c.loudness;
        EXPECT_FLOAT_EQ(buffer->getMaxDistance(), c.max) << c.loudness;
        EXPECT_EQ(entry(sound_entry_effect).source, &object);
    }
}

// The follow-up name is kept in the effect entry, which both one-shots share, so the second call
// overwrites AFTER1.WAV before an update can start it.
TEST_F(SoundManagerTest, OnlyTheLastOneShotOfAFrameHasItsFollowUp)
{
    start({"FIRST.WAV", "SECOND.WAV", "AFTER1.WAV", "AFTER2.WAV"});
    play_sound("FIRST.WAV", "AFTER1.WAV", nullptr, 0.0f, 0.7f, 0.0f);
    play_sound("SECOND.WAV", "AFTER2.WAV", nullptr, 0.0f, 0.7f, 0.0f);
    device->end("FIRST.WAV");
    device->end("SECOND.WAV");
    // Drops the lines of the two one-shots, so the creates checked below come from the update
    // alone.
    device->log.clear();
    sound_update();
    EXPECT_EQ(device->lines("create"), (Lines{"create AFTER2.WAV 2d"}));
    // The follow-up inherits the 0.7 of the one-shot it follows, and its name is cleared from the
    // entry so that it plays once.
    EXPECT_EQ(device->lines("volume AFTER2"), (Lines{"volume AFTER2.WAV#1 0.7"}));
    EXPECT_EQ(entry(sound_entry_effect).follow_up[0], '\0');
    // With no follow-up left, the update after the end marks the entry idle.
    device->end("AFTER2.WAV");
    sound_update();
    EXPECT_EQ(entry(sound_entry_effect).playing, 0);
}

TEST_F(SoundManagerTest, ALongFollowUpIsCutToTheEntry)
{
    start({"SHOT.WAV"});
    const std::string long_name(40, 'F');
    play_sound("SHOT.WAV", long_name.c_str(), nullptr, 0.0f, 1.0f, 0.0f);
    // The entry keeps 31 characters and the terminator. The name matches no file, which does not
    // matter because no update runs to start it.
    EXPECT_EQ(std::string(entry(sound_entry_effect).follow_up), long_name.substr(0, 31));
}

TEST_F(SoundManagerTest, TheCacheLoadsEachSoundOnce)
{
    // 36 letters and the 4 of the extension make 40 characters, more than the 31 a follow-up name
    // can keep; the cache must still find it whole.
    const std::string long_name = std::string(36, 'L') + ".WAV";
    start({"SHOT.WAV", long_name.c_str()});
    dynamic object;
    struct Case {
        const char* what;
        const char* first;
        const dynamic* first_source;
        const char* again;
        const dynamic* again_source;
        // The creates expected from both plays together: one line for a file that exists, none for
        // a missing one.
        Lines created;
        bool is3d;
    };
    const std::vector<Case> cases = {
        {"letter case", "shot.wav", nullptr, "SHOT.WAV", nullptr, {"create shot.wav 2d"}, false},
        {"2-D stays 2-D", "SHOT.WAV", nullptr, "SHOT.WAV", &object, {"create SHOT.WAV 2d"}, false},
        {"3-D stays 3-D", "SHOT.WAV", &object, "SHOT.WAV", nullptr, {"create SHOT.WAV 3d"}, true},
        {"a 40-character name", long_name.c_str(), nullptr, long_name.c_str(), nullptr,
            {"create " + long_name + " 2d"}, false},
        {"missing file", "NONE.WAV", nullptr, "NONE.WAV", nullptr, {}, false},
    };
    for (const Case& c : cases) {
        // Each case begins with an empty cache and an entry without a buffer, so a leftover from
        // the case before cannot satisfy the checks.
        sound_manager->cache.clear();
        entry(sound_entry_effect).buffer = nullptr;
        device->log.clear();
        play_sound(c.first, nullptr, c.first_source, 0.0f, 1.0f, 0.0f);
        play_sound(c.again, nullptr, c.again_source, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(device->lines("create"), c.created) << c.what;
        // A failed load must leave nothing in the cache, so the size equals the number of creates,
        // 1 or 0.
        EXPECT_EQ(sound_manager->cache.size(), c.created.size()) << c.what;
        if (c.created.empty()) {
            EXPECT_EQ(entry(sound_entry_effect).buffer, nullptr) << c.what;
            EXPECT_TRUE(device->lines("play").empty()) << c.what;
        } else {
            // The first play decides between 2-D and 3-D; a later play with the other kind of
            // source reuses the buffer as it is.
            EXPECT_EQ(sound_manager->cache.back()->is3d(), c.is3d) << c.what;
        }
    }
}

TEST_F(SoundManagerTest, StartingAnEntryLeavesAnotherEntrysPlayOfTheBufferAlone)
{
    start({"LOOP.WAV"});
    SoundChannel& first = entry(20);
    SoundChannel& second = entry(21);
    first.volume = 1.0f;
    sound_manager->playOnChannel(&first, "LOOP.WAV", nullptr, false, 1000.0f, 10000.0f);
    device->log.clear();
    // playOnChannel takes volume and pan from the entry, so they are set before the call and
    // appear in the log as 0 and 1.
    second.volume = 0.0f;
    second.pan = 1.0f;
    sound_manager->playOnChannel(&second, "LOOP.WAV", nullptr, false, 1000.0f, 10000.0f);
    // The second play gets its own number, #2, and no line touches #1: a stop or a volume change
    // there would be heard on the first entry.
    EXPECT_EQ(device->log, (Lines{"play LOOP.WAV#2 once", "volume LOOP.WAV#2 0", "pan LOOP.WAV#2 1"}));
}

TEST_F(SoundManagerTest, FixedEntriesKeepTheirChannelsAndAFailedStartLeavesTheEntryIdle)
{
    start({"SHOT.WAV", "VOICE.WAV"});
    queue_sound("VOICE.WAV", 10);
    sound_update();
    // A voice's play is marked kept, and a one-shot's below is not.
    EXPECT_EQ(device->lines("play VOICE"), (Lines{"play VOICE.WAV#1 once kept"}));
    play_sound("SHOT.WAV", nullptr, nullptr, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(device->lines("play SHOT"), (Lines{"play SHOT.WAV#1 once"}));
    // Makes the fake refuse the next play. The entry still holds the SHOT.WAV started above, so a
    // failed start has to clear that buffer and not just skip setting a new one.
    device->pool_full = true;
    play_sound("SHOT.WAV", nullptr, nullptr, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(entry(sound_entry_effect).buffer, nullptr);
    EXPECT_EQ(entry(sound_entry_effect).playing, 0);
}

TEST_F(SoundManagerTest, VoicesPlayOneAFrameInTheirOrder)
{
    struct Queued {
        const char* name;
        // In game minutes, counted from the moment of queueing.
        int lifetime;
    };
    struct Case {
        const char* what;
        std::vector<Queued> queued;
        int minutes_later;
        Lines first_frame;  // voices started
        Lines second_frame;
    };
    const std::vector<Case> cases = {
        {"in order, one a frame", {{"DVV01.WAV", 500}, {"DVV02.WAV", 500}}, 0, {"DVV01.WAV"}, {"DVV02.WAV"}},
        {"an expired voice is dropped and the next tried at once", {{"DVV01.WAV", 10}, {"DVV02.WAV", 500}}, 20,
            {"DVV02.WAV"}, {}},
        {"a voice whose file is missing does not block", {{"MISSING.WAV", 60000}, {"DVV02.WAV", 500}}, 0,
            {"DVV02.WAV"}, {}},
        {"queueing again renews the lifetime in place", {{"DVV01.WAV", 10}, {"DVV02.WAV", 500}, {"dvv01.wav", 50}},
            20, {"DVV01.WAV"}, {"DVV02.WAV"}},
    };
    start({"DVV01.WAV", "DVV02.WAV"});
    for (const Case& c : cases) {
        game_minute = 1000;
        for (const Queued& q : c.queued)
            queue_sound(q.name, q.lifetime);
        // Time passes before the first update. In the second case DVV01 was queued at 1000 for 10
        // minutes and has expired at 1020; in the last case queueing it again for 50 keeps it
        // alive to 1050, still ahead of DVV02.
        game_minute += c.minutes_later;
        // Runs one update and returns the names it started. From "play DVV01.WAV#1 once kept" it
        // skips 5 characters and takes the 9 before the #.
        const auto frame = [&] {
            device->log.clear();
            sound_update();
            Lines started;
            for (const std::string& line : device->lines("play "))
                started.push_back(line.substr(5, line.find('#') - 5));
            // Ends the voice on entry 0, since the next one can start only when that entry is
            // free.
            if (auto* const playing = static_cast<test_support::FakeSoundBuffer*>(entry(0).buffer))
                playing->end();
            return started;
        };
        EXPECT_EQ(frame(), c.first_frame) << c.what;
        EXPECT_EQ(frame(), c.second_frame) << c.what;
        // Two frames must use up the queue, which also leaves it empty for the next case.
        EXPECT_TRUE(voice_queue.empty()) << c.what;
        EXPECT_FLOAT_EQ(entry(0).volume, 0.955f) << c.what;
    }
}

TEST_F(SoundManagerTest, QueuedNamesAreCopies)
{
    start({"DVV07.WAV"});
    std::string formatted = "DVV07.WAV";
    queue_sound(formatted.c_str(), 500);
    // Overwrites the caller's string before the update; a queue that kept only the pointer would
    // no longer find DVV07.WAV.
    formatted = "garbage";
    sound_update();
    EXPECT_EQ(device->lines("play"), (Lines{"play DVV07.WAV#1 once kept"}));
}

TEST_F(SoundManagerTest, NothingQueuesOrPlaysWithEffectsOff)
{
    start({"DVV01.WAV", "SHOT.WAV"});
    config_mgr.setBool("SoundFX", false);
    // The changed setting takes effect through sound_init, so it is called again after start.
    sound_init();
    queue_sound("DVV01.WAV", 500);
    play_sound("SHOT.WAV", nullptr, nullptr, 0.0f, 1.0f, 0.0f);
    play_object_sound(nullptr, "SHOT.WAV");
    sound_update();
    EXPECT_TRUE(voice_queue.empty());
    // An update with effects on logs the listener, so an empty log shows that sound_update left
    // the device alone too.
    EXPECT_TRUE(device->log.empty());
    sound_shutdown();
    EXPECT_NE(sound_manager, nullptr);  // kept, with its cache, for the next sound_init
}

TEST_F(SoundManagerTest, ShutdownWithEffectsOnDropsTheManagerAndTheQueue)
{
    start({"DVV01.WAV", "LOOP.WAV"});
    queue_sound("DVV01.WAV", 500);
    // Leaves a loop running and a voice waiting, so shutdown has both to deal with.
    play_wind_sound(0.5f);
    sound_shutdown();
    EXPECT_EQ(sound_manager, nullptr);
    EXPECT_EQ(sfx_enabled, 0);
    EXPECT_TRUE(voice_queue.empty());
}

TEST_F(SoundManagerTest, ChatterRunsAboardTheCommandCraftOnly)
{
    test_support::ObjectKit kit;
    kit.craft_slots();
    start({"SHIP_CHATTER1.WAV", "SHIP_CHATTER2.WAV", "SHIP_CHATTER3.WAV", "SHIP_CHATTER4.WAV"});
    player_craft = &craft_slots[0];
    sound_update();
    SoundChannel& chatter = entry(sound_entry_chatter);
    ASSERT_TRUE(sound_channel_is_playing(chatter));
    EXPECT_FLOAT_EQ(chatter.volume, 0.755f);
    // The next clip is chosen while the current one still plays.
    EXPECT_NE(chatter.follow_up[0], '\0');
    struct Case {
        const char* what;
        dynamic* player;
        int view;
        bool setting;
        bool heard;
    };
    // The cases run in order on one clip. The first three each break one condition and expect
    // silence; the last restores them and expects the volume and a follow-up to return.
    for (const Case c : {Case{"in a fighter", &craft_slots[1], 1, true, false},
             Case{"external view", &craft_slots[0], 31, true, false},
             Case{"setting off", &craft_slots[0], 1, false, false},
             Case{"back aboard", &craft_slots[0], 1, true, true}}) {
        player_craft = c.player;
        view_mode = c.view;
        config_mgr.setBool("CommsChatter", c.setting);
        sound_update();
        EXPECT_TRUE(sound_channel_is_playing(chatter)) << c.what;  // the clip runs on
        // Reads the volume from the buffer, because this is what is heard.
        EXPECT_FLOAT_EQ(static_cast<test_support::FakeSoundBuffer*>(chatter.buffer)->volume(),
            c.heard ? 0.755f : 0.0f) << c.what;
        EXPECT_EQ(chatter.follow_up[0] != '\0', c.heard) << c.what;
    }
    player_craft = &craft_slots[1];
    // This update clears the follow-up while the clip still runs, so stopping the clip leaves
    // nothing to start.
    sound_update();
    chatter.buffer->stop();
    sound_update();
    EXPECT_FALSE(sound_channel_is_playing(chatter));  // nothing follows
}

TEST_F(SoundManagerTest, ForgottenObjectsSoundOnWhereTheyAre)
{
    start({"SHOT.WAV"});
    dynamic object;
    play_sound("SHOT.WAV", nullptr, &object, 0.0f, 1.0f, 0.0f);
    // The entry must let go of the pointer, as the object may be destroyed while its sound still
    // plays.
    sound_forget_object(&object);
    EXPECT_EQ(entry(sound_entry_effect).source, nullptr);
    EXPECT_TRUE(sound_channel_is_playing(entry(sound_entry_effect)));
}

TEST_F(SoundManagerTest, WeatherLoopsRestartSilentAndBecomeAudible)
{
    start({"WIND_HEAVY.WAV", "RAIN.WAV"});
    // Volume 0 still starts the loop, so that a later call has only to raise the volume.
    play_wind_sound(0.0f);
    EXPECT_EQ(device->log, (Lines{"create WIND_HEAVY.WAV 2d", "play WIND_HEAVY.WAV#1 loop kept",
                               "volume WIND_HEAVY.WAV#1 0", "pan WIND_HEAVY.WAV#1 0"}));
    device->log.clear();
    play_wind_sound(0.5f);
    // The loop is already running: no second create or play, just the new volume.
    EXPECT_EQ(device->log, (Lines{"volume WIND_HEAVY.WAV#1 0.5"}));
    play_rain_sound(0.3f);
    EXPECT_EQ(entry(sound_entry_rain).buffer, device->find("RAIN.WAV"));
    EXPECT_EQ(entry(sound_entry_rain).loop, 1);
}

TEST_F(SoundManagerTest, TheListenerStaysAtTheOriginFacingAhead)
{
    start({});
    sound_update();
    EXPECT_EQ(device->lines("listener"), (Lines{"listener at 0 0 0", "listener facing 0 0 1 up 0 1 0"}));
    // The device update comes last, after the listener has been placed.
    EXPECT_EQ(device->log.back(), "update");
}

}  // namespace
