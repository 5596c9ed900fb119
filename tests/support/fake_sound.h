// A sound device that plays nothing and logs every call made on it and its buffers, one line a
// call: "create NAME 3d", "play NAME#2 loop kept", "volume NAME#2 0.8", "stop NAME#2", ... where #n
// counts the buffer's plays. A sound plays until it is stopped or the test ends it.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/sound_buffer.h"
#include "platform/audio/sound_device.h"
#include "support/definition_files.h"

namespace test_support {

class FakeSoundBuffer;

class FakeSoundDevice : public platform::sndDevice {
public:
    FakeSoundDevice() = default;
    ~FakeSoundDevice() override;

    std::unique_ptr<platform::sndBuffer> createSound(const char* name, std::span<const uint8_t> bytes,
        bool is3d) override;
    std::unique_ptr<platform::sndBuffer> createStream(const char* path) override;
    int update() override;
    int setListenerPosition(const platform::sndVector& position) override;
    int setListenerOrientation(const platform::sndVector& forward, const platform::sndVector& up) override;
    int setDopplerScale(float scale) override;

    // The sound of that name (any case) runs out, as it would at its end.
    void end(const std::string& name);
    // The live buffer of that name (any case), or null.
    FakeSoundBuffer* find(const std::string& name) const;
    // Lines of the log that start with the text.
    std::vector<std::string> lines(const std::string& start) const;

    std::vector<std::string> log;
    // Plays answer snd_no_channel while set.
    bool pool_full = false;

private:
    friend class FakeSoundBuffer;
    std::vector<FakeSoundBuffer*> buffers_;
};

class FakeSoundBuffer : public platform::sndBuffer {
public:
    FakeSoundBuffer(FakeSoundDevice& device, const char* name, bool is_stream, bool is3d);
    ~FakeSoundBuffer() override;

    int play(bool loop, bool kept) override;
    int stop() override;
    int setVolume(float volume) override;
    int setPan(float pan) override;
    int setMinDistance(float distance) override;
    int setMaxDistance(float distance) override;
    int setPosition(const platform::sndVector& position) override;
    int setVelocity(const platform::sndVector& velocity) override;
    bool isPlaying() const override { return playing_; }

    void end() { playing_ = false; }
    int plays() const { return plays_; }
    platform::sndVector position() const { return position_; }
    float volume() const { return volume_; }

private:
    void record(const std::string& what, const std::string& rest = "") const;

    FakeSoundDevice& fake_;
    int plays_ = 0;
    bool playing_ = false;
    float volume_ = 0.0f;
    platform::sndVector position_;
};

// Sound effects on over a recording device for a scope, the settings at their defaults, with a
// data tree of the named sound files (their bytes do not matter to the recording device); the
// working directory is the tree's for the scope.
class SoundRecording {
public:
    explicit SoundRecording(std::initializer_list<const char*> names = {});
    ~SoundRecording();
    SoundRecording(const SoundRecording&) = delete;
    SoundRecording& operator=(const SoundRecording&) = delete;

    FakeSoundDevice& device() const { return *device_; }
    // The name of the sound bound to the entry, "" when none.
    std::string on_entry(int entry) const;
    // The names waiting in the voice queue, in order.
    std::vector<std::string> voices() const;

private:
    DefinitionFiles files_;
    FakeSoundDevice* device_ = nullptr;
};

}  // namespace test_support
