/*
 * Plays one sound on sources borrowed from the device. A play acquires a channel, resets its
 * source, then starts either the samples held in one OpenAL buffer or a stream whose pieces are
 * filled from its file. Volume, pan, position and velocity calls look the source up again by
 * channel and owner, so once the channel has gone to another play they return snd_stale instead of
 * changing a stranger's sound. A stream needs the device's update to keep running, since that
 * calls refill.
 */
#include "platform/audio/sound_buffer.h"

#include <sndfile.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/audio/sound_output.h"

namespace platform {

namespace {

// Four pieces of a quarter second and more each ride out a slow frame or two.
constexpr int stream_piece_frames = 16384;

float clamp_unit(float value, float low)
{
    return value < low ? low : (value > 1.0f ? 1.0f : value);
}

// A 2-D sound is placed on the unit circle in front of the listener (OpenAL's forward is -z).
void place_pan(ALuint source, float pan)
{
    // The pan must lie within -1..1, or the root would be taken of a negative number. A pan of 0.6
    // gives z = -0.8, so the distance stays 1.
    alSource3f(source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
}

}  // namespace

// Owns the open file and the four pieces; the source must have let go of the pieces before this is
// destroyed, as OpenAL refuses to delete buffers still in use.
struct sndBuffer::Stream {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    std::array<ALuint, 4> pieces{};
    std::vector<int16_t> scratch;
    bool loop = false;
    bool at_end = true;

    ~Stream()
    {
        alDeleteBuffers(ALsizei(pieces.size()), pieces.data());
        sf_close(file);
    }
};

std::unique_ptr<sndBuffer> sndDevice::createStream(const char* path)
{
    // Each failure below returns this buffer without a stream, not null; its play then answers
    // snd_no_sound.
    std::unique_ptr<sndBuffer> buffer(new sndBuffer(*this, path, true, false));
    SF_INFO info{};
    SNDFILE* file = off_ ? nullptr : sf_open(path, SFM_READ, &info);
    if (file == nullptr)
        return buffer;
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        sf_close(file);
        return buffer;
    }
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    auto stream = std::make_unique<sndBuffer::Stream>();
    stream->file = file;
    stream->info = info;
    alGetError();
    alGenBuffers(ALsizei(stream->pieces.size()), stream->pieces.data());
    if (alGetError() != AL_NO_ERROR) {
        // Zero names are ignored on deletion, so the stream's destructor only closes the file
        // here.
        stream->pieces = {};
        return buffer;
    }
    stream->scratch.resize(size_t(stream_piece_frames) * size_t(info.channels));
    buffer->stream_ = std::move(stream);
    return buffer;
}

sndBuffer::sndBuffer(sndDevice& device, const char* name, bool is_stream, bool is3d)
    : device_(device), name_(name != nullptr ? name : ""), is_stream_(is_stream), is3d_(is3d)
{
}

sndBuffer::~sndBuffer()
{
    // Sources must drop the samples or pieces first: OpenAL does not delete a buffer that is still
    // attached.
    device_.releaseOwner(this, al_buffer_);
    if (al_buffer_ == 0 && stream_ == nullptr)
        return;
    alGetError();
    stream_.reset();
    if (al_buffer_ != 0)
        alDeleteBuffers(1, &al_buffer_);
    if (alGetError() != AL_NO_ERROR)
        device_.fail("A sound buffer could not be released; sound effects are off");
}

unsigned int sndBuffer::liveSource() const
{
    return device_.source(channel_, this);
}

// An effect may sound on several channels at once, with channel_ following the newest; a stream
// has one file position and one set of pieces, so its earlier play is ended first.
int sndBuffer::play(bool loop, bool kept)
{
    if (al_buffer_ == 0 && stream_ == nullptr)
        return result_ = snd_no_sound;
    if (is_stream_)
        device_.release(channel_, this);  // a stream plays once at a time
    const sndChannel channel = device_.acquire(this, loop, kept);
    if (channel.index < 0)
        return result_ = snd_no_channel;
    channel_ = channel;
    // The source still carries settings from its last user, so they are set anew. Gain starts at 1
    // whatever the volume settings are; setVolume applies them after play.
    pan_ = 0.0f;
    const ALuint source = liveSource();
    alSourcef(source, AL_GAIN, 1.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    if (is3d_) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(source, AL_REFERENCE_DISTANCE, min_distance_);
        alSourcef(source, AL_MAX_DISTANCE, max_distance_);
        alSourcef(source, AL_ROLLOFF_FACTOR, device_.rolloff_scale_);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    } else {
        // Relative to the listener and without fall-off, a 2-D sound keeps its pan and loudness
        // wherever the listener goes.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        place_pan(source, 0.0f);
    }
    // A stream passes 0 here, which clears samples left by an earlier effect; OpenAL will not
    // queue pieces on a source holding such a buffer.
    device_.attach(channel, al_buffer_);
    if (stream_ != nullptr)
        return result_ = playStream(source, loop);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    return result_ = snd_ok;
}

int sndBuffer::stop()
{
    device_.release(channel_, this);
    return result_;
}

int sndBuffer::setVolume(float volume)
{
    const ALuint source = liveSource();
    if (source == 0)
        return result_ = snd_stale;
    alSourcef(source, AL_GAIN, clamp_unit(volume * device_.volumeScale(is_stream_), 0.0f));
    return result_ = snd_ok;
}

int sndBuffer::setPan(float pan)
{
    const ALuint source = liveSource();
    if (source == 0)
        return result_ = snd_stale;
    pan_ = clamp_unit(pan, -1.0f);
    if (!is3d_)
        place_pan(source, pan_);
    return result_ = snd_ok;
}

int sndBuffer::setMinDistance(float distance)
{
    min_distance_ = distance;
    return snd_ok;
}

int sndBuffer::setMaxDistance(float distance)
{
    max_distance_ = distance;
    return snd_ok;
}

namespace {

int source_vector(ALuint source, ALenum what, sndVector& out)
{
    if (source == 0)
        return snd_stale;
    sndVector al;
    alGetSource3f(source, what, &al.x, &al.y, &al.z);
    out = flip_z(al);
    return snd_ok;
}

int set_source_vector(ALuint source, ALenum what, const sndVector& value, bool is3d)
{
    if (source == 0)
        return snd_stale;
    // A 2-D sound keeps the place its pan gives it.
    if (is3d) {
        const sndVector al = flip_z(value);
        alSource3f(source, what, al.x, al.y, al.z);
    }
    return snd_ok;
}

}  // namespace

int sndBuffer::getPosition(sndVector& out) const
{
    return source_vector(liveSource(), AL_POSITION, out);
}

int sndBuffer::getVelocity(sndVector& out) const
{
    return source_vector(liveSource(), AL_VELOCITY, out);
}

int sndBuffer::setPosition(const sndVector& position)
{
    return set_source_vector(liveSource(), AL_POSITION, position, is3d_);
}

int sndBuffer::setVelocity(const sndVector& velocity)
{
    return set_source_vector(liveSource(), AL_VELOCITY, velocity, is3d_);
}

bool sndBuffer::isPlaying() const
{
    const ALuint source = liveSource();
    if (source == 0)
        return false;
    // A stream starved by a slow frame has stopped but goes on at the next refill.
    if (stream_ != nullptr && !stream_->at_end)
        return true;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

int sndBuffer::playStream(unsigned int source, bool loop)
{
    stream_->loop = loop;
    stream_->at_end = false;
    sf_seek(stream_->file, 0, SEEK_SET);
    // Looping is done in readPiece by rewinding the file; the source's own looping would repeat
    // the queued pieces.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    for (ALuint piece : stream_->pieces) {
        if (readPiece(piece) == 0)
            break;
        alSourceQueueBuffers(source, 1, &piece);
    }
    alSourcePlay(source);
    return snd_ok;
}

void sndBuffer::refill()
{
    const ALuint source = liveSource();
    if (source == 0 || stream_ == nullptr)
        return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint piece = 0;
        // Pieces come off in the order they were queued and go back at the tail, so the sound
        // stays in sequence; one that gets no frames stays off the queue.
        alSourceUnqueueBuffers(source, 1, &piece);
        if (readPiece(piece) > 0)
            alSourceQueueBuffers(source, 1, &piece);
    }
    // A source that ran dry stops by itself and does not resume when pieces are queued, so it is
    // started again.
    ALint state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (state != AL_PLAYING && queued > 0)
        alSourcePlay(source);
}

// Fills one piece from the file, from its start again when looping; 0 frames at the end.
int sndBuffer::readPiece(unsigned int al_buffer)
{
    Stream& stream = *stream_;
    const int channels = stream.info.channels;
    sf_count_t frames = 0;
    if (!stream.at_end) {
        frames = sf_readf_short(stream.file, stream.scratch.data(), stream_piece_frames);
        // With 10000 frames left in a looping file, the other 6384 come from its start, so the
        // seam falls inside a piece without a gap.
        if (frames < stream_piece_frames && stream.loop && sf_seek(stream.file, 0, SEEK_SET) == 0) {
            frames += sf_readf_short(stream.file, stream.scratch.data() + frames * channels,
                stream_piece_frames - frames);
        }
    }
    if (frames <= 0) {
        stream.at_end = true;
        return 0;
    }
    alBufferData(al_buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, stream.scratch.data(),
        ALsizei(frames * channels * sizeof(int16_t)), stream.info.samplerate);
    return int(frames);
}

}  // namespace platform
