/*
 * Rasterises a font's characters into an atlas texture and draws strings as textured screen quads
 * gathered in a dynamic vertex buffer. initDeviceObjects makes the atlas, then
 * restoreDeviceObjects makes the buffer and state lists; they are taken down in reverse order.
 * drawText writes into a buffer that stays locked between calls, until a flush, by the fiftieth
 * glyph or the caller, unlocks and draws it. Where the atlas has room, a new string is noted,
 * keepDrawnStrings later copies its image there, and drawText then draws from that image. Lines
 * bypass the batch but use the same saving and restoring of states.
 */
#include "render/screen_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace gpu = platform::gpu;
using platform::font::LogicalFont;

namespace {

// Must describe ScreenFont::Vertex field for field: four position floats, a colour and one texture
// coordinate pair, 16 + 4 + 8 = 28 bytes.
constexpr uint32_t font_fvf = gpu::fvf_xyzrhw | gpu::fvf_diffuse | gpu::fvf_tex1;
constexpr uint32_t screen_line_fvf = gpu::fvf_xyzrhw | gpu::fvf_diffuse;
constexpr uint32_t world_line_fvf = gpu::fvf_xyz | gpu::fvf_diffuse;
constexpr float text_depth = 0.9f;
// Four vertices to a quad make the 200 of ScreenFont::batch_vertices, so the two constants have to
// change together.
constexpr int batch_quads = 50;
// A batch is drawn once it holds more vertices than this (50 glyphs).
constexpr int batch_flush_vertices = 196;
constexpr uint32_t rs_indexed_vertex_blend = 167;
// Windows' logical pixels per inch, on which point sizes are measured.
constexpr int logical_dpi = 96;

// One index buffer of 50 quads serves every font; it lives while any font holds it.
gpu::IndexBuffer* shared_indices = nullptr;
// Fonts whose initDeviceObjects succeeded and that have not been deleted since; the buffer is made
// when this is 0 and released when it returns to 0.
int shared_index_holders = 0;

gpu::Result create_shared_indices(gpu::Device* device)
{
    gpu::Result result = device->create_index_buffer(batch_quads * 6 * sizeof(uint16_t), gpu::usage_writeonly,
        gpu::fmt_index16, gpu::pool_managed, &shared_indices);
    if (gpu::failed(result))
        return result;
    void* data = nullptr;
    result = shared_indices->lock(0, 0, &data, 0);
    // Without the contents the buffer is useless, so it is given back and the pointer cleared; the
    // holder count is still 0 and the next font tries again.
    if (gpu::failed(result)) {
        shared_indices->release();
        shared_indices = nullptr;
        return result;
    }
    auto* index = static_cast<uint16_t*>(data);
    // writeQuad stores corners as left-top, left-bottom, right-top, right-bottom. The triangles
    // 1,0,3 and 2,3,0 both run clockwise on screen, so they survive the counter-clockwise culling
    // set in recordDrawing. Quad 1 gets 5,4,7 and 6,7,4.
    for (int quad = 0; quad < batch_quads; ++quad) {
        const auto base = static_cast<uint16_t>(quad * 4);
        const uint16_t pattern[6] = {static_cast<uint16_t>(base + 1), base, static_cast<uint16_t>(base + 3),
            static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base};
        std::memcpy(index + quad * 6, pattern, sizeof pattern);
    }
    return shared_indices->unlock();
}

// A coverage level as the atlas keeps it: four bits of alpha.
int atlas_alpha(uint8_t level)
{
    // Levels 0 to 15 become 0 and count as no ink; 16 becomes 1 and 255 becomes 15.
    return level >> 4;
}

// The texels of a glyph's cell (left, top, right, bottom) that hold ink in the atlas, as a box of
// the same form; empty (right not past left) when none do.
std::array<int, 4> ink_box(const std::vector<uint8_t>& coverage, int pitch, const std::array<int, 4>& cell)
{
    // The box starts inside out, with its left at the cell's right edge, so the first inked texel
    // sets every side and a cell without ink stays recognisable as empty.
    std::array<int, 4> box = {cell[2], cell[3], cell[0], cell[1]};
    for (int row = cell[1]; row < cell[3]; ++row) {
        for (int column = cell[0]; column < cell[2]; ++column) {
            // There is no bounds check here: the caller must already have cut the cell to the
            // coverage buffer.
            if (atlas_alpha(coverage[static_cast<size_t>(row) * pitch + column]) == 0)
                continue;
            // Right and bottom lie one past the last inked texel, so their differences from left
            // and top are sizes.
            box = {std::min(box[0], column), std::min(box[1], row), std::max(box[2], column + 1),
                std::max(box[3], row + 1)};
        }
    }
    return box[0] < box[2] ? box : std::array<int, 4>{};
}

// Windows' MulDiv: the product over the divisor, rounded half away from zero.
int32_t mul_div(int32_t a, int32_t b, int32_t c)
{
    // The product is taken in 64 bits so that it cannot overflow before the division. The divisor
    // must be positive for the rounding to hold: 11 * 96 / 72 gives (1056 + 36) / 72 = 15, the
    // nearest to 14.67.
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = c / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

// ---- state block ----

void FontStateBlock::recordDrawing(gpu::BaseTexture* atlas)
{
    // Drops the previous texture reference before taking the new one, so the caller must hold its
    // own reference to the atlas during the call.
    clear();
    texture = atlas;
    if (texture != nullptr)
        texture->add_ref();
    const auto render = [this](uint32_t state, uint32_t value) { states.push_back({Kind::render, 0, state, value}); };
    const auto stage = [this](uint32_t index, uint32_t state, uint32_t value) {
        states.push_back({Kind::stage, index, state, value});
    };
    // This list does double duty: capture reads back exactly these states, so a state that drawing
    // code changes is restored afterwards only if it is listed here.
    render(gpu::rs_alphablendenable, 1);
    render(gpu::rs_srcblend, gpu::blend_src_alpha);
    render(gpu::rs_destblend, gpu::blend_inv_src_alpha);
    // The test sees the atlas alpha multiplied by the colour's alpha. The faintest ink, 1 of 15,
    // reads as 17 of 255 and passes with an opaque colour, but with a colour alpha of 96 it falls
    // to about 6 and is dropped.
    render(gpu::rs_alphatestenable, 1);
    render(gpu::rs_alpharef, 8);
    render(gpu::rs_alphafunc, gpu::cmp_greater_equal);
    render(gpu::rs_fillmode, gpu::fill_solid);
    render(gpu::rs_cullmode, gpu::cull_ccw);
    // Text ignores depth and lies over what was drawn before it; drawWorldLines switches this back
    // on for its own draw.
    render(gpu::rs_zenable, 0);
    render(gpu::rs_stencilenable, 0);
    render(gpu::rs_clipping, 1);
    render(gpu::rs_clipplaneenable, 0);
    render(gpu::rs_vertexblend, 0);
    render(rs_indexed_vertex_blend, 0);
    render(gpu::rs_fogenable, 0);
    // Inked texels are white in the atlas, so multiplying by the diffuse colour gives the text
    // colour, and the atlas alpha shapes its coverage.
    stage(0, gpu::tss_colorop, gpu::top_modulate);
    stage(0, gpu::tss_colorarg1, gpu::ta_texture);
    stage(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    stage(0, gpu::tss_alphaop, gpu::top_modulate);
    stage(0, gpu::tss_alphaarg1, gpu::ta_texture);
    stage(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    // Point sampling keeps texels unblended, so neighbours in the atlas do not bleed into a
    // glyph's edge; the atlas has a single level, hence no mip filter.
    states.push_back({Kind::sampler, 0, gpu::samp_minfilter, gpu::texf_point});
    states.push_back({Kind::sampler, 0, gpu::samp_magfilter, gpu::texf_point});
    states.push_back({Kind::sampler, 0, gpu::samp_mipfilter, gpu::texf_none});
    stage(0, gpu::tss_texcoordindex, 0);
    stage(0, gpu::tss_texturetransformflags, gpu::ttff_disable);
    stage(1, gpu::tss_colorop, gpu::top_disable);
    stage(1, gpu::tss_alphaop, gpu::top_disable);
}

// Copies the other block's list for its keys and overwrites each value with the device's. The
// other block must be a different object, since this one is emptied first.
void FontStateBlock::capture(gpu::Device* device, const FontStateBlock& other)
{
    clear();
    states = other.states;
    for (State& state : states) {
        switch (state.kind) {
        case Kind::render:
            device->get_render_state(state.state, &state.value);
            break;
        case Kind::stage:
            device->get_texture_stage_state(state.stage, state.state, &state.value);
            break;
        case Kind::sampler:
            device->get_sampler_state(state.stage, state.state, &state.value);
            break;
        }
    }
    // The pointer received here counts as a reference of this block, which clear() gives back.
    device->get_texture(0, &texture);
}

// Leaves the block unchanged: a saved texture stays referenced after it is set back, until the
// next capture or clear.
void FontStateBlock::apply(gpu::Device* device) const
{
    device->set_texture(0, texture);
    for (const State& state : states) {
        switch (state.kind) {
        case Kind::render:
            device->set_render_state(state.state, state.value);
            break;
        case Kind::stage:
            device->set_texture_stage_state(state.stage, state.state, state.value);
            break;
        case Kind::sampler:
            device->set_sampler_state(state.stage, state.state, state.value);
            break;
        }
    }
}

void FontStateBlock::clear()
{
    states.clear();
    if (texture != nullptr)
        texture->release();
    // With the pointer null a second clear releases nothing, which lets the destructor follow an
    // explicit clear.
    texture = nullptr;
}

// ---- font ----

bool clip_glyph(GlyphQuad& quad, const float clip[4])
{
    // A glyph is a rectangle, so its visible part is the intersection, corners included.
    const float left = std::max(quad.left, clip[0]);
    const float top = std::max(quad.top, clip[1]);
    const float right = std::min(quad.right, clip[2]);
    const float bottom = std::min(quad.bottom, clip[3]);
    // Rectangles that merely touch count as outside, and the quad is then left unaltered. Passing
    // this test also means the quad has width and height, so the divisions below cannot be by
    // zero.
    if (left >= right || top >= bottom)
        return false;
    // Linear interpolation along one axis: for a quad from 10 to 20 with u from 0.1 to 0.2, a clip
    // edge at 15 gives u = 0.15.
    const auto cut = [](float from, float to, float t0, float t1, float at) {
        return t0 + (t1 - t0) * (at - from) / (to - from);
    };
    const GlyphQuad whole = quad;
    quad = {left, top, right, bottom, cut(whole.left, whole.right, whole.u0, whole.u1, left),
        cut(whole.top, whole.bottom, whole.v0, whole.v1, top), cut(whole.left, whole.right, whole.u0, whole.u1, right),
        cut(whole.top, whole.bottom, whole.v0, whole.v1, bottom)};
    return true;
}

uint32_t font_atlas_size(uint32_t pointSize, uint32_t maxWidth, float* scale)
{
    // Up to 20 points take 256 texels, 21 to 40 take 512, and larger sizes 1024.
    uint32_t size = pointSize > 40 ? 1024 : (pointSize > 20 ? 512 : 256);
    *scale = 1.0f;
    // A 48-point font wants 1024; where the device allows 512, the scale becomes 0.5, the glyphs
    // are rasterised at half size and drawText enlarges them again.
    if (maxWidth < size) {
        *scale = static_cast<float>(maxWidth) / static_cast<float>(size);
        size = maxWidth;
    }
    return size;
}

// Only stores the request; nothing is made on a device until initDeviceObjects.
ScreenFont::ScreenFont(const char* face_, uint32_t pointSize_, uint32_t flags_, const LogicalFont* logical)
    : pointSize(pointSize_), flags(flags_)
{
    // The array starts zeroed and its last byte is not written, so a long name is cut but still
    // terminated.
    if (face_ != nullptr)
        std::strncpy(face, face_, sizeof face - 1);
    if (logical != nullptr)
        logicalFont = *logical;
}

ScreenFont::~ScreenFont()
{
    // Each step skips what does not exist, so a font that was never initialised, or was already
    // deleted, can be destroyed too.
    endBatch();
    invalidateDeviceObjects();
    deleteDeviceObjects();
}

// Each success adds a holder of the shared indices and replaces the atlas pointer, so
// deleteDeviceObjects must come before another call. It is also what frees an atlas left by a
// failure further down.
gpu::Result ScreenFont::initDeviceObjects(gpu::Device* device_)
{
    device = device_;
    gpu::Caps caps{};
    device->get_device_caps(&caps);
    atlasW = atlasH = font_atlas_size(pointSize, caps.max_texture_width, &scale);
    // Strings' images are laid out texel for texel as the glyphs are drawn, so only an atlas at its
    // full size keeps them.
    const bool keeps = scale == 1.0f && std::max<uint32_t>(atlasW, kept_area) <= caps.max_texture_width &&
                       atlasH + kept_area <= caps.max_texture_height;
    // The strings' part sits below the glyphs: a 256 atlas becomes a texture 1024 wide and 1280
    // high. Without room for it the texture is just the glyphs' part.
    textureW = keeps ? std::max<uint32_t>(atlasW, kept_area) : atlasW;
    textureH = keeps ? atlasH + kept_area : atlasH;
    forgetKeptStrings();
    // The trailing parentheses zero the slots, and an empty text is what marks a slot free.
    kept.reset(keeps ? new KeptString[kept_slots]() : nullptr);
    gpu::Result result =
        device->create_texture(textureW, textureH, 1, 0, gpu::fmt_a4r4g4b4, gpu::pool_managed, &texture);
    if (gpu::failed(result)) {
        texture = nullptr;
        return result;
    }

    LogicalFont request;
    if (logicalFont) {
        // A given logical font overrides the face, size and style flags, yet pointSize has still
        // chosen the atlas size above.
        request = *logicalFont;
        request.charSet = 1;
    } else {
        // At full scale 12 points give 12 * 96 / 72 = 16 and a height of -16; at scale 0.5 the
        // resolution is 48 and the height -8, matching the smaller atlas.
        request.height = -mul_div(static_cast<int32_t>(pointSize), static_cast<int32_t>(logical_dpi * scale), 72);
        request.weight = (flags & 1) != 0 ? platform::font::weight_bold : platform::font::weight_normal;
        request.italic = (flags & 2) != 0 ? 1 : 0;
        request.charSet = 1;
        std::strncpy(request.faceName, face, sizeof request.faceName - 1);
    }
    const std::unique_ptr<platform::font::Font> font = platform::font::Font::open(request);
    if (font == nullptr)
        return gpu::err_fail;
    result = buildAtlas(*font);
    if (gpu::failed(result))
        return result;

    // The first holder makes the indices, and the count rises only after success, so holdsIndices
    // tells deleteDeviceObjects truthfully whether this font has a share to give back.
    if (shared_index_holders == 0) {
        result = create_shared_indices(device);
        if (gpu::failed(result))
            return result;
    }
    ++shared_index_holders;
    holdsIndices = true;
    return gpu::ok;
}

// Rasterises characters 32 to 255 into an 8-bit buffer, records each cell and its inked box as
// shares of the atlas, then converts the buffer to 16-bit texels and uploads them. Those texels
// are also kept in memory for composing string images.
gpu::Result ScreenFont::buildAtlas(const platform::font::Font& font)
{
    std::vector<uint8_t> coverage(static_cast<size_t>(atlasW) * atlasH, 0);
    const auto w = static_cast<float>(atlasW);
    const auto h = static_cast<float>(atlasH);
    int x = 0;
    int y = 0;
    for (int c = 32; c <= 255; ++c) {
        const platform::font::Extent size = font.measure(static_cast<uint8_t>(c));
        // Cells are packed left to right with one texel between them. At x = 250 in a 256 atlas,
        // an 8-wide glyph would need 259 and so opens a new row.
        if (x + size.cx + 1 > static_cast<int>(atlasW)) {
            x = 0;
            y += size.cy + 1;
        }
        font.draw(static_cast<uint8_t>(c), x, y, coverage.data(), static_cast<int>(atlasW),
            static_cast<int>(atlasH), static_cast<int>(atlasW));
        const std::array<int, 4> cell = {x, y, x + size.cx, y + size.cy};
        // The ink scan reads the coverage buffer directly and must stay within it, whereas the
        // cell is stored uncut below, so a glyph's advance keeps its full width.
        const std::array<int, 4> inAtlas = {x, y, std::min(cell[2], static_cast<int>(atlasW)),
            std::min(cell[3], static_cast<int>(atlasH))};
        const auto store = [w, h](const std::array<int, 4>& box, float* out) {
            out[0] = static_cast<float>(box[0]) / w;
            out[1] = static_cast<float>(box[1]) / h;
            out[2] = static_cast<float>(box[2]) / w;
            out[3] = static_cast<float>(box[3]) / h;
        };
        store(cell, glyphs[c - 32]);
        store(ink_box(coverage, static_cast<int>(atlasW), inAtlas), inks[c - 32]);
        // Sets the shelf height for string images, which must hold the tallest cell.
        cellHeight = std::max(cellHeight, static_cast<int>(size.cy));
        x += size.cx + 1;
    }

    glyphTexels.assign(static_cast<size_t>(atlasW) * atlasH, 0);
    for (size_t i = 0; i < glyphTexels.size(); ++i) {
        const int alpha = atlas_alpha(coverage[i]);
        // The alpha goes to the top four bits and the colour is white: level 15 gives 0xffff and
        // level 1 gives 0x1fff. Inkless texels are zero throughout.
        glyphTexels[i] = alpha != 0 ? static_cast<uint16_t>(alpha << 12 | 0x0fff) : 0;
    }
    gpu::LockedRect locked{};
    const gpu::Result result = texture->lock_rect(0, &locked, nullptr, 0);
    if (gpu::failed(result))
        return result;
    // The pitch is in bytes and may exceed the row's texels, so each row is addressed from the
    // locked start. Clearing the full width first leaves everything outside the glyphs' part
    // transparent.
    for (uint32_t row = 0; row < textureH; ++row) {
        auto* texel = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.bits) + row * locked.pitch);
        std::fill(texel, texel + textureW, uint16_t{0});
        if (row < atlasH)
            std::copy_n(glyphTexels.data() + static_cast<size_t>(row) * atlasW, atlasW, texel);
    }
    return texture->unlock_rect(0);
}

// Needs a successful initDeviceObjects first, for the device and the atlas. The buffer is in the
// default pool, unlike the managed atlas and indices, so it is made and released apart from them.
gpu::Result ScreenFont::restoreDeviceObjects()
{
    if (device == nullptr)
        return gpu::err_fail;
    const gpu::Result result = device->create_vertex_buffer(batch_vertices * sizeof(Vertex),
        gpu::usage_dynamic | gpu::usage_writeonly, 0, gpu::pool_default, &vertexBuffer);
    if (gpu::failed(result)) {
        vertexBuffer = nullptr;
        return result;
    }
    // The drawing list has to be recorded before the capture, which copies its keys.
    drawingState.recordDrawing(texture);
    savedState.capture(device, drawingState);
    return gpu::ok;
}

void ScreenFont::invalidateDeviceObjects()
{
    // The buffer must not be released while it is locked.
    endBatch();
    if (vertexBuffer != nullptr)
        vertexBuffer->release();
    vertexBuffer = nullptr;
    savedState.clear();
    drawingState.clear();
}

void ScreenFont::deleteDeviceObjects()
{
    endBatch();
    forgetKeptStrings();
    kept.reset();
    if (texture != nullptr)
        texture->release();
    texture = nullptr;
    device = nullptr;
    if (holdsIndices) {
        holdsIndices = false;
        // The last font to let go releases the buffer and nulls the pointer, so that a later font
        // makes a fresh one.
        if (--shared_index_holders == 0) {
            shared_indices->release();
            shared_indices = nullptr;
        }
    }
}

float ScreenFont::rowHeight() const
{
    // The cell of the space stands for every row: a share of 0.0625 in a 256 atlas is a row of 16
    // texels.
    const float* const space = glyph(' ');
    return (space[3] - space[1]) * static_cast<float>(atlasH);
}

gpu::Result ScreenFont::getTextExtent(const char* text, int32_t out[2], int length) const
{
    if (text == nullptr || out == nullptr)
        return gpu::err_fail;
    const float row = rowHeight();
    float height = row;
    float width = 0.0f;
    float lineWidth = 0.0f;
    int counted = 0;
    // The length counts glyphs, not bytes, as newlines and other control codes pass uncounted. For
    // "ab", a newline and "cd", length 3 measures "ab" over "c" in two rows, while length 2 stops
    // before the newline with one row.
    for (const char* p = text; *p != 0 && (length < 0 || counted < length); ++p) {
        // Characters above 127 may be negative as char; the cast makes them usable as glyph
        // indices.
        const auto c = static_cast<uint8_t>(*p);
        if (c == '\n') {
            height += row;
            lineWidth = 0.0f;
        }
        if (c < 32)
            continue;
        const float* const rect = glyph(c);
        lineWidth += (rect[2] - rect[0]) * static_cast<float>(atlasW);
        width = std::max(width, lineWidth);
        ++counted;
    }
    // Fractions are cut off. An empty text gives width 0 and the height of one row.
    out[0] = static_cast<int32_t>(width);
    out[1] = static_cast<int32_t>(height);
    return gpu::ok;
}

void ScreenFont::beginBatch()
{
    // An open lock is kept as it is, so successive drawText calls go on writing where the last one
    // stopped.
    if (locked || vertexBuffer == nullptr)
        return;
    if (verticesSinceDiscard > batch_flush_vertices)
        verticesSinceDiscard = 0;
    void* data = nullptr;
    // The first lock of a batch discards the old contents, letting the device finish reading them;
    // a later one promises not to overwrite vertices in use.
    const uint32_t lockFlags = verticesSinceDiscard != 0 ? gpu::lock_nooverwrite : gpu::lock_discard;
    if (gpu::failed(vertexBuffer->lock(0, 0, &data, lockFlags)))
        return;
    locked = true;
    // Writing restarts at the buffer's first vertex, so quads already written must have been drawn
    // before the buffer is locked anew.
    writePosition = static_cast<Vertex*>(data);
}

void ScreenFont::endBatch()
{
    if (!locked)
        return;
    vertexBuffer->unlock();
    locked = false;
    writePosition = nullptr;
}

// Requires an open lock with room for four vertices. The corner order is the one the shared index
// pattern expects, and an rhw of 1 marks the positions as finished screen coordinates.
void ScreenFont::writeQuad(const GlyphQuad& quad, uint32_t colour)
{
    const Vertex corners[4] = {
        {quad.left, quad.top, text_depth, 1.0f, colour, quad.u0, quad.v0},
        {quad.left, quad.bottom, text_depth, 1.0f, colour, quad.u0, quad.v1},
        {quad.right, quad.top, text_depth, 1.0f, colour, quad.u1, quad.v0},
        {quad.right, quad.bottom, text_depth, 1.0f, colour, quad.u1, quad.v1},
    };
    std::memcpy(writePosition, corners, sizeof corners);
    writePosition += 4;
    pendingTriangles += 2;
}

// A batch is drawn when its fiftieth glyph is added, however many quads the glyphs took: where a
// batch ends decides which later drawing lies over its text.
bool ScreenFont::countGlyph()
{
    // Counts four vertices for a glyph even when a kept image covers it with others in one quad.
    // 49 glyphs make 196, which is not over the limit; the fiftieth makes 200 and is.
    verticesSinceDiscard += 4;
    return verticesSinceDiscard > batch_flush_vertices;
}

gpu::Result ScreenFont::flush()
{
    if (pendingTriangles == 0)
        return gpu::ok;
    if (device == nullptr)
        return gpu::err_fail;
    // The buffer cannot be drawn from while locked, so the lock is closed here and reopened at the
    // end for a drawText that is still in its loop.
    const bool wasLocked = locked;
    endBatch();
    // The capture has to come before the drawing states are set, or the font's own values would be
    // put back afterwards.
    savedState.capture(device, drawingState);
    drawingState.apply(device);
    // The shader, vertex format, stream and indices are not in the state list, so they stay
    // changed after the flush.
    device->set_vertex_shader(nullptr);
    device->set_fvf(font_fvf);
    device->set_stream_source(0, vertexBuffer, 0, sizeof(Vertex));
    device->set_indices(shared_indices);
    // Two triangles share four vertices, so vertices are twice the triangles: 50 quads are 100
    // triangles over 200 vertices.
    const gpu::Result result = device->draw_indexed_primitive(gpu::pt_trianglelist, 0, 0,
        static_cast<uint32_t>(pendingTriangles * 2), 0, static_cast<uint32_t>(pendingTriangles));
    // Reset whatever the result, so a batch that failed to draw is dropped and not tried again.
    pendingTriangles = 0;
    savedState.apply(device);
    // Zero makes the next lock a discarding one, as the device may still be reading this batch.
    verticesSinceDiscard = 0;
    if (wasLocked)
        beginBatch();
    return result;
}

gpu::Result ScreenFont::drawText(float x, float y, uint32_t colour, const char* text, uint32_t flags_,
    const float* clip)
{
    if (device == nullptr)
        return gpu::err_fail;
    if (text == nullptr)
        return gpu::ok;
    beginBatch();
    // Without a vertex buffer, as before restoreDeviceObjects, nothing is drawn and the call still
    // reports success.
    if (!locked)
        return gpu::ok;
    // Null for a string not yet imaged; asking also notes it for keepDrawnStrings, so it is drawn
    // glyph by glyph this time.
    const KeptString* const image = keptImage(text);
    // Turns atlas shares into full-size pixels: a 512 atlas at scale 0.5 gives 1024, so text keeps
    // its size on screen when the atlas had to shrink.
    const float divisorW = static_cast<float>(atlasW) / scale;
    const float divisorH = static_cast<float>(atlasH) / scale;
    // Glyph texture coordinates are kept as shares of the glyphs' part of the atlas.
    const float toTextureW = static_cast<float>(atlasW) / static_cast<float>(textureW);
    // For a 256 atlas in a texture 1280 high this is 0.2.
    const float toTextureH = static_cast<float>(atlasH) / static_cast<float>(textureH);
    const float lineStart = x;
    // The half pixel lines texel centres up with pixel centres, as Direct3D 9 places them, so at
    // whole coordinates and full scale one pixel samples one texel.
    const float originX = x - 0.5f;
    const float originY = y - 0.5f;
    // The glyphs of a kept string since the last batch, as one rectangle of its image.
    GlyphQuad run{};
    bool inRun = false;
    // Maps the run's screen position back into the image. With x = 100 and an image at column 200,
    // a run starting at 107.5 begins at 200 - 99.5 + 107.5 = 208, eight texels into the string.
    // This needs one line at full scale, which kept strings have.
    const auto drawRun = [&] {
        const float imageX = static_cast<float>(image->x) - originX;
        const float imageY = static_cast<float>(atlasH + image->y) - originY;
        run.u0 = (imageX + run.left) / static_cast<float>(textureW);
        run.u1 = (imageX + run.right) / static_cast<float>(textureW);
        run.v0 = (imageY + run.top) / static_cast<float>(textureH);
        run.v1 = (imageY + run.bottom) / static_cast<float>(textureH);
        writeQuad(run, colour);
        inRun = false;
    };
    for (const char* p = text; *p != 0; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        if (c == '\n') {
            x = lineStart;
            y += rowHeight();
        }
        if (c < 32)
            continue;
        const float* const cell = glyph(c);
        const float* const ink = inks[c - 32];
        const float left = x - 0.5f;
        const float top = y - 0.5f;
        // The pen moves before any test below can skip the glyph, so spaces and clipped glyphs
        // still take up their width.
        x += (cell[2] - cell[0]) * divisorW;
        // Only the inked texels are drawn: the rest of the cell is transparent and fails the alpha
        // test, and on a software rasteriser its area costs as much as the ink's.
        if (ink[0] >= ink[2])
            continue;
        GlyphQuad quad = {left + (ink[0] - cell[0]) * divisorW, top + (ink[1] - cell[1]) * divisorH,
            left + (ink[2] - cell[0]) * divisorW, top + (ink[3] - cell[1]) * divisorH, ink[0] * toTextureW,
            ink[1] * toTextureH, ink[2] * toTextureW, ink[3] * toTextureH};
        // A glyph wholly outside the clip is neither drawn nor counted towards the batch.
        if (clip != nullptr && !clip_glyph(quad, clip))
            continue;
        if (image == nullptr) {
            writeQuad(quad, colour);
        } else if (!inRun) {
            run = quad;
            inRun = true;
        } else {
            // Glyphs do not overlap, and the image is transparent between their inks.
            run.left = std::min(run.left, quad.left);
            run.top = std::min(run.top, quad.top);
            run.right = std::max(run.right, quad.right);
            run.bottom = std::max(run.bottom, quad.bottom);
        }
        // The open run is written before the flush so that its glyphs belong to this batch; a kept
        // string that crosses a batch end therefore takes two quads.
        if (countGlyph()) {
            if (inRun)
                drawRun();
            flush();
        }
    }
    // The quads now wait in the locked buffer until a later glyph fills the batch or the caller
    // flushes.
    if (inRun)
        drawRun();
    return gpu::ok;
}

// ---- kept strings ----

bool ScreenFont::drawsKept(const char* text) const
{
    // Looks the text up without noting it, unlike keptImage. A width of 0 means the string is
    // noted but has no image.
    const KeptString* const slot = text != nullptr ? keptSlot(text, std::strlen(text)) : nullptr;
    return slot != nullptr && slot->text[0] != 0 && slot->width != 0;
}

ScreenFont::KeptString* ScreenFont::keptSlot(const char* text, size_t length) const
{
    // The terminator needs a place as well, so the longest text kept has 63 characters.
    if (kept == nullptr || length >= kept_text_size)
        return nullptr;
    // FNV-1a
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<uint8_t>(text[i])) * 16777619u;
    for (int probe = 0; probe < kept_slots; ++probe) {
        // Linear probing; the mask wraps slot 1023 round to 0 and works only while kept_slots is a
        // power of two.
        KeptString& slot = kept[(hash + static_cast<uint32_t>(probe)) & (kept_slots - 1)];
        // Stopping at the first free slot is valid because slots are emptied all together, never
        // singly. The check at the length keeps "ab" from matching a kept "abc".
        if (slot.text[0] == 0 || (std::strncmp(slot.text, text, length) == 0 && slot.text[length] == 0))
            return &slot;
    }
    return nullptr;
}

const ScreenFont::KeptString* ScreenFont::keptImage(const char* text)
{
    if (kept == nullptr)
        return nullptr;
    size_t length = 0;
    for (; text[length] != 0; ++length) {
        // A string of one line of glyphs, short enough to be worth its slot.
        if (static_cast<uint8_t>(text[length]) < 32 || length + 1 == kept_text_size)
            return nullptr;
    }
    // An empty text would look like a free slot.
    if (length == 0)
        return nullptr;
    KeptString* const slot = keptSlot(text, length);
    if (slot != nullptr && slot->text[0] != 0)
        return slot->width != 0 ? slot : nullptr;
    // The limit of 768 leaves a quarter of the slots free, which keeps probes short. The flag
    // makes the next keepDrawnStrings empty the table.
    if (slot == nullptr || keptCount == kept_limit) {
        keptOverflow = true;
        return nullptr;
    }
    std::memcpy(slot->text, text, length + 1);
    // The slot may hold the width of a string forgotten earlier, as forgetting clears only the
    // text, so it must be zeroed to mean no image yet.
    slot->width = 0;
    ++keptCount;
    keptWaiting = true;
    return nullptr;
}

// Frees each slot by its first character and sends the shelves back to the top; the old texels
// stay in the texture until new images cover them.
void ScreenFont::forgetKeptStrings()
{
    if (kept != nullptr) {
        for (int i = 0; i < kept_slots; ++i)
            kept[i].text[0] = 0;
    }
    keptCount = 0;
    keptWaiting = false;
    keptOverflow = false;
    shelfX = 0;
    shelfY = 0;
}

// Works in two passes: the first gives waiting strings a place on shelves, the second locks just
// the rows concerned and composes the images from the glyph texels in memory.
void ScreenFont::keepDrawnStrings()
{
    if (kept == nullptr || texture == nullptr)
        return;
    // A full table or atlas starts again: the strings drawn from now on are kept anew.
    if (keptOverflow) {
        forgetKeptStrings();
        return;
    }
    if (!keptWaiting)
        return;
    const int shelfHeight = cellHeight + 1;
    // The current shelf may already hold images from earlier calls; new ones continue to their
    // right.
    const int firstRow = shelfY;
    int lastRow = shelfY;
    int placed = 0;
    keptWaiting = false;
    for (int i = 0; i < kept_slots; ++i) {
        KeptString& slot = kept[i];
        if (slot.text[0] == 0 || slot.width != 0)
            continue;
        // A frame makes a bounded number of images, so that a screen of new strings costs no hitch.
        if (placed == kept_per_frame) {
            keptWaiting = true;
            break;
        }
        int width = 0;
        for (const char* p = slot.text; *p != 0; ++p) {
            const float* const cell = glyph(static_cast<uint8_t>(*p));
            // Shares multiplied back may land a hair off a whole texel, so they are rounded, not
            // cut; the second pass rounds the same way and the widths agree.
            width += static_cast<int>(std::lround((cell[2] - cell[0]) * static_cast<float>(atlasW)));
        }
        // A string with no width or wider than the atlas stays drawn glyph by glyph.
        if (width == 0 || width + 1 > kept_area)
            continue;
        // One texel is left after each image. With shelfX at 1000, a width of 30 would need 1031,
        // so the image opens the next shelf.
        if (shelfX + width + 1 > kept_area) {
            shelfX = 0;
            shelfY += shelfHeight;
        }
        // With cells 16 high a shelf takes 17 rows and 60 shelves fit; the next would start at
        // 1020 and end past 1024. Images placed earlier in this pass are still drawn below, and
        // the next call starts afresh.
        if (shelfY + shelfHeight > kept_area) {
            keptOverflow = true;
            break;
        }
        slot.x = static_cast<uint16_t>(shelfX);
        slot.y = static_cast<uint16_t>(shelfY);
        // A width other than 0 is what makes keptImage hand the slot out.
        slot.width = static_cast<uint16_t>(width);
        shelfX += width + 1;
        lastRow = shelfY + shelfHeight;
        ++placed;
    }
    if (lastRow == firstRow)
        return;
    // Draw the new images, each its glyphs' cells side by side as drawText places them.
    const gpu::Rect rows = {0, static_cast<int32_t>(atlasH) + firstRow, static_cast<int32_t>(textureW),
        static_cast<int32_t>(atlasH) + lastRow};
    gpu::LockedRect locked{};
    if (gpu::failed(texture->lock_rect(0, &locked, &rows, 0)))
        return;
    for (int i = 0; i < kept_slots; ++i) {
        const KeptString& slot = kept[i];
        // Earlier images on the shelf where this pass began share its row, so they are composed
        // again with the same texels.
        if (slot.text[0] == 0 || slot.width == 0 || slot.y < firstRow)
            continue;
        int column = slot.x;
        for (const char* p = slot.text; *p != 0; ++p) {
            const float* const cell = glyph(static_cast<uint8_t>(*p));
            const int cellX = static_cast<int>(std::lround(cell[0] * static_cast<float>(atlasW)));
            const int cellY = static_cast<int>(std::lround(cell[1] * static_cast<float>(atlasH)));
            const int cellW = static_cast<int>(std::lround((cell[2] - cell[0]) * static_cast<float>(atlasW)));
            const int cellH = static_cast<int>(std::lround((cell[3] - cell[1]) * static_cast<float>(atlasH)));
            // The whole shelf height is written, with zeros below a shorter cell, so nothing of a
            // forgotten image shows through.
            for (int row = 0; row < shelfHeight; ++row) {
                // The locked bits begin at the first row of the locked band, hence the
                // subtraction; the band spans the full width, so columns need no such shift.
                const size_t offset = static_cast<size_t>(slot.y - firstRow + row) * locked.pitch;
                auto* const line = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.bits) + offset);
                const int ay = cellY + row;
                for (int dx = 0; dx < cellW; ++dx) {
                    const int ax = cellX + dx;
                    const bool inside = row < cellH && ax < static_cast<int>(atlasW) && ay < static_cast<int>(atlasH);
                    line[column + dx] = inside ? glyphTexels[static_cast<size_t>(ay) * atlasW + ax] : 0;
                }
            }
            column += cellW;
        }
    }
    texture->unlock_rect(0);
}

// Draws immediately, so text still waiting in the batch is drawn later and lies over the line. The
// state lists must have been recorded by restoreDeviceObjects.
gpu::Result ScreenFont::drawScreenLine(float x1, float y1, float x2, float y2, uint32_t colour)
{
    if (device == nullptr)
        return gpu::err_fail;
    struct LineVertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    const LineVertex line[2] = {{x1, y1, text_depth, 1.0f, colour}, {x2, y2, text_depth, 1.0f, colour}};
    savedState.capture(device, drawingState);
    drawingState.apply(device);
    device->set_vertex_shader(nullptr);
    device->set_fvf(screen_line_fvf);
    // These vertices have no texture coordinates, so the stage takes the diffuse colour alone. The
    // overrides must follow the drawing states, and they are undone below because recordDrawing
    // lists the same states.
    device->set_texture_stage_state(0, gpu::tss_colorop, gpu::top_selectarg2);
    device->set_texture_stage_state(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    device->set_texture_stage_state(0, gpu::tss_alphaop, gpu::top_selectarg2);
    device->set_texture_stage_state(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    device->draw_primitive_up(gpu::pt_linelist, 1, line, sizeof(LineVertex));
    savedState.apply(device);
    return gpu::ok;
}

gpu::Result ScreenFont::drawWorldLines(std::span<const WorldLineVertex> ends)
{
    if (device == nullptr)
        return gpu::err_fail;
    // One end alone makes no line.
    if (ends.size() < 2)
        return gpu::ok;
    savedState.capture(device, drawingState);
    drawingState.apply(device);
    // Set after the drawing states, which turn depth off. The vertex format is untransformed too,
    // so the device's current transforms place the lines in the scene.
    device->set_render_state(gpu::rs_zenable, 1);
    device->set_vertex_shader(nullptr);
    device->set_fvf(world_line_fvf);
    device->set_texture_stage_state(0, gpu::tss_colorop, gpu::top_selectarg2);
    device->set_texture_stage_state(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    device->set_texture_stage_state(0, gpu::tss_alphaop, gpu::top_selectarg2);
    device->set_texture_stage_state(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    // Each pair of ends is one line: five ends give two lines, and the odd one is ignored.
    device->draw_primitive_up(gpu::pt_linelist, static_cast<uint32_t>(ends.size() / 2), ends.data(),
        sizeof(WorldLineVertex));
    savedState.apply(device);
    return gpu::ok;
}
