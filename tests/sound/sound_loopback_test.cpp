/*
 * Plays sounds through the game's own calls and measures what reaches a loopback output, so the
 * path from data file through sound manager to mixed samples is tested as one. The fixture writes
 * a tone and a theme, starts the data files and configuration, and opens the device. The tests
 * then call sound_init, which has to follow any setting they change, play something and compare
 * levels, on the left and right or against a full level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "core/working_dir.h"
#include "draw/camera_view.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/sound_source_links.h"
#include "sound/frame_sound.h"
#include "sound/game_sound.h"
#include "sound/music_list.h"
#include "sound/sound_manager.h"
#include "support/definition_files.h"
#include "support/sound_files.h"

namespace {

// The game's sound calls heard through a loopback output, with a tone as every effect and a
// main theme in the music folder.
class SoundLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> tone =
            test_support::wav_pcm16_bytes(1, 22050, test_support::sound_tone(1, 22050, 2.0f));
        // The effect has to be written before files.start(). The theme goes into the music folder,
        // which is found through working_dir.
        files.raw("soundfx/TONE.WAV", std::string(tone.begin(), tone.end()));
        const std::string theme = files.dir().write("soundfx/music/MAIN_THEME.OGG", "").string();
        ASSERT_TRUE(platform::write_sound_file(theme.c_str(), platform::SoundFileKind::ogg_vorbis, 2, 22050,
            test_support::sound_tone(2, 22050, 3.0f)));
        ASSERT_TRUE(files.start());
        ASSERT_TRUE(config_mgr.setupDefaults());
        saved_dir = working_dir;
        // The music list looks below working_dir, so it must point at the scratch folder before a
        // test calls sound_init.
        working_dir = files.dir().path().string();
        std::string failure;
        sound_device = platform::sndDevice::open_loopback(test_support::loopback_rate, failure);
        ASSERT_NE(sound_device, nullptr) << failure;
        link_sound_sources();
    }

    void TearDown() override
    {
        sound_device_delete();
        working_dir = saved_dir;
        view_origin = {};
    }

    // Renders the next 0.3 seconds, well within the two-second tone.
    static test_support::SoundLevel heard() { return test_support::render_sound(*sound_device, 0.3f); }

    test_support::DefinitionFiles files;
    std::string saved_dir;
};

TEST_F(SoundLoopback, SoundsAreHeardOnTheirSide)
{
    // Switched off before sound_init, so that the theme can't add to the levels measured on the
    // two sides.
    config_mgr.setBool("Music", false);
    sound_init();
    dynamic object;
    object.model_instance = new dvModel();
    // The view stands away from the origin, so a position taken as relative to it would show. The
    // object at x 1050 is 50 to its right, the one at 950 is 50 to its left.
    view_origin = {1000.0, 0.0, 1000.0};
    struct Case {
        const char* what;
        vec3d at;
        float pan;
        bool placed;
        int louder;  // -1 left, 1 right
    };
    for (const Case c : {Case{"at the right of the view", {1050.0, 0.0, 1000.0}, 0.0f, true, 1},
             Case{"at the left of the view", {950.0, 0.0, 1010.0}, 0.0f, true, -1},
             Case{"panned left", {}, -1.0f, false, -1}, Case{"panned right", {}, 0.8f, false, 1}}) {
        // A name's first play fixes whether it is placed: start each case with an empty cache.
        sound_channel_stop(sound_manager->channels[sound_entry_effect]);
        sound_manager->channels[sound_entry_effect].buffer = nullptr;
        sound_manager->cache.clear();
        object.pos = c.at;
        play_sound("TONE.WAV", nullptr, c.placed ? &object : nullptr, c.pan, 1.0f, 0.0f);
        sound_update();
        const test_support::SoundLevel level = heard();
        // Rules out silence first, since a ratio of two levels near zero would say nothing.
        ASSERT_GT(level.both(), 0.01) << c.what;
        if (c.louder > 0) {
            EXPECT_GT(level.right / level.left, 1.5) << c.what;
        } else {
            // The sides must differ by more than half as much again: 0.2 on the right and 0.4 on
            // the left give 0.5, below the limit of about 0.67.
            EXPECT_LT(level.right / level.left, 1.0 / 1.5) << c.what;
        }
    }
}

TEST_F(SoundLoopback, EffectsFollowTheirVolumeSetting)
{
    config_mgr.setBool("Music", false);
    // The setting is written before sound_init and the tone played after it, so each level belongs
    // to its own setting.
    const auto level_with = [](int setting) {
        config_mgr.setInt("SoundFXVolume", setting);
        sound_init();
        play_sound("TONE.WAV", nullptr, nullptr, 0.0f, 1.0f, 0.0f);
        return test_support::settled_level(*sound_device);
    };
    const double full = level_with(10);
    ASSERT_GT(full, 0.05);
    // Effects follow their setting in plain tenths, 8 giving 0.8, where music uses the square.
    EXPECT_NEAR(level_with(8) / full, 0.8, 0.03);
    EXPECT_LT(level_with(0), 0.001);
}

TEST_F(SoundLoopback, EntriesPlayingOneSoundStopOnlyTheirOwnPlay)
{
    config_mgr.setBool("Music", false);
    sound_init();
    SoundChannel& engine = sound_manager->channels[sound_entry_engine];
    SoundChannel& thrust = sound_manager->channels[sound_entry_player_loop];
    for (SoundChannel* channel : {&engine, &thrust}) {
        // Looping keeps either play from ending by itself, so a silent entry was stopped.
        channel->loop = 1;
        sound_channel_set_volume(*channel, 1.0f);
        sound_manager->playOnChannel(channel, "TONE.WAV", nullptr, false, 1000.0f, 10000.0f);
    }
    // Both entries hold the same buffer, so stopping one must end its own play and not the whole
    // buffer. If it did the latter, the engine would fall silent too.
    ASSERT_EQ(engine.buffer, thrust.buffer);
    sound_channel_stop(thrust);
    EXPECT_TRUE(sound_channel_is_playing(engine));
    EXPECT_FALSE(sound_channel_is_playing(thrust));
    EXPECT_GT(heard().both(), 0.01);
    sound_channel_stop(engine);
    // Once the second entry stops, nothing may be left; a play that no entry tracks any more would
    // loop on and be heard here.
    EXPECT_LT(test_support::settled_level(*sound_device), 0.001) << "a loop left sounding";
}

TEST_F(SoundLoopback, TheMenuPlaysTheMainTheme)
{
    // Music isn't switched off here, so the default settings decide; the theme has to sound from
    // music_start alone, without an update.
    sound_init();
    music_start();
    ASSERT_NE(music_track, nullptr);
    EXPECT_NE(music_track->name().find("MAIN_THEME.OGG"), std::string::npos);
    EXPECT_GT(heard().both(), 0.01);
    EXPECT_TRUE(music_track->isPlaying());
}

}  // namespace
