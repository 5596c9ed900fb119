// Globals the sound tests share, and sound on over a recording device.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/frame_clock.h"
#include "draw/camera_view.h"
#include "objects/craft_slots.h"
#include "objects/sound_source_links.h"
#include "sound/game_sound.h"
#include "sound/sound_manager.h"
#include "sound/voice_queue.h"
#include "support/fake_sound.h"

namespace test_support {

// Sound on over a recording device from start() on, for the sound tests' globals.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_minute = 1000;
        view_mode = 1;
        external_view_on = 0;
        player_craft = nullptr;
        link_sound_sources();
    }

    void TearDown() override
    {
        recording.reset();
        player_craft = nullptr;
        view_mode = 1;
    }

    void start(std::initializer_list<const char*> names)
    {
        recording = std::make_unique<SoundRecording>(names);
        device = &recording->device();
        ASSERT_NE(sound_manager, nullptr);
    }

    SoundChannel& entry(int index) const { return sound_manager->channels[index]; }

    std::unique_ptr<SoundRecording> recording;
    FakeSoundDevice* device = nullptr;
};

}  // namespace test_support
