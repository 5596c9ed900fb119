/*
 * Builds a whole uncompressed AVI in one growing byte vector. Chunks are opened with a zero length
 * that is patched on closing, so nested lists must be closed innermost first. The stream headers
 * come first, then the frames, whose starting places are noted on the way, then an index made from
 * those notes. Pixels come from the caller's callback, asked in stored row order.
 */
#include "tools/data_writers/avi_writer.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace {

class AviBytes {
public:
    void u16(uint32_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void id(std::string_view code) { bytes.insert(bytes.end(), code.begin(), code.end()); }
    // Opens a chunk (or a list, with its type) and gives the place of its length.
    size_t open(std::string_view code, std::string_view listType = {})
    {
        id(code);
        const size_t at = bytes.size();
        u32(0);
        id(listType);
        return at;
    }
    void close(size_t at)
    {
        const auto length = static_cast<uint32_t>(bytes.size() - at - 4);
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
        // RIFF chunks start on even offsets: a length of 5 gets one pad byte, which this length
        // omits but the enclosing list's length, patched later, includes.
        if (length % 2 != 0)
            bytes.push_back(0);
    }

    std::vector<uint8_t> bytes;
};

void avi_put_pixel(AviBytes& out, uint32_t argb, int bit_count)
{
    if (bit_count == 16) {
        // 0xFF8040 packs to 0xF800 | 0x0400 | 0x0008 = 0xF408; the low bits of each channel are
        // cut off.
        out.u16((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
        return;
    }
    for (const int shift : {0, 8, 16})
        out.bytes.push_back(static_cast<uint8_t>(argb >> shift));
    if (bit_count == 32)
        out.bytes.push_back(0);
}

}  // namespace

std::vector<uint8_t> avi_file_image(int width, int height, int bit_count, int frame_count, bool bottom_up,
    const AviPixel& pixel)
{
    // Rows are padded to four bytes: 3 pixels at 24 bits fill 9 bytes, and (72 + 31) / 32 * 4
    // gives 12.
    const auto row_bytes = static_cast<uint32_t>((width * bit_count + 31) / 32 * 4);
    const uint32_t frame_bytes = row_bytes * static_cast<uint32_t>(height);
    AviBytes out;
    const size_t riff = out.open("RIFF", "AVI ");
    const size_t hdrl = out.open("LIST", "hdrl");
    const size_t avih = out.open("avih");
    // 100000 microseconds a frame is 10 frames a second, which the scale 1 and rate 10 in strh
    // must match.
    for (const uint32_t v : {100000u, frame_bytes * 10, 0u, 0x10u, static_cast<uint32_t>(frame_count), 0u, 1u,
             frame_bytes, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0u, 0u, 0u, 0u})
        out.u32(v);
    out.close(avih);
    const size_t strl = out.open("LIST", "strl");
    const size_t strh = out.open("strh");
    out.id("vids");
    out.u32(0);
    for (const uint32_t v : {0u, 0u, 0u, 1u, 10u, 0u, static_cast<uint32_t>(frame_count), frame_bytes, 0xFFFFFFFFu, 0u})
        out.u32(v);
    for (const uint32_t v : {0u, 0u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        out.u16(v);
    out.close(strh);
    const size_t strf = out.open("strf");
    // A positive height marks bottom-up rows and a negative one top-down, so the sign must agree
    // with the row order used for the frames.
    for (const uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(bottom_up ? height : -height)})
        out.u32(v);
    out.u16(1);
    out.u16(static_cast<uint32_t>(bit_count));
    for (const uint32_t v : {0u, frame_bytes, 0u, 0u, 0u, 0u})
        out.u32(v);
    out.close(strf);
    out.close(strl);
    out.close(hdrl);
    const size_t movi = out.open("LIST", "movi");
    std::vector<uint32_t> offsets;
    for (int f = 0; f < frame_count; ++f) {
        // Offsets count from the list type, four bytes past the length's place, so the first frame
        // is at 4.
        offsets.push_back(static_cast<uint32_t>(out.bytes.size() - movi - 4));
        const size_t chunk = out.open("00db");
        for (int row = 0; row < height; ++row) {
            const int y = bottom_up ? height - 1 - row : row;
            const size_t start = out.bytes.size();
            for (int x = 0; x < width; ++x)
                avi_put_pixel(out, pixel(f, x, y), bit_count);
            out.bytes.resize(start + row_bytes, 0);
        }
        out.close(chunk);
    }
    out.close(movi);
    const size_t idx1 = out.open("idx1");
    for (const uint32_t offset : offsets) {
        out.id("00db");
        out.u32(0x10);
        out.u32(offset);
        out.u32(frame_bytes);
    }
    out.close(idx1);
    out.close(riff);
    // A member is not moved implicitly on return; std::move avoids copying the whole video.
    return std::move(out.bytes);
}
