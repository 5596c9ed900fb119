/*
 * Turns picture files and bitmaps in memory into device textures and surfaces. A file is read and
 * decoded, or taken from the prefetched pictures, and finish_texture_file then settles kind, pool,
 * format, size and levels from the request's flags; load_texture_file makes the device object from
 * that result. The steps before the object is made see the device only through a
 * TextureDeviceInfo. LoadBMPSurface works the other way round: it makes the object first and then
 * fills the levels that object turned out to have.
 */
#include "render/texture_files.h"

#include <algorithm>
#include <cstring>

#include "core/file_layer.h"
#include "platform/image/image_ops.h"
#include "render/d3d_enumeration.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "render/texture_entry.h"
#include "render/texture_prefetch.h"
#include "render/texture_upload.h"

namespace gpu = platform::gpu;
namespace image = platform::image;

namespace {

// An asked format and its substitutes in order of preference. Each row starts with the asked
// format itself, so an exact match wins.
struct FallbackRow {
    uint32_t asked;
    std::vector<uint32_t> candidates;
};

const std::vector<FallbackRow>& fallback_table()
{
    static const std::vector<FallbackRow> table = {
        {gpu::fmt_a4r4g4b4, {gpu::fmt_a4r4g4b4, gpu::fmt_a8r8g8b8, gpu::fmt_a1r5g5b5}},
        {gpu::fmt_a1r5g5b5, {gpu::fmt_a1r5g5b5, gpu::fmt_a8r8g8b8, gpu::fmt_a4r4g4b4}},
        {gpu::fmt_x1r5g5b5, {gpu::fmt_x1r5g5b5, gpu::fmt_a1r5g5b5, gpu::fmt_r5g6b5, gpu::fmt_r8g8b8,
                                gpu::fmt_x8r8g8b8, gpu::fmt_a8r8g8b8, gpu::fmt_a4r4g4b4}},
        {gpu::fmt_r5g6b5, {gpu::fmt_r5g6b5, gpu::fmt_x1r5g5b5, gpu::fmt_a1r5g5b5, gpu::fmt_r8g8b8,
                              gpu::fmt_x8r8g8b8, gpu::fmt_a8r8g8b8, gpu::fmt_a4r4g4b4}},
        {gpu::fmt_r8g8b8, {gpu::fmt_r8g8b8, gpu::fmt_x8r8g8b8, gpu::fmt_a8r8g8b8, gpu::fmt_r5g6b5,
                              gpu::fmt_x1r5g5b5, gpu::fmt_a1r5g5b5, gpu::fmt_a4r4g4b4}},
        {gpu::fmt_x8r8g8b8, {gpu::fmt_x8r8g8b8, gpu::fmt_r8g8b8, gpu::fmt_a8r8g8b8, gpu::fmt_r5g6b5,
                                gpu::fmt_x1r5g5b5, gpu::fmt_a1r5g5b5, gpu::fmt_a4r4g4b4}},
        {gpu::fmt_a8r8g8b8, {gpu::fmt_a8r8g8b8, gpu::fmt_a1r5g5b5, gpu::fmt_a4r4g4b4, gpu::fmt_r5g6b5}},
        {gpu::fmt_dxt1, {gpu::fmt_dxt1, gpu::fmt_a8r8g8b8}},
        {gpu::fmt_dxt3, {gpu::fmt_dxt3, gpu::fmt_dxt1, gpu::fmt_a8r8g8b8}},
    };
    return table;
}

bool supports(const std::vector<uint32_t>& formats, uint32_t format)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

std::string bare_name(const std::string& name)
{
    const size_t cut = name.find_last_of("\\/");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The format the decoded picture is written in. Block formats stay as stored when the device
// takes them; a picture in memory is compressed only into DXT1 when it is opaque (DXT1 has no
// room for its alpha) and otherwise stays A8R8G8B8, as does anything the converter cannot write.
uint32_t target_format(const image::Image& picture, uint32_t asked, bool blocksAccepted,
    const std::vector<uint32_t>& formats)
{
    const bool stored_blocks = gpu::format_is_block_compressed(picture.format);
    if (asked == 0)
        return stored_blocks && blocksAccepted ? picture.format : static_cast<uint32_t>(gpu::fmt_a8r8g8b8);
    if (gpu::format_is_block_compressed(asked)) {
        if (!blocksAccepted)
            return gpu::fmt_a8r8g8b8;
        // A picture already in blocks keeps its own block format even when another was asked for:
        // a DXT3 file asked for as DXT1 stays DXT3, which avoids a second lossy compression and
        // keeps its alpha.
        if (stored_blocks)
            return picture.format;
        if (asked == gpu::fmt_dxt1 && !image::is_opaque(picture))
            return gpu::fmt_a8r8g8b8;
        return supports(formats, asked) ? asked : static_cast<uint32_t>(gpu::fmt_a8r8g8b8);
    }
    // Uncompressed formats are checked against the converter alone, not against the device's list.
    return image::can_convert_to(asked) ? asked : static_cast<uint32_t>(gpu::fmt_a8r8g8b8);
}

// Brings the picture to its final levels in `format`: decompress where it must change, key,
// scale, build or trim the chain, then convert or compress.
void finish_picture(image::Image& picture, uint32_t format, uint32_t keyColour, uint32_t width, uint32_t height,
    uint32_t depth, bool mip)
{
    const bool resized = width != picture.width() || height != picture.height() || depth != picture.depth();
    // Keying, scaling and a change of format need plain pixels. If none of them is wanted, stored
    // blocks are left untouched.
    if (format != picture.format || keyColour != 0 || resized)
        image::decompress(picture);
    if (keyColour != 0)
        image::apply_colour_key(picture, keyColour);
    // Still compressed here means same format, same size and no key, so the stored levels are used
    // as they are and at most trimmed; no missing level is built.
    if (gpu::format_is_block_compressed(picture.format)) {
        image::keep_levels(picture, mip ? 0 : 1);
        return;
    }
    // Scaling comes before the chain, so that the lower levels are filtered from the final size.
    // Compressing or converting comes last, so that the filtering does not work on blocks.
    if (resized)
        image::resize(picture, width, height, depth);
    image::build_mip_chain(picture, mip ? 0 : 1);
    if (gpu::format_is_block_compressed(format))
        image::compress(picture, format);
    else
        image::convert(picture, format);
}

// Only face 0 of a cube picture becomes a flat texture.
void keep_first_face(image::Image& picture)
{
    if (picture.faces == 1)
        return;
    // Face 0's levels come first in the list, so cutting it to one face's count keeps just those:
    // 6 faces of 9 levels go from 54 entries to 9.
    const uint32_t levels = picture.levelCount();
    picture.levels.resize(levels);
    picture.faces = 1;
}

void copy_rows(const image::Level& level, uint32_t format, uint8_t* destination, int32_t pitch)
{
    copy_locked_rows(level.bytes.data(), gpu::format_pitch(format, level.width), gpu::format_rows(format, level.height),
        1, destination, pitch, 0);
}

// Logs the name for every failure and a reason for the codes listed; other codes add no second
// line.
void log_load_failure(const std::string& name, gpu::Result result)
{
    engine_log.writeText("Failed to load texture from file: ", name.c_str());
    switch (result) {
    case gpu::err_invalid_call: engine_log.write("died of invalid call."); break;
    case gpu::err_invalid_data: engine_log.write("died of invalid data."); break;
    case gpu::err_not_available: engine_log.write("died of not available somethings."); break;
    case gpu::err_out_of_memory: engine_log.write("died of not enough memory (not video memory)"); break;
    case gpu::err_out_of_video_memory: engine_log.write("died of out of video memory."); break;
    default: break;
    }
}

// Null tells the caller to log the format as a number instead.
const char* format_label(uint32_t format)
{
    switch (format) {
    case gpu::fmt_r8g8b8: return "Format : 888";
    case gpu::fmt_a8r8g8b8: return "Format : 8888";
    case gpu::fmt_r5g6b5: return "Format : 565";
    case gpu::fmt_x1r5g5b5: return "Format : 555";
    case gpu::fmt_a1r5g5b5: return "Format : 1555";
    case gpu::fmt_a4r4g4b4: return "Format : 4444";
    default: return nullptr;
    }
}

}  // namespace

// Collects what the decoding steps need to know of the device, so that they can run without the
// renderer. Block volumes count as supported if the device takes DXT2 volume textures, and as
// unsupported when there is no direct3d object.
TextureDeviceInfo texture_device_info(const GfxD3D& gfx)
{
    TextureDeviceInfo info;
    info.backBufferFormat = gfx.backBufferFormat();
    info.formats = gfx.supportedTextureFormats();
    info.blockVolumes = direct3d != nullptr &&
                        !gpu::failed(direct3d->check_device_format(0, gpu::devtype_hal, info.backBufferFormat, 0,
                            gpu::rtype_volumetexture, gpu::fmt_dxt2));
    return info;
}

StoredPicture read_picture_file(const std::string& name)
{
    StoredPicture stored;
    // A file that cannot be opened or read counts as not found, and one that cannot be decoded as
    // invalid data. load_texture_file relies on the difference: it logs the second but not the
    // first.
    VfsFile file(bare_name(name));
    const auto bytes = file.isOpen() ? file.readAll() : std::nullopt;
    if (!bytes)
        stored.result = gpu::err_not_found;
    else if (!image::decode(*bytes, stored.image))
        stored.result = gpu::err_invalid_data;
    return stored;
}

DecodedTexture decode_texture_file(const TextureRequest& request, const TextureDeviceInfo& device)
{
    return finish_texture_file(request, device, read_picture_file(request.name));
}

// Works on an already decoded picture, so prefetched files and files read on demand share the same
// rules. It takes the picture by value and moves it into the result; a failed read is passed on
// unchanged.
DecodedTexture finish_texture_file(const TextureRequest& request, const TextureDeviceInfo& device, StoredPicture stored)
{
    DecodedTexture decoded;
    if (gpu::failed(stored.result)) {
        decoded.result = stored.result;
        return decoded;
    }
    image::Image& picture = decoded.image;
    picture = std::move(stored.image);
    const uint32_t flags = request.flags;
    const bool volume = (flags & TEX_VOLUME) != 0;
    const bool mip = (flags & (TEX_NO_MIPMAPS | TEX_SURFACE)) == 0;
    // Default-pool textures and plain surfaces take the size given in the request and, unless
    // TEX_KEEP_FORMAT is set, the back buffer's format. Managed textures ignore the requested
    // size.
    const bool isExplicit = (flags & TEX_DEFAULT_POOL) != 0 || ((flags & TEX_SURFACE) != 0 && !volume);
    uint32_t format = request.format;
    if (isExplicit && (flags & TEX_KEEP_FORMAT) == 0)
        format = device.backBufferFormat;
    // finish_picture takes 0 as "no key".
    const uint32_t keyColour = (flags & TEX_COLOR_KEY) != 0 ? 0xff000000 : 0;
    if (!volume)
        keep_first_face(picture);

    uint32_t width = picture.width();
    uint32_t height = picture.height();
    uint32_t depth = picture.depth();
    if (volume) {
        decoded.kind = TextureObjectKind::volume;
        decoded.pool = gpu::pool_default;
        // Without block volumes the picture is written as A8R8G8B8 at half size in each direction,
        // an eighth of the texels. The lower bound keeps a side of 1 from becoming 0: 64x64x1
        // becomes 32x32x1.
        if (!device.blockVolumes) {
            width = std::max<uint32_t>(width / 2, 1);
            height = std::max<uint32_t>(height / 2, 1);
            depth = std::max<uint32_t>(depth / 2, 1);
        }
        // A format, not the parameter of the same name, whose image was moved out above. The
        // volume branch does not use the request's format.
        const uint32_t stored = gpu::format_is_block_compressed(picture.format) && device.blockVolumes
                                    ? picture.format
                                    : static_cast<uint32_t>(gpu::fmt_a8r8g8b8);
        finish_picture(picture, stored, keyColour, width, height, depth, mip);
        return decoded;
    }
    // A flat texture has one slice, so a file with more depth counts as resized and is scaled down
    // to one.
    depth = 1;
    // A size of 0 or less keeps the picture's own: a request of 256x0 for a 128x64 picture gives
    // 256x64.
    if (isExplicit) {
        if (request.width > 0)
            width = static_cast<uint32_t>(request.width);
        if (request.height > 0)
            height = static_cast<uint32_t>(request.height);
    }
    const bool surface = (flags & TEX_SURFACE) != 0;
    decoded.kind = surface ? TextureObjectKind::surface : TextureObjectKind::texture;
    // Default-pool objects are lost at a device reset and must be made again; managed ones survive
    // it.
    decoded.pool = surface || (flags & TEX_DEFAULT_POOL) != 0 ? gpu::pool_default : gpu::pool_managed;
    // Plain surfaces refuse block formats, so target_format gives them uncompressed pixels even
    // when the file is stored in blocks.
    const bool blocksAccepted = !surface;
    finish_picture(picture, target_format(picture, format, blocksAccepted, device.formats), keyColour, width,
        height, depth, mip);
    return decoded;
}

// The source is tightly packed, while the destination steps by its pitch, which may be wider. With
// 12-byte rows and a pitch of 16, rows are read from 0, 12, 24 and written to 0, 16, 32; the
// padding is not written. For block formats a row is a row of blocks.
void copy_locked_rows(const uint8_t* source, uint32_t rowBytes, uint32_t rows, uint32_t slices, uint8_t* destination,
    int32_t pitch, int32_t slicePitch)
{
    for (uint32_t z = 0; z < slices; ++z) {
        // The index is widened to a signed type first; multiplied as unsigned 32-bit values, a
        // negative pitch would wrap into a huge offset.
        uint8_t* const slice = destination + static_cast<ptrdiff_t>(z) * slicePitch;
        for (uint32_t y = 0; y < rows; ++y, source += rowBytes)
            std::memcpy(slice + static_cast<ptrdiff_t>(y) * pitch, source, rowBytes);
    }
}

gpu::Resource* load_texture_file(GfxD3D& gfx, const TextureRequest& request)
{
    // Prefetched pictures are looked up by bare name and carry their own result, so a failed
    // prefetch is reported as it stands and the file is not read again.
    std::optional<StoredPicture> prefetched = take_prefetched_picture(bare_name(request.name));
    DecodedTexture decoded = prefetched
                                 ? finish_texture_file(request, texture_device_info(gfx), std::move(*prefetched))
                                 : decode_texture_file(request, texture_device_info(gfx));
    if (decoded.result == gpu::err_not_found)
        return nullptr;
    // Copied out now because decoded is moved away when the object is made.
    gpu::Result result = decoded.result;
    gpu::Resource* object = nullptr;
    if (!gpu::failed(result) && gfx.device != nullptr)
        object = create_texture_object(*gfx.device, std::move(decoded), &result);
    // Covers a failed decode, a failed creation and a missing device, which is logged as an
    // invalid call.
    if (object == nullptr)
        log_load_failure(bare_name(request.name), gfx.device == nullptr ? gpu::err_invalid_call : result);
    return object;
}

// Takes the first supported candidate of the asked format's row. For X1R5G5B5 on a device with
// only R5G6B5 and A8R8G8B8, the first two candidates fail and R5G6B5 is chosen. 0 means that no
// candidate is supported or that the format has no row.
uint32_t bitmap_texture_format(uint32_t asked, const std::vector<uint32_t>& supported)
{
    for (const FallbackRow& row : fallback_table()) {
        if (row.asked != asked)
            continue;
        for (const uint32_t candidate : row.candidates) {
            if (supports(supported, candidate))
                return candidate;
        }
        break;
    }
    engine_log.write("Can't find texture format!");
    return 0;
}

// True for the kinds whose pixels LoadBMPSurface copies. The three flags here are those that make
// it return before the copy, so the two must change together.
bool bitmap_pixels_read(uint32_t flags)
{
    return (flags & (TEX_SURFACE | TEX_BITMAP_SURFACE | TEX_RENDER_TARGET)) == 0;
}

// `format` is both input and output: it comes in as the asked format and may be replaced by the
// one chosen here. With a surface flag set, `error` must not be null, since a failed creation is
// written through it.
gpu::Resource* LoadBMPSurface(GfxD3D& gfx, const GfxBitmap* bitmap, uint32_t& format, uint32_t flags,
    gpu::Result* error)
{
    // The bits must be present even for the kinds that use nothing but the bitmap's size.
    if (bitmap == nullptr || bitmap->bits == nullptr) {
        engine_log.write("Zero surface!");
        return nullptr;
    }
    if (bitmap->width <= 0 || bitmap->height <= 0) {
        engine_log.write("Zero bitmap width or height!");
        return nullptr;
    }
    if (gfx.device == nullptr)
        return nullptr;
    gpu::Device& device = *gfx.device;
    const auto width = static_cast<uint32_t>(bitmap->width);
    const auto height = static_cast<uint32_t>(bitmap->height);
    // Surfaces take the back buffer's format whatever was asked. If both flags are set,
    // TEX_BITMAP_SURFACE decides the kind and TEX_SURFACE still has it cleared.
    if ((flags & (TEX_SURFACE | TEX_BITMAP_SURFACE)) != 0) {
        format = gfx.backBufferFormat();
        gpu::Surface* surface = nullptr;
        const gpu::Result result =
            (flags & TEX_BITMAP_SURFACE) != 0
                ? device.create_render_target(width, height, format, gpu::multisample_none, 0, true, &surface)
                : device.create_offscreen_plain_surface(width, height, format, gpu::pool_default, &surface);
        if (gpu::failed(result)) {
            *error = result;
            return nullptr;
        }
        if ((flags & TEX_SURFACE) != 0)
            device.color_fill(surface, nullptr, 0);
        return surface;
    }
    if ((flags & TEX_KEEP_FORMAT) == 0)
        format = bitmap_texture_format(format, gfx.supportedTextureFormats());
    const bool target = (flags & TEX_RENDER_TARGET) != 0;
    // A target takes the frame's format unless it was asked to keep its own (one whose alpha is read).
    const uint32_t made = target && (flags & TEX_KEEP_FORMAT) == 0 ? gfx.backBufferFormat() : format;
    gpu::Texture* texture = nullptr;
    // 0 asks the device for the full chain down to 1x1; targets and textures without mipmaps get
    // one level.
    const uint32_t levels = target || (flags & TEX_NO_MIPMAPS) != 0 ? 1 : 0;
    const uint32_t usage = target ? static_cast<uint32_t>(gpu::usage_rendertarget) : 0;
    // Direct3D does not allow render targets in the managed pool, so a target goes to the default
    // pool and is lost with a reset.
    const gpu::Result result = device.create_texture(width, height, levels, usage, made,
        target ? gpu::pool_default : gpu::pool_managed, &texture);
    if (gpu::failed(result)) {
        engine_log.writeText("LoadBMPSurface: can't create surface: ", gpu::error_name(result));
        if (const char* label = format_label(made))
            engine_log.write(label);
        else
            engine_log.writeInt("Format : Unknown - see for yourself : ", made);
        return nullptr;
    }
    // A target is drawn into later, so the bitmap's pixels are not copied to it.
    if (target)
        return texture;
    // The bitmap's rows become the top level; the lower levels are filtered from it.
    image::Image picture;
    // The bitmap is read as 4 bytes per pixel. Its rows are packed together here, because its
    // pitch may differ from width * 4.
    picture.format = gpu::fmt_a8r8g8b8;
    image::Level top{width, height, 1, std::vector<uint8_t>(size_t{width} * height * 4)};
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&top.bytes[size_t{y} * width * 4], bitmap->bits + static_cast<ptrdiff_t>(y) * bitmap->pitch,
            size_t{width} * 4);
    picture.levels.push_back(std::move(top));
    // The texture's own level count is used, so the picture gets as many levels as the device
    // made.
    image::build_mip_chain(picture, texture->level_count());
    if (gpu::format_is_block_compressed(made))
        image::compress(picture, made);
    else
        image::convert(picture, made);
    for (uint32_t i = 0; i < texture->level_count() && i < picture.levelCount(); ++i) {
        // A level that cannot be locked is skipped and the rest are still filled.
        gpu::LockedRect locked{};
        if (gpu::failed(texture->lock_rect(i, &locked, nullptr, 0)))
            continue;
        copy_rows(picture.level(0, i), made, static_cast<uint8_t*>(locked.bits), locked.pitch);
        texture->unlock_rect(i);
    }
    return texture;
}

// Gives the size and format of the top level; a volume's depth is not reported. The object must
// not be null, and what is not a surface, volume or cube is taken to be a flat texture.
TextureObjectDesc describe_texture_object(gpu::Resource* object)
{
    switch (object->type()) {
    case gpu::rtype_surface: {
        const gpu::SurfaceDesc desc = static_cast<gpu::Surface*>(object)->desc();
        return {desc.width, desc.height, desc.format};
    }
    case gpu::rtype_volumetexture: {
        gpu::VolumeDesc desc{};
        static_cast<gpu::VolumeTexture*>(object)->level_desc(0, &desc);
        return {desc.width, desc.height, desc.format};
    }
    case gpu::rtype_cubetexture: {
        gpu::SurfaceDesc desc{};
        static_cast<gpu::CubeTexture*>(object)->level_desc(0, &desc);
        return {desc.width, desc.height, desc.format};
    }
    default: {
        gpu::SurfaceDesc desc{};
        static_cast<gpu::Texture*>(object)->level_desc(0, &desc);
        return {desc.width, desc.height, desc.format};
    }
    }
}

// Rebuilds the levels below the top from the top level's present pixels. Block formats, A8R8G8B8
// and X8R8G8B8 are handled; other formats return ok with their levels unchanged.
gpu::Result regenerate_lower_levels(gpu::Texture& texture)
{
    gpu::SurfaceDesc desc{};
    gpu::Result result = texture.level_desc(0, &desc);
    if (gpu::failed(result))
        return result;
    const bool blocks = gpu::format_is_block_compressed(desc.format);
    if (!blocks && desc.format != gpu::fmt_a8r8g8b8 && desc.format != gpu::fmt_x8r8g8b8)
        return gpu::ok;
    image::Image picture;
    // X8R8G8B8 has the same byte layout as A8R8G8B8, so its pixels can be filtered under that
    // name.
    picture.format = blocks ? desc.format : static_cast<uint32_t>(gpu::fmt_a8r8g8b8);
    image::Level top{desc.width, desc.height, 1,
        std::vector<uint8_t>(image::level_size(desc.format, desc.width, desc.height, 1))};
    gpu::LockedRect locked{};
    result = texture.lock_rect(0, &locked, nullptr, gpu::lock_readonly);
    if (gpu::failed(result))
        return result;
    const uint32_t row = gpu::format_pitch(desc.format, desc.width);
    // For block formats this counts rows of blocks: a 64x64 DXT1 level is 16 rows of 128 bytes.
    for (uint32_t y = 0; y < gpu::format_rows(desc.format, desc.height); ++y)
        std::memcpy(&top.bytes[size_t{y} * row], static_cast<const uint8_t*>(locked.bits) + ptrdiff_t{y} * locked.pitch,
            row);
    texture.unlock_rect(0);
    picture.levels.push_back(std::move(top));
    // The levels must be filtered from pixels, not blocks, so blocks are unpacked first and packed
    // again after the chain is built.
    image::decompress(picture);
    image::build_mip_chain(picture, texture.level_count());
    if (blocks)
        image::compress(picture, desc.format);
    // Starts at 1: the top level in the texture is not written back, so it loses nothing to the
    // second compression. A texture with one level is left as it was.
    for (uint32_t i = 1; i < texture.level_count() && i < picture.levelCount(); ++i) {
        result = texture.lock_rect(i, &locked, nullptr, 0);
        // Stops at the first level that cannot be locked; the levels written before it keep their
        // new contents.
        if (gpu::failed(result))
            return result;
        copy_rows(picture.level(0, i), picture.format, static_cast<uint8_t*>(locked.bits), locked.pitch);
        texture.unlock_rect(i);
    }
    return gpu::ok;
}
