/*
 * Owns the audio output and a fixed pool of OpenAL sources that the sounds share. A play acquires
 * a slot and gets back a channel, the slot's index plus a generation number, through which the
 * sound finds its source again until the slot passes to another play. Slots point to their sounds
 * without owning them, and sounds refer back to the device, so the sounds have to be destroyed
 * before it. update has to run regularly to keep streams fed.
 */
#include "platform/audio/sound_device.h"

#include "platform/audio/sound_buffer.h"
#include "platform/audio/sound_decode.h"
#include "platform/audio/sound_output.h"

namespace platform {

sndOutput::~sndOutput()
{
    // A context must not be current when destroyed, and a device does not close while it has a
    // context, hence the order.
    alcMakeContextCurrent(nullptr);
    if (context != nullptr)
        alcDestroyContext(context);
    if (device != nullptr)
        alcCloseDevice(device);
}

namespace {

// Makes the context current and sets the fall-off and doppler every play relies on.
bool device_start(sndOutput& output, const ALCint* attributes, std::string& failure)
{
    output.context = alcCreateContext(output.device, attributes);
    if (output.context == nullptr || alcMakeContextCurrent(output.context) == ALC_FALSE) {
        failure = "the audio context could not be made";
        return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(1.0f);
    return true;
}

}  // namespace

sndDevice::sndDevice() = default;

sndDevice::sndDevice(std::unique_ptr<sndOutput> output) : output_(std::move(output))
{
    slots_.reserve(channel_count);
    for (int i = 0; i < channel_count; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // When the library grants fewer sources than asked for, the pool stays smaller, even
        // empty, and takeSlot has fewer to choose from.
        if (alGetError() != AL_NO_ERROR)
            break;
        slots_.push_back(Slot{source});
    }
}

std::unique_ptr<sndDevice> sndDevice::open(std::string& failure)
{
    auto output = std::make_unique<sndOutput>();
    output->device = alcOpenDevice(nullptr);
    if (output->device == nullptr) {
        failure = "no audio output device could be opened";
        return nullptr;
    }
    if (!device_start(*output, nullptr, failure))
        return nullptr;
    return std::unique_ptr<sndDevice>(new sndDevice(std::move(output)));
}

std::unique_ptr<sndDevice> sndDevice::open_loopback(int frequency, std::string& failure)
{
    // Loopback is an extension, so its functions are looked up at run time and may be absent.
    const auto open_loopback_device =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto output = std::make_unique<sndOutput>();
    output->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open_loopback_device == nullptr || output->render == nullptr) {
        failure = "the audio library has no loopback output";
        return nullptr;
    }
    output->device = open_loopback_device(nullptr);
    if (output->device == nullptr) {
        failure = "the loopback output could not be opened";
        return nullptr;
    }
    // Pairs of name and value, ended by 0. Stereo floats mean that render writes two floats per
    // frame into its buffer.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
        ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
    if (!device_start(*output, attributes, failure))
        return nullptr;
    return std::unique_ptr<sndDevice>(new sndDevice(std::move(output)));
}

sndDevice::~sndDevice()
{
    // Runs before output_ is destroyed, so the context still exists for these calls.
    for (Slot& slot : slots_) {
        detach(slot);
        alDeleteSources(1, &slot.source);
    }
}

std::unique_ptr<sndBuffer> sndDevice::createSound(const char* name, std::span<const uint8_t> bytes, bool is3d)
{
    DecodedSound sound;
    // 3-D sounds are mixed to mono because OpenAL places only mono buffers in space.
    if (off_ || !decode_sound(bytes, is3d, sound))
        return nullptr;
    std::unique_ptr<sndBuffer> buffer(new sndBuffer(*this, name, false, is3d));
    alGetError();
    alGenBuffers(1, &buffer->al_buffer_);
    alBufferData(buffer->al_buffer_, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
        sound.samples.data(), ALsizei(sound.samples.size() * sizeof(int16_t)), sound.frequency);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    return buffer;
}

int sndDevice::update()
{
    // Four pieces of 16384 frames last about 1.5 s at 44100 Hz; a longer gap between updates
    // starves the stream until the next one.
    for (Slot& slot : slots_) {
        if (slot.owner != nullptr && slot.owner->isStream())
            slot.owner->refill();
    }
    return 0;
}

int sndDevice::getListenerPosition(sndVector& out) const
{
    out = listener_position_;
    return snd_ok;
}

int sndDevice::setListenerPosition(const sndVector& position)
{
    // Kept in the caller's axes for the getter; only OpenAL gets the flipped copy.
    listener_position_ = position;
    const sndVector al = flip_z(position);
    alListener3f(AL_POSITION, al.x, al.y, al.z);
    return snd_ok;
}

int sndDevice::getListenerOrientation(sndVector& forward, sndVector& up) const
{
    forward = listener_forward_;
    up = listener_up_;
    return snd_ok;
}

int sndDevice::setListenerOrientation(const sndVector& forward, const sndVector& up)
{
    listener_forward_ = forward;
    listener_up_ = up;
    const sndVector f = flip_z(forward);
    const sndVector u = flip_z(up);
    const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
    return snd_ok;
}

int sndDevice::setRolloffScale(float scale)
{
    // Read when a 3-D sound starts, so sounds already playing keep their fall-off.
    rolloff_scale_ = scale;
    return snd_ok;
}

int sndDevice::setDopplerScale(float scale)
{
    alDopplerFactor(scale);
    return snd_ok;
}

void sndDevice::setVolumeSettings(int effects, int music)
{
    effects_volume_ = effects;
    music_volume_ = music;
}

void sndDevice::render(float* out, int frames)
{
    // Only a loopback output has render; otherwise out is left as it was.
    if (output_ != nullptr && output_->render != nullptr)
        output_->render(output_->device, out, frames);
}

bool sndDevice::slotBusy(const Slot& slot) const
{
    if (slot.owner == nullptr)
        return false;
    // A starved stream's source has stopped, but the stream still needs its slot, so the stream
    // itself is asked.
    if (slot.owner->isStream())
        return slot.owner->isPlaying();
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// A free source, else the oldest one-shot that may be taken; -1 when every source holds a loop,
// a stream or a kept play.
int sndDevice::takeSlot() const
{
    int oldest = -1;
    for (int i = 0; i < int(slots_.size()); ++i) {
        const Slot& slot = slots_[size_t(i)];
        if (!slotBusy(slot))
            return i;
        const bool takeable = !slot.loop && !slot.kept && !slot.owner->isStream();
        // With busy one-shots started as plays 7, 4 and 9, the one numbered 4 is taken.
        if (takeable && (oldest < 0 || slot.started < slots_[size_t(oldest)].started))
            oldest = i;
    }
    return oldest;
}

sndChannel sndDevice::acquire(sndBuffer* owner, bool loop, bool kept)
{
    const int index = off_ ? -1 : takeSlot();
    if (index < 0)
        return {};
    Slot& slot = slots_[size_t(index)];
    detach(slot);
    slot.owner = owner;
    slot.loop = loop;
    slot.kept = kept;
    slot.started = ++plays_;
    // Makes channels from earlier plays in this slot stale, even those of the same sound, which
    // the owner alone could not tell apart.
    ++slot.generation;
    return {index, slot.generation};
}

unsigned int sndDevice::source(sndChannel channel, const sndBuffer* owner) const
{
    if (channel.index < 0 || channel.index >= int(slots_.size()))
        return 0;
    const Slot& slot = slots_[size_t(channel.index)];
    return slot.generation == channel.generation && slot.owner == owner ? slot.source : 0;
}

void sndDevice::detach(Slot& slot)
{
    // Stopped first, since OpenAL does not change the buffer of a playing source. An effect's
    // samples stay attached, and slot.samples keeps note of them.
    alSourceStop(slot.source);
    // A stream's pieces come off with it; they belong to the stream alone.
    if (slot.owner != nullptr && slot.owner->isStream())
        alSourcei(slot.source, AL_BUFFER, 0);
    slot.owner = nullptr;
}

void sndDevice::attach(sndChannel channel, unsigned int samples)
{
    Slot& slot = slots_[size_t(channel.index)];
    if (slot.samples == samples)
        return;
    alSourcei(slot.source, AL_BUFFER, ALint(samples));
    slot.samples = samples;
}

void sndDevice::release(sndChannel channel, const sndBuffer* owner)
{
    if (source(channel, owner) != 0)
        detach(slots_[size_t(channel.index)]);
}

void sndDevice::releaseOwner(const sndBuffer* owner, unsigned int samples)
{
    // Samples may remain attached to slots that no longer have an owner, so each slot is checked
    // for them as well as for the owner.
    for (Slot& slot : slots_) {
        if (slot.owner == owner)
            detach(slot);
        if (samples != 0 && slot.samples == samples) {
            alSourcei(slot.source, AL_BUFFER, 0);
            slot.samples = 0;
        }
    }
}

float sndDevice::volumeScale(bool stream) const
{
    return float(stream ? music_volume_ : effects_volume_) * 0.1f;
}

void sndDevice::fail(const char* line)
{
    if (off_)
        return;
    // Set before the report, so later failures are not reported again; from here on acquire gives
    // no channel and createSound no sound.
    off_ = true;
    for (Slot& slot : slots_)
        alSourceStop(slot.source);
    if (failure_report_ != nullptr)
        failure_report_(line);
}

}  // namespace platform
