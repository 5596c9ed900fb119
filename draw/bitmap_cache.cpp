/*
 * Loads pictures by name and keeps them in one singly linked list, newest load first, until they
 * are purged or freed. bitmap_load searches the list and on a miss picks a loader by source type;
 * the loaders fill a record made by bitmap_new, and only bitmap_load links it in. bitmap_purge
 * advances the global clock, which is copied into a record at creation, lookup and touch, so idle
 * time can be measured. A listed record is freed through bitmap_free, which unlinks it and nulls
 * the slot arrays; pointers held elsewhere must not outlive that.
 */
#include "draw/bitmap_cache.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "draw/image_readers.h"
#include "render/gfx.h"

Bitmap* bitmap_list = nullptr;
int bitmap_clock = 0;
Bitmap* icon_bitmaps[icon_sheet_count] = {};
Bitmap* planet_textures[planet_texture_slots] = {};
Bitmap* damage_texture_nodes[damage_texture_count] = {};

namespace {

constexpr const char* alloc_source = "bitmap";

// The match is by name alone, so a hit comes back in the format and with the flags of its first
// load, whatever the caller now asks for.
Bitmap* find_cached(const char* name)
{
    for (Bitmap* b = bitmap_list; b != nullptr; b = b->next) {
        if (b->name != nullptr && strcasecmp(b->name, name) == 0)
            return b;
    }
    return nullptr;
}

// Frees the pixels and the record without touching the cache list.
void bitmap_destroy(Bitmap* bitmap)
{
    // All rows share one buffer, so freeing rows[0] releases every pixel; it is null for a record
    // without pixels, which free accepts. The name and row table go with the record itself.
    if (bitmap->rows != nullptr)
        std::free(bitmap->rows[0]);
    bitmap->~Bitmap();
    ::operator delete(static_cast<void*>(bitmap));
}

// The flag bit of a format the readers convert to; -1 for any other format.
int converted_format_flag(int format)
{
    switch (format) {
    case PIXELS_8888:
        return BITMAP_8888;
    case PIXELS_1555:
        return BITMAP_1555;
    case PIXELS_565:
        return BITMAP_565;
    default:
        return -1;
    }
}

Bitmap* load_tga(const char* name, std::span<const uint8_t> file, int format, int flags)
{
    TgaImage image;
    if (!tga_parse(image, file))
        return nullptr;
    // A format without a conversion gets two-byte pixels whose rows stay unset.
    const int converted = converted_format_flag(format);
    const int pixelFlags = converted >= 0 ? converted : BITMAP_1555;
    Bitmap* bitmap = bitmap_new(image.width, image.height, name, flags | pixelFlags | BITMAP_FROM_FILE, false);
    // The record is not in the list yet, so a failed decode is undone with bitmap_destroy instead
    // of bitmap_free.
    if (!tga_decode(image, *bitmap, format)) {
        bitmap_destroy(bitmap);
        return nullptr;
    }
    return bitmap;
}

Bitmap* load_bmp(const char* name, std::span<const uint8_t> file, int format, int flags)
{
    // Format 0 keeps the palette indices, one byte a pixel.
    const int pixelFlags = format == PIXELS_INDEXED ? 0 : converted_format_flag(format);
    if (pixelFlags < 0)
        return nullptr;
    BmpImage image;
    if (!bmp_parse(image, file))
        return nullptr;
    // A BMP height is negative when its rows are stored top-down; the record takes the absolute
    // value.
    Bitmap* bitmap =
        bitmap_new(image.width, std::abs(image.height), name, flags | pixelFlags | BITMAP_FROM_FILE, false);
    bmp_decode(image, *bitmap, format);
    return bitmap;
}

Bitmap* load_file(const char* name, int type, int format, int flags)
{
    VfsFile file(name);
    if (!file.isOpen())
        return nullptr;
    const std::optional<std::span<const uint8_t>> bytes = file.readAll();
    if (!bytes)
        return nullptr;
    return type == BITMAP_TYPE_TGA ? load_tga(name, *bytes, format, flags) : load_bmp(name, *bytes, format, flags);
}

Bitmap* load_texture(const char* name, int flags)
{
    if (renderer == nullptr)
        return nullptr;
    const int texture = renderer->loadTexture(name, 0, 0, 0, 0);
    if (texture < 0)
        return nullptr;
    // Width 0 and noPixels leave a single null row slot. The height is replaced afterwards without
    // growing the row table, so code must not walk the rows of a BITMAP_TEXTURE record.
    Bitmap* bitmap = bitmap_new(0, 1, name, flags | BITMAP_TEXTURE, true);
    bitmap->texture = texture;
    bitmap->height = renderer->textureHeight(texture);
    bitmap->width = renderer->textureWidth(texture);
    return bitmap;
}

int64_t bitmap_memory(const Bitmap& b)
{
    return 48 + 4 * static_cast<int64_t>(b.height) +
           static_cast<int64_t>(b.width) * b.height * bitmap_bytes_per_pixel(b.flags);
}

// The slots that keep a bitmap drop it when it is freed.
template <size_t n>
void forget_in(Bitmap* (&slots)[n], const Bitmap* bitmap)
{
    for (Bitmap*& slot : slots) {
        if (slot == bitmap)
            slot = nullptr;
    }
}

}  // namespace

int bitmap_bytes_per_pixel(int flags)
{
    if ((flags & BITMAP_8888) != 0)
        return 4;
    if ((flags & (BITMAP_1555 | BITMAP_565)) != 0)
        return 2;
    return 1;
}

Bitmap* bitmap_new(int width, int height, const char* name, int flags, bool noPixels)
{
    // The row table has at least one slot so that rows[0] always exists.
    const size_t rowSlots = static_cast<size_t>(height > 0 ? height : 1);
    const size_t nameBytes = std::strlen(name) + 1;
    // The block is laid out as record, row table, name, in that order; the name must not be null,
    // since its length sizes the block.
    const size_t bytes = sizeof(Bitmap) + rowSlots * sizeof(uint8_t*) + nameBytes;
    void* memory = ::operator new(bytes, std::nothrow);
    if (memory == nullptr)
        alloc_failed(alloc_source, __LINE__);
    Bitmap* bitmap = new (memory) Bitmap;
    bitmap->rows = reinterpret_cast<uint8_t**>(bitmap + 1);
    char* nameCopy = reinterpret_cast<char*>(bitmap->rows + rowSlots);
    std::memcpy(nameCopy, name, nameBytes);
    bitmap->name = nameCopy;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->flags = flags;
    bitmap->lastUse = bitmap_clock;
    bitmap->texture = -1;
    std::fill(bitmap->rows, bitmap->rows + rowSlots, nullptr);
    if (width == 0 || noPixels || height <= 0)
        return bitmap;
    const size_t rowBytes = static_cast<size_t>(width) * bitmap_bytes_per_pixel(flags);
    // Rows that the readers cannot decode stay black.
    uint8_t* pixels = static_cast<uint8_t*>(std::calloc(rowBytes * height, 1));
    if (pixels == nullptr)
        alloc_failed(alloc_source, __LINE__);
    // Row r starts r * rowBytes into the buffer, with no padding: at width 10 in 565, row 3 begins
    // at byte 60.
    for (int r = 0; r < height; ++r)
        bitmap->rows[r] = pixels + r * rowBytes;
    return bitmap;
}

Bitmap* bitmap_load(const char* name, int type, int format, int flags)
{
    if (name == nullptr)
        return nullptr;
    if (Bitmap* cached = find_cached(name)) {
        cached->lastUse = bitmap_clock;
        return cached;
    }
    Bitmap* bitmap = nullptr;
    if (type == BITMAP_TYPE_TGA || type == BITMAP_TYPE_BMP)
        bitmap = load_file(name, type, format, flags);
    else if (type == BITMAP_TYPE_TEXTURE)
        bitmap = load_texture(name, flags);
    // Failures are not remembered, so the next call for the same name tries the source again.
    if (bitmap == nullptr)
        return nullptr;
    if (debug_log != nullptr) {
        std::fprintf(debug_log, "%s texture: %s (%d,%d)loaded\n",
            (bitmap->flags & BITMAP_FROM_FILE) != 0 ? "Opaque" : "Transparent", name, bitmap->width, bitmap->height);
    }
    bitmap->next = bitmap_list;
    bitmap_list = bitmap;
    return bitmap;
}

void bitmap_touch(Bitmap* bitmap)
{
    if (bitmap != nullptr)
        bitmap->lastUse = bitmap_clock;
}

void bitmap_clock_reset()
{
    bitmap_clock = 0;
}

void bitmap_purge(int elapsed_ms, int force)
{
    // The sum is taken in 64 bits so that passing INT32_MAX shows up here. The clock then restarts
    // at 0 and every purgeable bitmap goes, as stamps from before the restart could lie far ahead
    // of it.
    const int64_t advanced = static_cast<int64_t>(bitmap_clock) + elapsed_ms;
    if (advanced > INT32_MAX || advanced < 0) {
        bitmap_clock = 0;
        force = 1;
    } else {
        bitmap_clock = static_cast<int>(advanced);
    }
    bool marked = false;
    for (Bitmap* b = bitmap_list; b != nullptr; b = b->next) {
        if ((b->flags & BITMAP_PURGEABLE) == 0)
            continue;
        // A bitmap stamped at 5000 survives at clock 35000 and goes at 35001. The widening keeps a
        // late stamp plus the limit from overflowing.
        if (force != 0 || bitmap_clock > static_cast<int64_t>(b->lastUse) + bitmap_idle_limit_ms) {
            b->flags |= BITMAP_MARKED;
            marked = true;
        }
    }
    if (!marked)
        return;
    Bitmap* b = bitmap_list;
    while (b != nullptr) {
        // bitmap_free destroys the record, so the link has to be read first.
        Bitmap* const next = b->next;
        if ((b->flags & BITMAP_MARKED) != 0)
            bitmap_free(b);
        b = next;
    }
}

int bitmap_free(Bitmap* bitmap)
{
    if (bitmap == nullptr)
        return 0;
    forget_in(icon_bitmaps, bitmap);
    forget_in(planet_textures, bitmap);
    forget_in(damage_texture_nodes, bitmap);
    // Walking the links rather than the records lets the head and a middle record be unlinked by
    // the same assignment; a record that is not listed is still destroyed below.
    for (Bitmap** link = &bitmap_list; *link != nullptr; link = &(*link)->next) {
        if (*link == bitmap) {
            *link = bitmap->next;
            break;
        }
    }
    if ((bitmap->flags & BITMAP_TEXTURE) != 0 && bitmap->texture != -1 && renderer != nullptr)
        renderer->releaseTexture(bitmap->texture);
    bitmap_destroy(bitmap);
    return 0;
}

void bitmap_free_all()
{
    if (debug_log != nullptr && debug_level > 1) {
        int64_t total = 0;
        for (const Bitmap* b = bitmap_list; b != nullptr; b = b->next)
            total += bitmap_memory(*b);
        std::fprintf(debug_log, "Total bitmaps loaded: %d bytes\n", static_cast<int>(total));
    }
    while (bitmap_list != nullptr) {
        if (debug_log != nullptr && bitmap_list->name != nullptr)
            std::fprintf(debug_log, "Freeing texture %s\n", bitmap_list->name);
        bitmap_free(bitmap_list);
    }
}

Bitmap* icon_bitmap(int slot)
{
    if (slot < 0 || slot >= icon_sheet_count)
        return nullptr;
    // A failed load leaves the slot null and is retried on the next call. Flags of 0 omit
    // BITMAP_PURGEABLE, so a sheet first loaded here is passed over by bitmap_purge.
    if (icon_bitmaps[slot] == nullptr) {
        char name[16];
        std::snprintf(name, sizeof name, "icons%d.tga", slot);
        icon_bitmaps[slot] = bitmap_load(name, BITMAP_TYPE_TGA, PIXELS_8888, 0);
    }
    return icon_bitmaps[slot];
}
