// One sound of the device: an effect held in memory or a music stream, with the channel of its
// latest play. Settings go to that channel only while it still plays this buffer.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/sound_device.h"

namespace platform {

// The operations are virtual so that a test can stand a recording buffer in for the device's.
class sndBuffer {
public:
    virtual ~sndBuffer();
    sndBuffer(const sndBuffer&) = delete;
    sndBuffer& operator=(const sndBuffer&) = delete;

    // Starts a new play on a free channel. A kept play is never taken for another sound when the
    // pool is full (loops and streams never are either). Returns snd_ok when started.
    virtual int play(bool loop, bool kept = false);
    // Stops the latest play; returns the result recorded by the latest play, volume or pan.
    virtual int stop();
    // Gain v x the volume setting x 0.1, clamped to 0..1.
    virtual int setVolume(float volume);
    // -1 left to 1 right, for 2-D sounds.
    virtual int setPan(float pan);
    float getPan() const { return pan_; }

    // Distances of a 3-D sound's fall-off (inverse, clamped), used from its next play on.
    float getMinDistance() const { return min_distance_; }
    float getMaxDistance() const { return max_distance_; }
    virtual int setMinDistance(float distance);
    virtual int setMaxDistance(float distance);

    int getPosition(sndVector& out) const;
    int getVelocity(sndVector& out) const;
    virtual int setPosition(const sndVector& position);
    virtual int setVelocity(const sndVector& velocity);

    // False when it has ended, was stopped, its channel went to another sound or it never played.
    virtual bool isPlaying() const;
    // The latest play, and an earlier one made the latest again: the settings above go to the
    // latest play, so a buffer that plays in several places at once is told which one is meant.
    sndChannel latestPlay() const { return channel_; }
    void selectPlay(sndChannel play) { channel_ = play; }

    bool isStream() const { return is_stream_; }
    bool is3d() const { return is3d_; }
    const std::string& name() const { return name_; }

protected:
    sndBuffer(sndDevice& device, const char* name, bool is_stream, bool is3d);

private:
    friend class sndDevice;
    struct Stream;

    unsigned int liveSource() const;
    int playStream(unsigned int source, bool loop);
    void refill();
    int readPiece(unsigned int al_buffer);

    sndDevice& device_;
    std::string name_;
    bool is_stream_ = false;
    bool is3d_ = false;
    unsigned int al_buffer_ = 0;  // an effect's samples; 0 for streams and empty buffers
    std::unique_ptr<Stream> stream_;  // null for effects and unreadable streams
    sndChannel channel_;
    int result_ = snd_ok;
    float pan_ = 0.0f;
    float min_distance_ = 1.0f;
    float max_distance_ = 10000.0f;
};

}  // namespace platform
