/*
 * Takes the place of the sound output, so that a test can read back what the sound code asked for.
 * The device makes the buffers, each buffer keeps itself in the device's buffers_ list while it
 * lives, and all of them write to the one log, which therefore holds the calls on different sounds
 * in order. SoundRecording puts this under the game: it writes the sound files, installs the
 * device as sound_device, runs sound_init and keeps a plain pointer for the test to read through.
 */
#include "support/fake_sound.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "core/config_mgr.h"
#include "sound/game_sound.h"
#include "sound/sound_manager.h"
#include "sound/voice_queue.h"

namespace test_support {

namespace {

std::string fake_sound_number(float value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 0.8f is logged as "0.8" and
    // 1.0f as "1", which a test can match as text.
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

std::string fake_sound_vector(const platform::sndVector& v)
{
    return fake_sound_number(v.x) + " " + fake_sound_number(v.y) + " " + fake_sound_number(v.z);
}

}  // namespace

FakeSoundDevice::~FakeSoundDevice() = default;

std::unique_ptr<platform::sndBuffer> FakeSoundDevice::createSound(const char* name, std::span<const uint8_t> bytes,
    bool is3d)
{
    (void)bytes;
    log.push_back(std::string("create ") + name + (is3d ? " 3d" : " 2d"));
    return std::make_unique<FakeSoundBuffer>(*this, name, false, is3d);
}

std::unique_ptr<platform::sndBuffer> FakeSoundDevice::createStream(const char* path)
{
    log.push_back(std::string("stream ") + path);
    return std::make_unique<FakeSoundBuffer>(*this, path, true, false);
}

int FakeSoundDevice::update()
{
    log.emplace_back("update");
    return 0;
}

int FakeSoundDevice::setListenerPosition(const platform::sndVector& position)
{
    log.push_back("listener at " + fake_sound_vector(position));
    return 0;
}

int FakeSoundDevice::setListenerOrientation(const platform::sndVector& forward, const platform::sndVector& up)
{
    log.push_back("listener facing " + fake_sound_vector(forward) + " up " + fake_sound_vector(up));
    return 0;
}

int FakeSoundDevice::setDopplerScale(float scale)
{
    log.push_back("doppler " + fake_sound_number(scale));
    return 0;
}

void FakeSoundDevice::end(const std::string& name)
{
    // Leaves no line in the log, as the sound code made no call; a name with no live buffer is
    // passed over.
    if (FakeSoundBuffer* const buffer = find(name))
        buffer->end();
}

FakeSoundBuffer* FakeSoundDevice::find(const std::string& name) const
{
    // Buffers stand in the order they were made, so of two live ones with the same name the older
    // is found.
    const auto found = std::find_if(buffers_.begin(), buffers_.end(),
        [&](const FakeSoundBuffer* buffer) { return strcasecmp(buffer->name().c_str(), name.c_str()) == 0; });
    return found != buffers_.end() ? *found : nullptr;
}

std::vector<std::string> FakeSoundDevice::lines(const std::string& start) const
{
    std::vector<std::string> found;
    std::copy_if(log.begin(), log.end(), std::back_inserter(found),
        [&](const std::string& line) { return line.starts_with(start); });
    return found;
}

FakeSoundBuffer::FakeSoundBuffer(FakeSoundDevice& device, const char* name, bool is_stream, bool is3d)
    : sndBuffer(device, name, is_stream, is3d), fake_(device)
{
    fake_.buffers_.push_back(this);
}

FakeSoundBuffer::~FakeSoundBuffer()
{
    // Keeps find from returning a buffer that is gone. It reaches into the device, which must
    // outlive its buffers.
    std::erase(fake_.buffers_, this);
}

void FakeSoundBuffer::record(const std::string& what, const std::string& rest) const
{
    // The number is the count of plays so far, so a volume set before the first play is logged as
    // "volume NAME#0 0.8".
    fake_.log.push_back(what + " " + name() + "#" + std::to_string(plays_) + (rest.empty() ? "" : " " + rest));
}

int FakeSoundBuffer::play(bool loop, bool kept)
{
    // A refused play leaves no line and does not raise the count. Streams are refused whatever
    // pool_full says, so a stream shows in the log by its "stream" line.
    if (isStream() || fake_.pool_full)
        return platform::snd_no_channel;
    // Raised before the line is written, so the first play is #1 and later calls carry the number
    // of the play they act on.
    ++plays_;
    playing_ = true;
    record("play", std::string(loop ? "loop" : "once") + (kept ? " kept" : ""));
    return platform::snd_ok;
}

int FakeSoundBuffer::stop()
{
    playing_ = false;
    record("stop");
    return platform::snd_ok;
}

int FakeSoundBuffer::setVolume(float volume)
{
    volume_ = volume;
    record("volume", fake_sound_number(volume));
    return platform::snd_ok;
}

int FakeSoundBuffer::setPan(float pan)
{
    record("pan", fake_sound_number(pan));
    return platform::snd_ok;
}

int FakeSoundBuffer::setMinDistance(float distance)
{
    record("min", fake_sound_number(distance));
    // The base class is given the distance as well, and its answer is returned.
    return sndBuffer::setMinDistance(distance);
}

int FakeSoundBuffer::setMaxDistance(float distance)
{
    record("max", fake_sound_number(distance));
    return sndBuffer::setMaxDistance(distance);
}

int FakeSoundBuffer::setPosition(const platform::sndVector& position)
{
    position_ = position;
    record("position", fake_sound_vector(position));
    return platform::snd_ok;
}

int FakeSoundBuffer::setVelocity(const platform::sndVector& velocity)
{
    record("velocity", fake_sound_vector(velocity));
    return platform::snd_ok;
}

SoundRecording::SoundRecording(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        files_.raw(std::string("soundfx/") + name, "RIFF");
    files_.start();
    // Settings are global, so they go back to their defaults before sound_init, whatever an
    // earlier test left.
    config_mgr.setupDefaults();
    auto device = std::make_unique<FakeSoundDevice>();
    // The pointer is taken before the move hands ownership to sound_device; device_ never frees
    // it.
    device_ = device.get();
    sound_device = std::move(device);
    sound_init();
    // Drops what sound_init logged, so the test's log starts empty.
    device_->log.clear();
}

SoundRecording::~SoundRecording()
{
    sound_device_delete();
    // The queue is global too, and names left in it would show up in the next test's voices.
    voice_queue.clear();
}

std::string SoundRecording::on_entry(int entry) const
{
    // The entry is used as an index unchecked, so it must be one the manager has.
    const platform::sndBuffer* const buffer = sound_manager->channels[entry].buffer;
    return buffer != nullptr ? buffer->name() : "";
}

std::vector<std::string> SoundRecording::voices() const
{
    std::vector<std::string> names;
    for (const QueuedSound& queued : voice_queue)
        names.push_back(queued.name);
    return names;
}

}  // namespace test_support
