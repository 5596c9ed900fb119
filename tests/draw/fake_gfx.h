// A renderer without a device for the 2-D layer's tests: vertex buffers and textures are memory,
// and every draw keeps its vertices and the render states wanted at that moment.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "draw/bitmap_cache.h"
#include "draw/g2d_batch.h"
#include "draw/g2d_frame.h"
#include "draw/texture_tree.h"
#include "platform/font/font.h"
#include "render/gfx.h"
#include "shell/window_size.h"
#include "support/batch_reset.h"

namespace draw_test {

// Holds copies taken when the draw is issued, so a later change to a buffer, texture binding or
// render state leaves a recorded draw as it was.
struct Draw {
    int primitiveType = 0;
    int primitives = 0;
    int firstVertex = 0;
    int vertexType = -1;  // -1 for user primitives
    int texture = -1;
    int srcBlend = 0;
    int destBlend = 0;
    int alphaBlend = 0;
    int zEnable = 0;
    int cull = 0;
    std::vector<uint8_t> vertices;

    // The index is scaled by the size of Vertex, so Vertex must be the layout the draw was made
    // with: vertex<GfxVertexT>(2) starts 2 * sizeof(GfxVertexT) bytes in. The bytes are copied out
    // because the array carries no type of its own.
    template <typename Vertex>
    Vertex vertex(int i) const
    {
        Vertex v;
        std::memcpy(&v, vertices.data() + i * sizeof(Vertex), sizeof(Vertex));
        return v;
    }

    // The screen rectangle the triangles of screen vertices cover.
    struct Bounds {
        // The edges start inside out, so the first vertex replaces all four. A draw without
        // primitives returns them unchanged, with left greater than right.
        float left = 1e9f;
        float top = 1e9f;
        float right = -1e9f;
        float bottom = -1e9f;
    };
    // Reads three GfxVertexTM for each primitive, so it suits triangle lists of that vertex type
    // and no other draws.
    Bounds screenBounds() const
    {
        Bounds b;
        for (int i = 0; i < primitives * 3; ++i) {
            const GfxVertexTM v = vertex<GfxVertexTM>(i);
            b.left = std::min(b.left, v.x);
            b.right = std::max(b.right, v.x);
            b.top = std::min(b.top, v.y);
            b.bottom = std::max(b.bottom, v.y);
        }
        return b;
    }
};

struct TextCall {
    std::string text;
    int x;
    int y;
    uint32_t colour;
    int hAlign;
    int vAlign;
    bool clipped;
    uint32_t back;
    int font;
};

struct FontMade {
    std::string face;
    int height;
    uint32_t flags;
    std::string logicalFace;  // empty for a font made by size
};

// Tests steer it through the public fail and result fields and read back what the overrides
// recorded. Render states are not overridden here: setState and getState are the ones inherited
// from Gfx, so its state cache is exercised too.
class FakeGfx : public Gfx {
public:
    FakeGfx() { width = 1024; height = 768; }

    int createDevice(void*, platform::WindowHandle) override { return 1; }
    void releaseDevice() override {}
    const char* deviceDescription() const override { return "fake"; }
    const char* lastError() const override { return ""; }
    void queueRenderItem(int, const dvMatrix&, const dvMatrix&, QueuedDrawable*) override {}
    void waitForModel(const char*) override {}
    // Pairs the flags with the colour in force now, so setClearValue has to come before the clear
    // it is meant for.
    void clear(uint32_t flags) override { clears.push_back({flags, clearColour}); }
    void setClearValue(int kind, const void* value) override
    {
        if (kind == platform::gpu::clear_target)
            std::memcpy(&clearColour, value, 4);
    }

    // The vertex type doubles as the buffer handle, which lets the lock and draw calls look up the
    // vertex size from the handle alone. There is thus one buffer for each type, and creating it
    // again replaces the old contents with zeros.
    int createVertexBuffer(int count, int type, uint32_t usage, int) override
    {
        buffers[type].assign(static_cast<size_t>(count) * gfx_vertex_size(type), 0);
        bufferUsage = usage;
        return type;
    }
    void* lockVertexBuffer(int buffer, int first, int, uint32_t flags, bool) override
    {
        // Recorded before the failure check, so a refused lock still shows which flags were asked
        // for.
        lockFlags.push_back(flags);
        if (failLocks)
            return nullptr;
        // Points straight into the stored bytes, so whatever the caller writes is there for
        // drawVertexBuffer with no copy at unlock.
        return buffers[buffer].data() + static_cast<size_t>(first) * gfx_vertex_size(buffer);
    }
    void drawVertexBuffer(int buffer, int start, int primitives, int type, bool) override
    {
        // Vertices per primitive for list types: one for points, two for lines, three for
        // triangles. Two triangles therefore copy six vertices.
        const int per = type == 1 ? 1 : type == 2 ? 2 : 3;
        const size_t size = gfx_vertex_size(buffer);
        Draw d = stateDraw(type, primitives);
        d.firstVertex = start;
        d.vertexType = buffer;
        // Batches write over the same buffer again later, so the vertices must be copied out at
        // the draw.
        const uint8_t* from = buffers[buffer].data() + start * size;
        d.vertices.assign(from, from + size * per * primitives);
        draws.push_back(d);
    }
    void drawUserPrimitives(const void* vertices, int primitives, int stride, uint32_t, int type) override
    {
        Draw d = stateDraw(type, primitives);
        const auto* from = static_cast<const uint8_t*>(vertices);
        // Takes three vertices for each primitive whatever the type, so the caller's array must
        // hold that many.
        d.vertices.assign(from, from + stride * 3 * primitives);
        draws.push_back(d);
    }
    void setTexture(int texture, int stage) override
    {
        // Draws record a single texture, the one bound to stage 0; bindings to other stages are
        // ignored.
        if (stage == 0)
            boundTexture = texture;
    }
    int setTextureStageState(int stage, int state, uint32_t value) override
    {
        stageStates[{stage, state}] = value;
        return 0;
    }
    int createTexture(int w, int h, const char* name, int format, uint32_t) override
    {
        if (failTextures)
            return -1;
        // The handle is the index in textures. Four bytes are set aside for each pixel in every
        // format, which covers both pitches lockTexture reports. The name is copied into a string
        // and so must not be null.
        textures.push_back({std::vector<uint8_t>(static_cast<size_t>(w) * h * 4), w, h, format, name});
        return static_cast<int>(textures.size()) - 1;
    }
    // The pitch is in bytes: a texture 64 wide gives 256 for a8r8g8b8 and 128 for any other
    // format.
    void* lockTexture(int texture, int* format, int* pitch) override
    {
        Texture& t = textures[texture];
        *format = t.format;
        *pitch = t.width * (t.format == platform::gpu::fmt_a8r8g8b8 ? 4 : 2);
        return t.pixels.data();
    }
    // The entry stays in textures, since erasing it would shift the handles of those made after
    // it.
    void releaseTexture(int texture) override { released.push_back(texture); }
    int loadTexture(const char* file, int, uint32_t, int, int) override
    {
        // The request is noted even when it is set to fail. Nothing is added to textures, so the
        // handle returned is not one to lock.
        loads.emplace_back(file);
        return missingTexture ? -1 : 40;
    }
    int textureWidth(int) const override { return loadedWidth; }
    int textureHeight(int) const override { return loadedHeight; }
    void setMaterial(const platform::gpu::Material* material) override { materials.push_back(material); }

    void drawText(const char* text, int x, int y, uint32_t colour, int hAlign, int vAlign, const GfxClipRect* clip,
        uint32_t back) override
    {
        // Keeps whether a clip rectangle was given, not its edges, along with the font selected at
        // this moment.
        texts.push_back({text, x, y, colour, hAlign, vAlign, clip != nullptr, back, selectedFont});
    }
    // Each character counts 8 pixels whatever it is, so a length of 5 gives 40 and layouts can be
    // worked out by hand.
    int textWidth(const char* text, int length) override { return length * 8; }
    int textHeight(const char*, int) override { return 14; }
    void selectFont(int font) override { selectedFont = font; }
    int createFontSized(const char* face, int h, uint32_t flags) override
    {
        fonts.push_back({face, h, flags, ""});
        // The size after the push is the handle, so the first font is 1. createFont adds to the
        // same list and shares the numbering.
        return static_cast<int>(fonts.size());
    }
    int createFont(const char* face, const platform::font::LogicalFont* logical) override
    {
        fonts.push_back({face, logical->height, 0, logical->faceName});
        return static_cast<int>(fonts.size());
    }
    void deleteFont(int font) override { deletedFonts.push_back(font); }
    void drawWorldLine(float x1, float y1, float z1, float x2, float y2, float z2, uint32_t colour) override
    {
        worldLines.push_back({x1, y1, z1, x2, y2, z2});
        (void)colour;
    }
    int saveScreenshot(const char* path) override
    {
        shots.emplace_back(path);
        return screenshotResult;
    }

    struct Texture {
        std::vector<uint8_t> pixels;
        int width;
        int height;
        int format;
        std::string name;
    };

    std::map<int, std::vector<uint8_t>> buffers;
    // Usage flags of the buffer created last, whatever its type.
    uint32_t bufferUsage = 0;
    std::vector<uint32_t> lockFlags;
    bool failLocks = false;
    bool failTextures = false;
    bool missingTexture = false;
    int loadedWidth = 64;  // the size of every texture loaded from a file
    int loadedHeight = 32;
    std::vector<Draw> draws;
    int boundTexture = -1;
    std::map<std::pair<int, int>, uint32_t> stageStates;
    std::vector<Texture> textures;
    std::vector<int> released;
    std::vector<std::string> loads;
    std::vector<const platform::gpu::Material*> materials;
    std::vector<TextCall> texts;
    std::vector<FontMade> fonts;
    std::vector<int> deletedFonts;
    int selectedFont = -1;
    std::vector<std::vector<float>> worldLines;
    std::vector<std::string> shots;
    int screenshotResult = 1;
    std::vector<std::pair<uint32_t, uint32_t>> clears;
    uint32_t clearColour = 0;

private:
    // Reads the states while the draw is being issued. A batch puts the earlier values back
    // afterwards, so reading them later would show the wrong ones.
    Draw stateDraw(int type, int primitives) const
    {
        Draw d;
        d.primitiveType = type;
        d.primitives = primitives;
        d.texture = boundTexture;
        d.srcBlend = getState(RS_SRCBLEND);
        d.destBlend = getState(RS_DESTBLEND);
        d.alphaBlend = getState(RS_ALPHABLENDENABLE);
        d.zEnable = getState(RS_ZENABLE);
        d.cull = getState(RS_CULLMODE);
        return d;
    }
};

// A fake renderer installed as `renderer` on a 1024x768 screen with the whole-screen viewport.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The renderer, the batches and the bitmap pointers are globals or statics that outlive a
        // test, so each test has to start by resetting them. The viewport corners are inclusive,
        // hence 1023 and 767.
        renderer = &gfx;
        screen_width = 1024;
        screen_height = 768;
        set_viewport(0, 0, 1023, 767);
        test_support::reset_2d_batches();
        g2d_poly_alpha::bitmap = nullptr;
        g2d_poly3d_mapped::bitmap = nullptr;
        current_material = nullptr;
        texture_mode = 0;
    }

    void TearDown() override
    {
        // Frees while renderer still points at gfx, so that anything released on the way can reach
        // it. The pointer is cleared last because gfx is destroyed with the fixture.
        bitmap_free_all();
        texture_tree_free();
        renderer = nullptr;
    }

    FakeGfx gfx;
};

}  // namespace draw_test
