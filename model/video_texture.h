// A video shown as a texture: the frames of an uncompressed AVI file of the data tree, copied one
// at a time into a renderer texture in the texture's own format.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu/device_types.h"
#include "platform/video/avi_reader.h"

class VideoTexture {
public:
    VideoTexture() = default;
    ~VideoTexture() { close(); }
    VideoTexture(const VideoTexture&) = delete;
    VideoTexture& operator=(const VideoTexture&) = delete;

    // Opens "<name>.avi" by bare name through the file layer; a name with a path separator or
    // ".." is refused, so a model's text cannot reach outside the data tree. 0 when open, else
    // 1 no stream, 2 frames it cannot read, 3 a bad picture size, 4 no frame (each logged).
    int open(const char* name);
    void close();
    // Copies frame n into the texture, which was made at width x height in `format`. Past the
    // last frame it wraps when asked, else nothing changes (0). 0 when done, else 4 no texture,
    // 1 not open, 2 no such frame, 3 the texture does not lock (each logged).
    int uploadFrame(int texture, int n, bool wrap);
    int frameCount() const { return reader_.frameCount(); }

    int width = 0;
    int height = 0;
    bool isOpen = false;
    // The texture format matching the frames: R5G6B5, R8G8B8 or A8R8G8B8.
    int format = platform::gpu::fmt_a8r8g8b8;

private:
    std::vector<uint8_t> file_;
    platform::AviReader reader_;
};

// Copies video rows (stored bottom up or top down, `row_bytes` apart, 16, 24 or 32 bits a pixel)
// into texels of `format` (R8G8B8, A8R8G8B8, X8R8G8B8 or R5G6B5; others are left alone), row 0 at
// the top, `pitch` bytes a row, `columns` x `rows` texels.
void copy_video_frame(const platform::AviReader& video, int frame, uint8_t* texels, int format, int pitch,
    int columns, int rows);
