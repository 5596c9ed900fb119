/*
 * Holds an uncompressed AVI in memory and copies single frames of it into renderer textures. A
 * successful open must come first: it keeps the file's bytes, sets the reader up on them and
 * publishes the picture's size and matching texture format. uploadFrame then locks a texture and
 * hands its memory to copy_video_frame, which turns each stored pixel into ARGB and packs that
 * into the locked format.
 */
#include "model/video_texture.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "core/file_layer.h"
#include "render/engine_log.h"
#include "render/gfx.h"

namespace gpu = platform::gpu;

namespace {

int video_texel_bytes(int format)
{
    switch (format) {
    case gpu::fmt_r8g8b8:
        return 3;
    case gpu::fmt_a8r8g8b8:
    case gpu::fmt_x8r8g8b8:
        return 4;
    case gpu::fmt_r5g6b5:
        return 2;
    default:
        return 0;
    }
}

// The stored pixel as 0xAARRGGBB, opaque; 16-bit pixels are R5G6B5 words.
uint32_t video_pixel(const uint8_t* p, int bit_count)
{
    // The top bits are repeated in the low ones so that full scale stays full scale: red 31
    // becomes 248 | 7 = 255, and red 16 becomes 128 | 4 = 132.
    if (bit_count == 16) {
        const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
        const uint32_t r = v >> 11 & 0x1F;
        const uint32_t g = v >> 5 & 0x3F;
        const uint32_t b = v & 0x1F;
        return 0xFF000000 | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    }
    return 0xFF000000 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

void video_put_texel(uint8_t* out, uint32_t argb, int format)
{
    if (format == gpu::fmt_r5g6b5) {
        // Each channel keeps its top bits, which undoes the widening in video_pixel: 132 >> 3 is
        // 16 again, so 16-bit frames reach R5G6B5 textures unchanged.
        const auto texel =
            static_cast<uint16_t>((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
        std::memcpy(out, &texel, 2);
        return;
    }
    out[0] = static_cast<uint8_t>(argb);
    out[1] = static_cast<uint8_t>(argb >> 8);
    out[2] = static_cast<uint8_t>(argb >> 16);
    // A 24-bit texel has no fourth byte; writing one would run into the next texel or past the
    // row.
    if (format != gpu::fmt_r8g8b8)
        out[3] = 0xFF;
}

bool video_name_allowed(const char* name)
{
    return name != nullptr && name[0] != '\0' && std::strpbrk(name, "/\\") == nullptr &&
           std::strstr(name, "..") == nullptr;
}

int video_failure(VideoTexture& video, const char* message, int code)
{
    engine_log.write(message);
    video.close();
    return code;
}

}  // namespace

void copy_video_frame(const platform::AviReader& video, int frame, uint8_t* texels, int format, int pitch,
    int columns, int rows)
{
    const int texelBytes = video_texel_bytes(format);
    const std::span<const uint8_t> stored = video.frame(frame);
    // An unknown format has a texel size of 0, which must not reach the division by texelBytes
    // below.
    if (texelBytes == 0 || stored.empty())
        return;
    const int pixelBytes = video.bitCount() / 8;
    // The smallest limit wins: a pitch of 256 bytes holds 64 four-byte texels, even if the texture
    // and video are wider. Texels beyond the copied area keep their contents.
    const int width = std::min({columns, video.width(), pitch / texelBytes});
    const int height = std::min(rows, video.height());
    for (int y = 0; y < height; ++y) {
        // In a bottom-up video 240 rows high, target row 0 reads stored row 239. The full video
        // height is used, so a shorter texture shows the top of the picture.
        const int storedRow = video.bottomUp() ? video.height() - 1 - y : y;
        const uint8_t* source = stored.data() + static_cast<size_t>(storedRow) * video.rowBytes();
        uint8_t* target = texels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x)
            video_put_texel(target + x * texelBytes, video_pixel(source + x * pixelBytes, video.bitCount()), format);
    }
}

int VideoTexture::open(const char* name)
{
    close();
    if (!video_name_allowed(name))
        return video_failure(*this, "Can't open AVI stream", 1);
    VfsFile file(std::string(name) + ".avi");
    const std::optional<std::span<const uint8_t>> bytes = file.readAll();
    if (!bytes)
        return video_failure(*this, "Can't open AVI stream", 1);
    // The reader is opened on the member copy, which outlasts the local file object.
    file_.assign(bytes->begin(), bytes->end());
    switch (reader_.open(file_)) {
    case platform::AviOpen::ok:
        break;
    case platform::AviOpen::unsupported:
        return video_failure(*this, "Can't open AVI frame", 2);
    case platform::AviOpen::bad_size:
        return video_failure(*this, "Can't get AVI stream info", 3);
    case platform::AviOpen::no_frames:
        return video_failure(*this, "Can't get AVI frame", 4);
    default:
        return video_failure(*this, "Can't open AVI stream", 1);
    }
    format = reader_.bitCount() == 16 ? gpu::fmt_r5g6b5
           : reader_.bitCount() == 24 ? gpu::fmt_r8g8b8
                                      : gpu::fmt_a8r8g8b8;
    width = reader_.width();
    height = reader_.height();
    isOpen = true;
    return 0;
}

void VideoTexture::close()
{
    // The reader is reset before the bytes it was opened on are cleared.
    reader_ = platform::AviReader();
    file_.clear();
    isOpen = false;
}

int VideoTexture::uploadFrame(int texture, int n, bool wrap)
{
    if (texture < 0) {
        engine_log.write("Attempt to write to empty surface!");
        return 4;
    }
    if (!isOpen) {
        engine_log.write("Trying to read uninitialized AVI stream!");
        return 1;
    }
    // With 10 frames, frame 23 wraps to 3; without wrapping the texture keeps its last picture and
    // the call still counts as done. Negative numbers pass this test and are refused next.
    if (n >= frameCount()) {
        if (!wrap)
            return 0;
        n %= frameCount();
    }
    if (n < 0) {
        engine_log.write("Can't get AVI frame");
        return 2;
    }
    int lockedFormat = 0;
    int pitch = 0;
    auto* const texels =
        renderer != nullptr ? static_cast<uint8_t*>(renderer->lockTexture(texture, &lockedFormat, &pitch)) : nullptr;
    if (texels == nullptr) {
        engine_log.write("Can't lock texture surface");
        return 3;
    }
    // Format and pitch come from the lock, so the copy follows the texture's real layout, not the
    // `format` member.
    copy_video_frame(reader_, n, texels, lockedFormat, pitch, renderer->textureWidth(texture),
        renderer->textureHeight(texture));
    renderer->unlockTexture(texture, 0);
    return 0;
}
