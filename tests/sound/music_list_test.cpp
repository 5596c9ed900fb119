/*
 * Drives the game's music list through its global state: music_build_playlist reads the folder
 * under working_dir, and update_music, music_previous and music_next move through the result. The
 * order tests use empty files, so that a track never holds the list up, while the tests of volume,
 * stopping and prefetching write real tones. Since the list, the current track, the device and the
 * working directory are globals, the fixture sets them up before each test and puts them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "core/working_dir.h"
#include "sound/frame_sound.h"
#include "sound/game_sound.h"
#include "sound/music_list.h"
#include "support/random_draws.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace {

// A music folder under a scratch working directory, music on, on a loopback output. Files that
// hold no sound give tracks that never play, so each update_music moves on by one.
class MusicList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept before anything can fail, because TearDown runs even after a failed assertion here
        // and writes this value back.
        saved_dir = working_dir;
        working_dir = dir.path().string();
        std::string failure;
        sound_device = platform::sndDevice::open_loopback(test_support::loopback_rate, failure);
        ASSERT_NE(sound_device, nullptr) << failure;
        music_enabled = 1;
        ASSERT_TRUE(config_mgr.setupDefaults());
    }

    void TearDown() override
    {
        // The music is released while the device still exists; the index and the lists are then
        // emptied so that the next test starts with no position or tracks from this one.
        music_release();
        sound_device.reset();
        music_enabled = 0;
        music_index = -1;
        music_paths.clear();
        music_playlist.clear();
        working_dir = saved_dir;
    }

    // The files are empty: their names are enough for the playlist, and having no sound they let
    // each update move on.
    void add_tracks(const std::vector<std::string>& names) const
    {
        for (const std::string& name : names)
            dir.write("soundfx/music/" + name, "");
    }

    void add_sounding_track(const std::string& name) const
    {
        // The empty write creates the folder and yields the path; the encoder then fills that file
        // with a six-second stereo tone. A failed assertion leaves only this helper, not the test
        // that called it.
        const std::string path = dir.write("soundfx/music/" + name, "").string();
        ASSERT_TRUE(platform::write_sound_file(path.c_str(), platform::SoundFileKind::ogg_vorbis, 2, 22050,
            test_support::sound_tone(2, 22050, 6.0f)));
    }

    // The file name of the loaded track.
    static std::string track_name()
    {
        // With no track the name is empty, so a comparison fails with a readable message instead
        // of following a null pointer.
        if (music_track == nullptr)
            return "";
        const std::string& path = music_track->name();
        return path.substr(path.rfind('/') + 1);
    }

    // The names of the next plays, each started by update_music.
    static std::vector<std::string> next_plays(int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            update_music();
            names.push_back(track_name());
        }
        return names;
    }

    // Outlives TearDown, so the folder is removed only after working_dir has been pointed back.
    test_support::TempDir dir;
    std::string saved_dir;
};

TEST_F(MusicList, StartsWithTheMainThemeAndPlaysEachTrackOnceBeforeWrapping)
{
    // Five of the six count as tracks: b.Ogg shows that the extension's case doesn't matter, and
    // notes.txt is left out.
    add_tracks({"a.ogg", "b.Ogg", "MAIN_THEME.OGG", "c.ogg", "d.ogg", "notes.txt"});
    for (const unsigned seed : {1u, 2u, 3u, 77u}) {
        game_srand(seed);
        music_track.reset();
        music_build_playlist();
        ASSERT_EQ(music_paths.size(), 5u);
        const std::vector<std::string> plays = next_plays(6);
        EXPECT_EQ(plays[0], "MAIN_THEME.OGG") << seed;
        // Five different names in the first five plays mean no track was repeated or skipped; the
        // sixth play is the wrap to the start.
        EXPECT_EQ(std::set<std::string>(plays.begin(), plays.begin() + 5).size(), 5u) << seed;
        EXPECT_EQ(plays[5], "MAIN_THEME.OGG") << seed;
    }
}

TEST_F(MusicList, OnlyTheUpperCaseMainThemeGoesFirst)
{
    // The first draw picks a.ogg (index 0); the theme (index 1) is drawn after it.
    struct Case {
        const char* theme;
        const char* first;
    };
    for (const Case c : {Case{"x_MAIN_THEME.OGG", "x_MAIN_THEME.OGG"}, Case{"x_main_theme.ogg", "a.ogg"}}) {
        const test_support::TempDir folder;
        working_dir = folder.path().string();
        folder.write(std::string("soundfx/music/a.ogg"), "");
        folder.write(std::string("soundfx/music/") + c.theme, "");
        // With the draw fixed on a.ogg, the theme can come first only by the rule for its name.
        // That rule accepts MAIN_THEME.OGG inside a longer name but not in lower case.
        set_coming_draw(1, 0);
        music_track.reset();
        music_build_playlist();
        EXPECT_EQ(next_plays(1)[0], c.first) << c.theme;
    }
}

TEST_F(MusicList, PreviousStepsBackAndWraps)
{
    add_tracks({"MAIN_THEME.OGG", "a.ogg", "b.ogg", "c.ogg"});
    music_build_playlist();
    // Four plays reach the end of the list, so the update after the track is dropped wraps to
    // index 0.
    const std::vector<std::string> order = next_plays(4);
    music_track.reset();
    EXPECT_EQ(music_previous(), 0);  // no track: nothing moves
    update_music();
    ASSERT_EQ(music_index, 0);
    music_previous();
    EXPECT_EQ(next_plays(1)[0], order[3]);  // from the first track back to the last
    // After these the second track is current, so stepping back must make the first one the next
    // play.
    next_plays(2);  // the first, the second
    music_previous();
    EXPECT_EQ(next_plays(1)[0], order[0]);
}

// In a list of one, wrapping forwards and stepping back both land on the same track.
TEST_F(MusicList, SingleTrackPlaysAgain)
{
    add_tracks({"only.ogg"});
    music_build_playlist();
    EXPECT_EQ(next_plays(2), (std::vector<std::string>{"only.ogg", "only.ogg"}));
    music_previous();
    EXPECT_EQ(next_plays(1)[0], "only.ogg");
    music_next();
    EXPECT_EQ(track_name(), "only.ogg");
}

TEST_F(MusicList, EmptyOrMissingFolderAnswersOne)
{
    // The music folder doesn't exist yet; the second round has the folder, but with no track in
    // it. An update answers 1 in both.
    music_build_playlist();
    EXPECT_EQ(update_music(), 1);
    add_tracks({"readme.txt"});
    music_build_playlist();
    EXPECT_EQ(update_music(), 1);
    EXPECT_EQ(music_track, nullptr);
    EXPECT_EQ(music_start(), 0);
    EXPECT_EQ(music_mute(), 1);
}

TEST_F(MusicList, MusicOffLoadsNothingAndMuteAnswersOne)
{
    add_tracks({"MAIN_THEME.OGG"});
    music_build_playlist();
    music_enabled = 0;
    // Music that is off answers 0, unlike an empty list, which answers 1.
    EXPECT_EQ(update_music(), 0);
    music_start();
    EXPECT_EQ(music_track, nullptr);
    EXPECT_EQ(music_mute(), 1);
    EXPECT_EQ(music_unmute(), 1);
}

TEST_F(MusicList, VolumeIsTheSettingSquaredTenthsUpToFull)
{
    add_sounding_track("MAIN_THEME.OGG");
    music_build_playlist();
    // Returns the output level once it has settled at a setting. The setting goes to both the
    // configuration and the device before music_unmute is called on the running track.
    const auto level_with = [&](int setting) {
        config_mgr.setInt("MusicVolume", setting);
        sound_device->setVolumeSettings(8, setting);
        music_unmute();
        return test_support::settled_level(*sound_device);
    };
    music_start();
    ASSERT_TRUE(music_track->isPlaying());
    // Setting 4 is already full: 4 * 4 / 10 is 1.6, which is capped at 1. Setting 3 gives 0.9,
    // just below the cap.
    const double full = level_with(4);
    ASSERT_GT(full, 0.1);
    struct Case {
        int setting;
        double share;
    };
    // Levels are compared as shares of the full one, so the tone's own loudness doesn't matter.
    for (const Case c : {Case{0, 0.0}, Case{1, 0.1}, Case{2, 0.4}, Case{3, 0.9}, Case{10, 1.0}})
        EXPECT_NEAR(level_with(c.setting) / full, c.share, 0.03) << c.setting;
    EXPECT_EQ(music_mute(), 0);
    EXPECT_LT(test_support::settled_level(*sound_device), 0.001);
}

TEST_F(MusicList, StoppedTrackGivesWayToTheNext)
{
    add_sounding_track("MAIN_THEME.OGG");
    add_sounding_track("a.ogg");
    music_build_playlist();
    music_start();
    // An update leaves a playing track alone; only after music_stop does the next update move on.
    update_music();
    EXPECT_EQ(track_name(), "MAIN_THEME.OGG");
    EXPECT_TRUE(music_track->isPlaying());
    music_stop();
    EXPECT_FALSE(music_track->isPlaying());
    update_music();
    EXPECT_EQ(track_name(), "a.ogg");
    EXPECT_TRUE(music_track->isPlaying());
}

TEST_F(MusicList, APrefetchedThemePlaysFromAnUpdateOnceRead)
{
    add_sounding_track("MAIN_THEME.OGG");
    add_sounding_track("a.ogg");
    music_build_playlist();
    music_prefetch();
    // Until the thread has read it, an update neither waits nor reads a track of its own.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The update that finds the theme read starts it and answers 0 as well. The time limit keeps a
    // read that never ends from hanging the test.
    while (music_track == nullptr && std::chrono::steady_clock::now() < give_up)
        EXPECT_EQ(update_music(), 0);
    EXPECT_EQ(track_name(), "MAIN_THEME.OGG");
    EXPECT_EQ(music_index, 0);
    ASSERT_NE(music_track, nullptr);
    EXPECT_TRUE(music_track->isPlaying());
}

TEST_F(MusicList, StopTakesAThemeStillBeingReadSoThatTheNextTrackFollows)
{
    add_sounding_track("MAIN_THEME.OGG");
    add_sounding_track("a.ogg");
    music_build_playlist();
    music_prefetch();
    // The read may still be running here. The theme must end up loaded but silent, so that the
    // update below passes on to a.ogg instead of starting the theme late.
    music_stop();
    EXPECT_EQ(track_name(), "MAIN_THEME.OGG");
    ASSERT_NE(music_track, nullptr);
    EXPECT_FALSE(music_track->isPlaying());
    update_music();
    EXPECT_EQ(track_name(), "a.ogg");
}

}  // namespace
