// Short-lived batch objects of the 2-D layer: points, lines, triangles and textured quads are
// appended to one dynamic vertex buffer per vertex type, so that primitives of the same kind and
// state from consecutive routines share a draw call. A routine makes one object per vertex type
// as a local; the destructor draws what is left.
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "render/gfx_d3d.h"

struct Bitmap;

// Vertex records of the layouts GFXVERTEXT, GFXVERTEXTM, GFXVERTEXP and GFXVERTEX1 (the
// enumerators of those names are the renderer's vertex type numbers).
struct GfxVertexT {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t colour;
};

struct GfxVertexTM {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.9999f;
    float rhw = 1.0f;
    uint32_t colour = 0x000000FF;
    float u = 0.0f;
    float v = 0.0f;
};

struct GfxVertexP {
    float x;
    float y;
    float z;
    uint32_t colour;
};

struct GfxVertex1 {
    float x;
    float y;
    float z;
    uint32_t colour;
    float u;
    float v;
};

static_assert(sizeof(GfxVertexT) == 20 && sizeof(GfxVertexTM) == 28);
static_assert(sizeof(GfxVertexP) == 16 && sizeof(GfxVertex1) == 24);

// Direct3D blend factors.
inline constexpr int blend_zero = 1;
inline constexpr int blend_one = 2;
inline constexpr int blend_src_alpha = 5;
inline constexpr int blend_inv_src_alpha = 6;

inline constexpr int batch_buffer_vertices = 1024;
// Above this many pending vertices the next lock starts the buffer again.
inline constexpr int batch_wrap_after = 1019;

// Depths callers give for the front and the back of the screen.
inline constexpr float depth_front = 0.01f;
inline constexpr float depth_back = 0.999999f;

// Base of the four batch classes; one shared state set per vertex type for the whole run.
template <int Type, typename Vertex>
class g2d_batch_render {
public:
    g2d_batch_render();
    virtual ~g2d_batch_render() = default;
    g2d_batch_render(const g2d_batch_render&) = delete;
    g2d_batch_render& operator=(const g2d_batch_render&) = delete;

    // The caller has written n vertices at writePointer.
    virtual void commit(int n);
    // Draws the pending vertices.
    virtual void flush();

    void lock();
    void unlock();

    int vertexType = Type;
    bool wasLocked = false;

    static inline int vertexBuffer = -1;
    static inline int srcBlend = blend_src_alpha;
    static inline int destBlend = blend_one;
    static inline int primitiveType = platform::gpu::pt_pointlist;
    static inline int pendingCount = 0;
    static inline int drawnCount = 0;
    static inline bool locked = false;
    static inline bool depthTest = false;
    static inline Vertex* writePointer = nullptr;

protected:
    // Draws the vertices of another primitive kind before switching to this one.
    void usePrimitive(int type);
    // The destructor's work: draws what is pending and leaves the buffer mapped as found.
    void finish();
    // Forgets the pending vertices without drawing them, wrapping the buffer when it is full.
    void dropPending();
    static bool hasPending() { return pendingCount > drawnCount; }
};

using g2d_batch_t = g2d_batch_render<GFXVERTEXT, GfxVertexT>;
using g2d_batch_tm = g2d_batch_render<GFXVERTEXTM, GfxVertexTM>;
using g2d_batch_p = g2d_batch_render<GFXVERTEXP, GfxVertexP>;
using g2d_batch_1 = g2d_batch_render<GFXVERTEX1, GfxVertex1>;

// Screen-space points, lines and triangles in int pixels.
class g2d_poly : public g2d_batch_t {
public:
    g2d_poly();
    ~g2d_poly() override;

    void setColour(int r, int g, int b, int alpha);
    void setColourValue(uint32_t argb);
    // A live palette entry (components 0..63) with the alpha.
    void setPaletteColour(int index, int alpha);
    void setClipping(bool flag) { clip = flag; }
    void setBlend(int src, int dst);
    void setDepthTest(bool flag);
    void setDepth(float z) { depth = z; }

    void point(int x, int y);
    // One line, drawn at once.
    void line(int x1, int y1, int x2, int y2);
    // One line, drawn with the others at the next flush: many lines of one blend in one draw.
    void queueLine(int x1, int y1, int x2, int y2);
    void hline(int x1, int x2, int y);
    void triangle(int x1, int y1, int x2, int y2, int x3, int y3);
    void shadedTriangle(int x1, int y1, uint32_t colour1, int x2, int y2, uint32_t colour2, int x3, int y3,
        uint32_t colour3);

    void commit(int n) override;
    void flush() override;

    uint32_t colour = 0xFFFFFFFF;
    bool clip = false;
    float depth = 0.999f;
};

// Textured screen quads from one `Bitmap`; texture coordinates are texels of it.
class g2d_poly_alpha : public g2d_batch_tm {
public:
    g2d_poly_alpha();
    ~g2d_poly_alpha() override;

    void setBlend(int src, int dst);
    // Mode 0 and 1 additive, 2 (source alpha, zero), 3 alpha blend, others keep the blend.
    void setBlendMode(int mode);
    void setBitmap(Bitmap* bitmap);
    void quad(float left, float top, float right, float bottom, float texLeft, float texTop, float texRight,
        float texBottom, uint32_t colour);
    // Corners top-left, top-right, bottom-right, bottom-left.
    void quadCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
        float texLeft, float texTop, float texRight, float texBottom, uint32_t colour);
    // setBlendMode, setBitmap, then quad.
    void drawQuad(float top, float bottom, float left, float right, Bitmap* bitmap, float srcTop, float srcBottom,
        float srcLeft, float srcRight, int mode, uint32_t colour);

    void flush() override;

    static inline Bitmap* bitmap = nullptr;

private:
    void corner(GfxVertexTM& out, float x, float y, float texX, float texY, uint32_t colour) const;
};

// World-space lines.
class g2d_poly3d : public g2d_batch_p {
public:
    g2d_poly3d();
    ~g2d_poly3d() override;

    void line(float x1, float y1, float z1, float x2, float y2, float z2);
    void lineVectors(const dvVector& from, const dvVector& to);

    void commit(int n) override;
    void flush() override;

    uint32_t colour = 0xFFFFFFFF;
};

// World-space textured triangles, drawn with the depth test.
class g2d_poly3d_mapped : public g2d_batch_1 {
public:
    g2d_poly3d_mapped();
    ~g2d_poly3d_mapped() override;

    void setBitmap(Bitmap* bitmap);
    void triangle(const GfxVertex1& a, const GfxVertex1& b, const GfxVertex1& c);

    void flush() override;

    static inline Bitmap* bitmap = nullptr;
};

// The segment clip_line leaves: x1, y1, x2, y2.
struct ClipSegment {
    int x1;
    int y1;
    int x2;
    int y2;
};
extern ClipSegment clip_rect;

// 1 when the segment lies wholly outside the viewport; 0 when some of it is inside, the clipped
// segment then standing in clip_rect (its ends may come back exchanged).
int clip_line(int x1, int y1, int x2, int y2);
