/*
 * Turns bitmaps into renderer textures and keeps them in a binary tree by name. bitmap_bind uses
 * the bitmap's own texture if it has one, then a named one from the tree, and only then creates,
 * locks and fills a new texture. The fill converts row by row from the bitmap's pixel size to the
 * texture's format. A failed creation or lock empties the whole tree, so node pointers must not be
 * kept across calls.
 */
#include "draw/texture_tree.h"

#include <cstring>

#include "core/palette.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_frame.h"
#include "draw/image_readers.h"
#include "render/gfx.h"

namespace gpu = platform::gpu;

BitmapTexture* bitmap_texture_root = nullptr;

namespace {

// Index 16 of the palette is drawn near-black whatever the palette holds.
constexpr int pinned_index = 16;
// In 565 this is the lowest non-zero step of red, green and blue: 1, 1 and 1.
constexpr uint16_t pinned_index_colour = 0x0821;

void node_delete(BitmapTexture* node)
{
    if (node == nullptr)
        return;
    // Unlinking first means the parent no longer points at this node. Children are deleted before
    // their parent, so the parent they write to still exists.
    if (node->parent != nullptr) {
        if (node->parent->left == node)
            node->parent->left = nullptr;
        else if (node->parent->right == node)
            node->parent->right = nullptr;
        node->parent = nullptr;
    }
    node_delete(node->left);
    node_delete(node->right);
    if (renderer != nullptr) {
        // Stage 0 is unbound first so that the texture released next is not still in use there.
        renderer->setTexture(-1, 0);
        if (node->texture >= 0)
            renderer->releaseTexture(node->texture);
    }
    node->texture = -1;
    delete node;
}

BitmapTexture* find_or_insert(const char* name, const gpu::Material* material)
{
    BitmapTexture* parent = nullptr;
    // link holds the address of the pointer to fill, so an empty tree and a missing child are
    // handled alike. The material is stored only with a new node; a name already present keeps its
    // first one.
    BitmapTexture** link = &bitmap_texture_root;
    while (*link != nullptr) {
        const int order = std::strcmp(name, (*link)->name.c_str());
        if (order == 0)
            return *link;
        parent = *link;
        link = order > 0 ? &parent->left : &parent->right;
    }
    auto* node = new BitmapTexture;
    node->parent = parent;
    node->name = name;
    node->material = material;
    *link = node;
    return node;
}

int texture_format_for(int flags)
{
    if ((flags & BITMAP_1555) != 0)
        return gpu::fmt_a1r5g5b5;
    if ((flags & BITMAP_8888) != 0)
        return gpu::fmt_a8r8g8b8;
    return gpu::fmt_r5g6b5;
}

void fill_row_from_8888(const uint8_t* in, int width, int format, uint8_t* out)
{
    if (format == gpu::fmt_a8r8g8b8 || format == gpu::fmt_x8r8g8b8) {
        std::memcpy(out, in, static_cast<size_t>(width) * 4);
        return;
    }
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = in + x * 4;
        const int blue = p[0];
        const int green = p[1];
        const int red = p[2];
        const int alpha = p[3];
        // Alpha of 128 or more sets the top bit. Red 255, green 128, blue 0 and alpha 255 pack to
        // 0xFE00.
        const uint16_t v = format == gpu::fmt_a1r5g5b5
                               ? static_cast<uint16_t>((alpha >> 7) << 15 | (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3)
                               : pixel_to_565(red, green, blue);
        std::memcpy(out + x * 2, &v, 2);
    }
}

void fill_row_from_indices(const uint8_t* in, int width, uint8_t* out)
{
    for (int x = 0; x < width; ++x) {
        const int i = in[x];
        const palette_entry& e = palette[i];
        // The shifts suit palette components of 0 to 63: red 40, green 20 and blue 10 give 20, 20
        // and 5, packed as 0xA285.
        const uint16_t v = i == pinned_index ? pinned_index_colour
                                             : static_cast<uint16_t>((e.red >> 1) << 11 | e.green << 5 | e.blue >> 1);
        std::memcpy(out + x * 2, &v, 2);
    }
}

// Fills the locked texture row by row; returns the bytes of pixel data uploaded.
int fill_texture(const Bitmap& bitmap, uint8_t* pixels, int format, int pitch)
{
    const int bpp = bitmap_bytes_per_pixel(bitmap.flags);
    const int texelBytes = bpp == 4 && (format == gpu::fmt_a8r8g8b8 || format == gpu::fmt_x8r8g8b8) ? 4 : 2;
    // A pitch wider than the packed row is followed; rows are never written closer than packed.
    const int packed = bitmap.width * texelBytes;
    // With 100 texels of two bytes, a pitch of 256 gives a step of 256, and a pitch left at 0
    // gives 200.
    const int step = pitch > packed ? pitch : packed;
    for (int r = 0; r < bitmap.height; ++r) {
        uint8_t* out = pixels + static_cast<size_t>(r) * step;
        if (bpp == 4)
            fill_row_from_8888(bitmap.rows[r], bitmap.width, format, out);
        else if (bpp == 2)
            std::memcpy(out, bitmap.rows[r], static_cast<size_t>(bitmap.width) * 2);
        else
            fill_row_from_indices(bitmap.rows[r], bitmap.width, out);
    }
    return bitmap.width * bitmap.height * (bpp == 4 ? 4 : 2);
}

bool has_pixels(const Bitmap& bitmap)
{
    return bitmap.width > 0 && bitmap.height > 0 && bitmap.rows != nullptr && bitmap.rows[0] != nullptr;
}

}  // namespace

int bitmap_bind(Bitmap* bitmap, const gpu::Material* material)
{
    if (bitmap == nullptr || renderer == nullptr)
        return 0;
    if (bitmap->texture >= 0) {
        g2d_set_material(material);
        renderer->setTexture(bitmap->texture, 0);
        return 1;
    }
    // A record without pixels (an empty static record) has nothing to upload.
    if (bitmap->name == nullptr || !has_pixels(*bitmap))
        return 0;
    BitmapTexture* node = find_or_insert(bitmap->name, material);
    if (node->texture >= 0) {
        renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_modulate);
        renderer->setTexture(node->texture, 0);
        return 1;
    }
    int format = texture_format_for(bitmap->flags);
    node->texture = renderer->createTexture(bitmap->width, bitmap->height, bitmap->name, format, 1);
    int pitch = 0;
    // The lock receives the format by address, so the rows are filled by the value it holds
    // afterwards.
    void* pixels = node->texture >= 0 ? renderer->lockTexture(node->texture, &format, &pitch) : nullptr;
    if (pixels == nullptr) {
        // This deletes the new node too, so node must not be touched after it.
        texture_tree_free();
        return 0;
    }
    node->bytes = fill_texture(*bitmap, static_cast<uint8_t*>(pixels), format, pitch);
    renderer->unlockTexture(node->texture, 0);
    g2d_set_material(node->material);
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_modulate);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTexture(node->texture, 0);
    return 1;
}

void texture_tree_free()
{
    BitmapTexture* const root = bitmap_texture_root;
    // The global is cleared before the nodes go, so it never points at a deleted one.
    bitmap_texture_root = nullptr;
    node_delete(root);
}

void texture_tree_clear()
{
    texture_tree_free();
}
