// Reads the first video stream of a file frame by frame, scaled to RGBA of a chosen size.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

enum class VideoOpen {
    ok,
    unreadable,      // no such file, or no container the decoder knows
    no_video,        // the file has no video stream
    no_decoder,      // the stream's codec cannot be decoded here
};

struct VideoFrame {
    const uint8_t* rgba;  // width x height x 4 bytes, rows top first; valid until the next read
    int width;
    int height;
    double time_s;        // when the frame is due, from the start of the stream
};

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file; frames come out at out_width x out_height.
    VideoOpen open(const char* path, int out_width, int out_height);
    // The stream's own picture size (0 before a successful open).
    int native_width() const;
    int native_height() const;
    // Decodes the next frame; false at the end of the stream or on a decoding error.
    bool next_frame(VideoFrame& frame);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
