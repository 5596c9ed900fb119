#include "platform/video/avi_reader.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uint32_t avi_fourcc(const char (&code)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24;
}

constexpr uint32_t avi_riff = avi_fourcc("RIFF");
constexpr uint32_t avi_form = avi_fourcc("AVI ");
constexpr uint32_t avi_list = avi_fourcc("LIST");
constexpr uint32_t avi_hdrl = avi_fourcc("hdrl");
constexpr uint32_t avi_strl = avi_fourcc("strl");
constexpr uint32_t avi_strh = avi_fourcc("strh");
constexpr uint32_t avi_strf = avi_fourcc("strf");
constexpr uint32_t avi_vids = avi_fourcc("vids");
constexpr uint32_t avi_movi = avi_fourcc("movi");
constexpr uint32_t avi_rec = avi_fourcc("rec ");
constexpr uint32_t avi_bi_rgb = 0;
constexpr size_t avi_bitmap_header = 40;

// The caller has checked that four bytes are there.
uint32_t avi_u32(std::span<const uint8_t> file, size_t at)
{
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

struct AviChunk {
    uint32_t id;
    size_t data;
    size_t size;

    // The four-letter type that opens a list's data; 0 for a list too short to have one.
    uint32_t listType(std::span<const uint8_t> file) const { return size >= 4 ? avi_u32(file, data) : 0; }
};

// Visits each whole chunk of [begin, end) in order while visit returns true; a chunk whose
// length runs past the end stops the walk, except a list, which is cut to what is there (a
// file cut short in its frames still shows the frames before the cut).
template <class Visit>
void avi_walk(std::span<const uint8_t> file, size_t begin, size_t end, Visit visit)
{
    size_t at = begin;
    while (at <= end && end - at >= 8) {
        const uint32_t id = avi_u32(file, at);
        size_t size = avi_u32(file, at + 4);
        const size_t data = at + 8;
        if (size > end - data) {
            if (id == avi_list)
                visit(AviChunk{id, data, end - data});
            return;
        }
        if (!visit(AviChunk{id, data, size}))
            return;
        // Chunks start on even offsets.
        at = data + size + (size & 1);
    }
}

// The ids of a stream's frame chunks: "NNdb" (uncompressed) and "NNdc", NN its number.
bool avi_is_frame(uint32_t id, int stream)
{
    if (stream > 99)
        return false;
    const uint32_t number = static_cast<uint32_t>('0' + stream / 10) | static_cast<uint32_t>('0' + stream % 10) << 8;
    return (id & 0xFFFF) == number && ((id >> 16) == ('d' | 'b' << 8) || (id >> 16) == ('d' | 'c' << 8));
}

}  // namespace

AviOpen AviReader::open(std::span<const uint8_t> file)
{
    *this = AviReader();
    file_ = file;
    if (file.size() < 12 || avi_u32(file, 0) != avi_riff || avi_u32(file, 8) != avi_form)
        return AviOpen::not_avi;
    // A RIFF length past the end of the file reads what is there.
    const size_t end = std::min(file.size(), size_t{8} + avi_u32(file, 4));
    bool header = false;
    size_t moviBegin = 0;
    size_t moviEnd = 0;
    avi_walk(file, 12, end, [&](const AviChunk& chunk) {
        if (chunk.id != avi_list)
            return true;
        const uint32_t type = chunk.listType(file);
        if (type == avi_hdrl && !header) {
            readHeaderList(chunk.data + 4, chunk.data + chunk.size);
            header = true;
        } else if (type == avi_movi && moviEnd == 0) {
            moviBegin = chunk.data + 4;
            moviEnd = chunk.data + chunk.size;
        }
        return true;
    });
    if (!header)
        return AviOpen::not_avi;
    if (video_stream_ < 0 || !has_format_)
        return AviOpen::no_video;
    if (compression_ != avi_bi_rgb || (bit_count_ != 16 && bit_count_ != 24 && bit_count_ != 32))
        return AviOpen::unsupported;
    if (width_ <= 0 || width_ > avi_max_edge || height_ == 0 || height_ < -avi_max_edge || height_ > avi_max_edge)
        return AviOpen::bad_size;
    bottom_up_ = height_ > 0;
    height_ = bottom_up_ ? height_ : -height_;
    row_bytes_ = (static_cast<size_t>(width_) * static_cast<size_t>(bit_count_) + 31) / 32 * 4;
    findFrames(moviBegin, moviEnd);
    return frames_.empty() ? AviOpen::no_frames : AviOpen::ok;
}

void AviReader::readHeaderList(size_t begin, size_t end)
{
    int stream = 0;
    avi_walk(file_, begin, end, [&](const AviChunk& chunk) {
        if (chunk.id == avi_list && chunk.listType(file_) == avi_strl)
            readStreamList(chunk.data + 4, chunk.data + chunk.size, stream++);
        return true;
    });
}

// The first stream of type "vids" is the video; its "strf" chunk is a bitmap header.
void AviReader::readStreamList(size_t begin, size_t end, int stream)
{
    if (video_stream_ >= 0)
        return;
    bool video = false;
    avi_walk(file_, begin, end, [&](const AviChunk& chunk) {
        if (chunk.id == avi_strh && chunk.size >= 4)
            video = avi_u32(file_, chunk.data) == avi_vids;
        else if (chunk.id == avi_strf && video && chunk.size >= avi_bitmap_header) {
            const size_t headerSize = avi_u32(file_, chunk.data);
            if (headerSize < avi_bitmap_header || headerSize > chunk.size)
                return false;
            width_ = static_cast<int32_t>(avi_u32(file_, chunk.data + 4));
            height_ = static_cast<int32_t>(avi_u32(file_, chunk.data + 8));
            bit_count_ = static_cast<int>(avi_u32(file_, chunk.data + 12) >> 16);
            compression_ = avi_u32(file_, chunk.data + 16);
            has_format_ = true;
            video_stream_ = stream;
            return false;
        }
        return true;
    });
}

void AviReader::findFrames(size_t begin, size_t end)
{
    const size_t frameBytes = row_bytes_ * static_cast<size_t>(height_);
    bool whole = true;
    const auto take = [&](const AviChunk& chunk) {
        if (!avi_is_frame(chunk.id, video_stream_))
            return true;
        whole = chunk.size >= frameBytes;
        if (whole)
            frames_.push_back(chunk.data);
        return whole;
    };
    // Frames lie in the "movi" list or, one level down, in its "rec " lists.
    avi_walk(file_, begin, end, [&](const AviChunk& chunk) {
        if (chunk.id == avi_list && chunk.listType(file_) == avi_rec)
            avi_walk(file_, chunk.data + 4, chunk.data + chunk.size, take);
        else
            take(chunk);
        return whole;
    });
}

std::span<const uint8_t> AviReader::frame(int n) const
{
    if (n < 0 || n >= frameCount())
        return {};
    return file_.subspan(frames_[static_cast<size_t>(n)], row_bytes_ * static_cast<size_t>(height_));
}

}  // namespace platform
