// A screen font: glyphs 32-255 rasterised once into an atlas texture and drawn as batched
// screen-space quads; it also draws the renderer's debug and world lines with its own states.
// Below the glyphs the atlas keeps whole images of the strings it has drawn before, so that a string
// drawn again costs a quad instead of a quad per glyph.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/font/font.h"
#include "platform/gpu/device.h"

// Device states saved and set around the font's drawing, in place of a device state block.
class FontStateBlock
{
public:
    // The drawing states of a font whose atlas is the texture.
    void recordDrawing(platform::gpu::BaseTexture* atlas);
    // The same states as `other`, with the device's current values.
    void capture(platform::gpu::Device* device, const FontStateBlock& other);
    void apply(platform::gpu::Device* device) const;
    void clear();
    bool empty() const { return states.empty(); }
    ~FontStateBlock() { clear(); }

private:
    enum class Kind : uint8_t { render, stage, sampler };
    struct State {
        Kind kind;
        uint32_t stage;
        uint32_t state;
        uint32_t value;
    };
    std::vector<State> states;
    platform::gpu::BaseTexture* texture = nullptr;  // held with a reference
};

// Atlas edge for a point size on a device whose textures may be at most maxWidth wide; scale
// is below 1 when the device cannot hold the wanted size.
uint32_t font_atlas_size(uint32_t pointSize, uint32_t maxWidth, float* scale);

// A glyph's screen rectangle with its texture rectangle.
struct GlyphQuad {
    float left, top, right, bottom;
    float u0, v0, u1, v1;
};

// Cuts the quad to the clip rectangle (left, top, right, bottom), its texture in proportion;
// false when nothing of it is inside.
bool clip_glyph(GlyphQuad& quad, const float clip[4]);

// One end of a world line, in the world transform's space.
struct WorldLineVertex {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(WorldLineVertex) == 16);

class ScreenFont
{
public:
    static constexpr int glyph_count = 224;  // character codes 32-255
    static constexpr int batch_vertices = 200;

    ScreenFont(const char* face, uint32_t pointSize, uint32_t flags, const platform::font::LogicalFont* logical);
    ~ScreenFont();
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    platform::gpu::Result initDeviceObjects(platform::gpu::Device* device);
    platform::gpu::Result restoreDeviceObjects();
    void invalidateDeviceObjects();
    void deleteDeviceObjects();

    // Width and height of the text in atlas pixels; length -1 means the whole text.
    platform::gpu::Result getTextExtent(const char* text, int32_t out[2], int length) const;
    platform::gpu::Result drawText(float x, float y, uint32_t colour, const char* text, uint32_t flags,
        const float* clip);
    platform::gpu::Result flush();
    // Puts the images of the strings drawn since the last call into the atlas. Called between
    // frames: writing to the atlas while draws that read it are queued would make the device wait.
    void keepDrawnStrings();
    platform::gpu::Result drawScreenLine(float x1, float y1, float x2, float y2, uint32_t colour);
    // Lines between each pair of ends, depth-tested, in one draw.
    platform::gpu::Result drawWorldLines(std::span<const WorldLineVertex> ends);

    uint32_t atlasWidth() const { return atlasW; }
    float atlasScale() const { return scale; }
    const float* glyph(uint8_t c) const { return glyphs[c - 32]; }
    int pendingTriangleCount() const { return pendingTriangles; }
    // True when the text is drawn from its kept image.
    bool drawsKept(const char* text) const;

private:
    static constexpr int kept_text_size = 64;
    static constexpr int kept_slots = 1024;  // a power of two
    static constexpr int kept_limit = 768;   // strings kept before the table is cleared
    static constexpr int kept_area = 1024;   // edge of the strings' part of the atlas
    static constexpr int kept_per_frame = 128;
    // A string drawn before; its image lies at (x, y) of the strings' part, or is still to be made
    // while width is 0. An empty text marks a free slot.
    struct KeptString {
        char text[kept_text_size];
        uint16_t x, y, width;
    };
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    static_assert(sizeof(Vertex) == 28);

    void beginBatch();
    void endBatch();
    // Writes the quad to the batch; countGlyph adds a glyph to it, true when the batch is full.
    void writeQuad(const GlyphQuad& quad, uint32_t colour);
    bool countGlyph();
    // The kept string's slot, or the free slot where it goes; null when the table is full or the
    // text too long to keep.
    KeptString* keptSlot(const char* text, size_t length) const;
    // The string's image to draw from, or null; a string not kept yet is noted to be kept.
    const KeptString* keptImage(const char* text);
    void forgetKeptStrings();
    platform::gpu::Result buildAtlas(const platform::font::Font& font);
    float rowHeight() const;

    char face[80] = {};
    uint32_t pointSize;
    uint32_t flags;
    int32_t pendingTriangles = 0;
    int32_t verticesSinceDiscard = 0;
    bool locked = false;
    Vertex* writePosition = nullptr;
    platform::gpu::Device* device = nullptr;
    platform::gpu::Texture* texture = nullptr;
    platform::gpu::VertexBuffer* vertexBuffer = nullptr;
    uint32_t atlasW = 0;  // the glyphs' part of the atlas
    uint32_t atlasH = 0;
    uint32_t textureW = 0;  // the whole atlas, with the kept strings below the glyphs
    uint32_t textureH = 0;
    std::optional<platform::font::LogicalFont> logicalFont;
    float scale = 1.0f;
    float glyphs[glyph_count][4] = {};  // each character's cell, as a share of the glyphs' part
    float inks[glyph_count][4] = {};    // the inked part of the cell; empty when nothing is
    std::vector<uint16_t> glyphTexels;  // the glyphs' part of the atlas, for drawing strings' images
    int cellHeight = 0;                 // the tallest glyph cell
    std::unique_ptr<KeptString[]> kept;  // null when the atlas has no room for strings
    int keptCount = 0;
    bool keptWaiting = false;  // strings noted since their images were last made
    bool keptOverflow = false;
    int shelfX = 0;
    int shelfY = 0;
    FontStateBlock savedState;
    FontStateBlock drawingState;
    bool holdsIndices = false;
};
