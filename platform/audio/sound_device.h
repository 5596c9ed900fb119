// The sound card as the game uses it: one output with a 3-D listener, a pool of channels (OpenAL
// sources) that buffers play on, and the music streams refilled by `update`. Positions arrive in
// the game's left-handed axes (x right, y up, z forward).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct sndVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One play on the pool: the source's index and the generation it had when the play took it. A
// handle whose source has since been given to another play is stale and does nothing.
struct sndChannel {
    int index = -1;
    uint32_t generation = 0;
};

// Results of the device and buffer calls.
enum sndResult : int {
    snd_ok = 0,
    snd_no_channel = 1,  // the pool is full of sounds that may not be taken
    snd_no_sound = 2,  // the buffer holds nothing that plays
    snd_stale = 3,  // the play has ended or its channel was given to another
};

class sndBuffer;
struct sndOutput;

// Called with one line when the device fails after set-up; the device then plays nothing more.
using sndFailureReport = void (*)(const char* line);

class sndDevice {
public:
    static constexpr int channel_count = 100;

    // The default output; null, with the reason in failure, when there is none.
    static std::unique_ptr<sndDevice> open(std::string& failure);
    // An output mixed only on request (`render`), stereo float at the frequency: tests, benchmarks.
    static std::unique_ptr<sndDevice> open_loopback(int frequency, std::string& failure);
    virtual ~sndDevice();
    sndDevice(const sndDevice&) = delete;
    sndDevice& operator=(const sndDevice&) = delete;

    // An effect decoded from a whole file's bytes (WAV: PCM 8/16 bit, float, IMA or MS ADPCM); a
    // 3-D effect is mixed down to mono. Null when the bytes hold no sound that can be played.
    virtual std::unique_ptr<sndBuffer> createSound(const char* name, std::span<const uint8_t> bytes, bool is3d);
    // A 2-D stream of the file at path, read a piece at a time while it plays. A file that cannot
    // be read still gives a buffer, one that never plays.
    virtual std::unique_ptr<sndBuffer> createStream(const char* path);

    // Refills the playing streams; once per frame. Returns 0.
    virtual int update();

    int getListenerPosition(sndVector& out) const;
    virtual int setListenerPosition(const sndVector& position);
    int getListenerOrientation(sndVector& forward, sndVector& up) const;
    virtual int setListenerOrientation(const sndVector& forward, const sndVector& up);
    // Takes effect at the next play of each 3-D sound.
    int setRolloffScale(float scale);
    virtual int setDopplerScale(float scale);

    // The player's volume settings (0..10 and more): a buffer's volume v plays at v x setting x 0.1,
    // the music setting for streams, the effects setting otherwise.
    void setVolumeSettings(int effects, int music);
    void setFailureReport(sndFailureReport report) { failure_report_ = report; }

    // Mixes frames of interleaved stereo float samples into out (a loopback device only).
    void render(float* out, int frames);

protected:
    // A device with no output and no channels, for a test's recording device.
    sndDevice();

private:
    friend class sndBuffer;

    struct Slot {
        unsigned int source = 0;
        uint32_t generation = 0;
        sndBuffer* owner = nullptr;  // the buffer whose play holds the source, if any
        // The effect samples left on the source after a play: attaching samples costs the
        // library an allocation, so the next play of the same ones keeps them.
        unsigned int samples = 0;
        bool loop = false;
        bool kept = false;
        uint64_t started = 0;
    };

    explicit sndDevice(std::unique_ptr<sndOutput> output);

    bool slotBusy(const Slot& slot) const;
    int takeSlot() const;
    // A source for a new play of owner, detached from what it played before; index -1 when none.
    sndChannel acquire(sndBuffer* owner, bool loop, bool kept);
    // The source of a live handle of owner; 0 when the handle is stale.
    unsigned int source(sndChannel channel, const sndBuffer* owner) const;
    void detach(Slot& slot);
    // Puts the effect samples (0: none, as a stream needs) on the source of a live handle.
    void attach(sndChannel channel, unsigned int samples);
    void release(sndChannel channel, const sndBuffer* owner);
    // Stops the owner's plays and takes its samples off every source.
    void releaseOwner(const sndBuffer* owner, unsigned int samples);
    float volumeScale(bool stream) const;
    void fail(const char* line);

    std::unique_ptr<sndOutput> output_;
    std::vector<Slot> slots_;
    uint64_t plays_ = 0;
    sndVector listener_position_;
    sndVector listener_forward_{0.0f, 0.0f, 1.0f};
    sndVector listener_up_{0.0f, 1.0f, 0.0f};
    float rolloff_scale_ = 1.0f;
    int effects_volume_ = 10;
    int music_volume_ = 10;
    bool off_ = false;  // after a failure: nothing new is made or played
    sndFailureReport failure_report_ = nullptr;
};

}  // namespace platform
