// Reads RIFF AVI files whose first video stream holds uncompressed 16-, 24- or 32-bit frames, from
// a file image in memory (avi_reader.md describes the layout read). Every size, count and chunk
// length is checked against the image; a frame is handed out as a view into it, so reading a
// frame allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

enum class AviOpen {
    ok,
    not_avi,         // no RIFF "AVI " header, or a header list cut short
    no_video,        // no video stream with a picture format
    unsupported,     // compressed frames, or a depth other than 16, 24 or 32 bits
    bad_size,        // a picture size of 0, or one the limits refuse
    no_frames,       // no whole frame of the stream in the file
};

// The largest edge a video picture may have.
inline constexpr int avi_max_edge = 4096;

class AviReader {
public:
    // Reads the headers and finds the chunk of every whole frame; the image must outlive the
    // reader. A frame chunk shorter than the picture, or cut off by the end of the file, ends the
    // list of frames there.
    AviOpen open(std::span<const uint8_t> file);

    int width() const { return width_; }
    int height() const { return height_; }
    int bitCount() const { return bit_count_; }
    // Rows are stored from the bottom up unless the header's height is negative.
    bool bottomUp() const { return bottom_up_; }
    // Bytes from one stored row to the next: whole pixels padded to 4 bytes.
    size_t rowBytes() const { return row_bytes_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    // The stored rows of frame n (rowBytes() x height() bytes); empty for an index outside
    // 0..frameCount() - 1.
    std::span<const uint8_t> frame(int n) const;

private:
    void readHeaderList(size_t begin, size_t end);
    void readStreamList(size_t begin, size_t end, int stream);
    void findFrames(size_t begin, size_t end);

    std::span<const uint8_t> file_;
    int width_ = 0;
    int height_ = 0;
    int bit_count_ = 0;
    uint32_t compression_ = 0;
    bool bottom_up_ = true;
    size_t row_bytes_ = 0;
    int video_stream_ = -1;
    bool has_format_ = false;
    std::vector<size_t> frames_;  // offsets of the frames' pixel data in the image
};

}  // namespace platform
