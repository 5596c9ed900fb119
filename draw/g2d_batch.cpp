/*
 * Collects points, lines and triangles in a vertex buffer and draws them in batches. A drawing
 * method picks the primitive type, writes vertices through writePointer and calls commit; flush
 * then draws the range from drawnCount to pendingCount and moves drawnCount up. Blend factors,
 * depth test, bitmap and primitive type apply to a whole batch, so their setters flush before a
 * change, while colour is stored in each vertex. Destructors call finish, which draws the rest and
 * restores the lock state found at construction. Without a renderer to lock through, writePointer
 * is null and the drawing methods return early.
 */
#include "draw/g2d_batch.h"

#include <utility>

#include "core/fixed_math.h"
#include "core/palette.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_frame.h"
#include "draw/texture_tree.h"
#include "render/host_services.h"

namespace gpu = platform::gpu;

ClipSegment clip_rect = {};

namespace {

constexpr uint32_t dynamic_write_only = gpu::usage_dynamic | gpu::usage_writeonly;

// Untextured drawing takes the vertex colour for both colour and alpha.
void diffuse_only_stage()
{
    renderer->setTexture(-1, 0);
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg2);
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg2);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
}

int primitives_of(int type, int count)
{
    switch (type) {
    case gpu::pt_pointlist:
        return count;
    case gpu::pt_linelist:
        return count / 2;
    case gpu::pt_trianglelist:
        return count / 3;
    default:
        return -1;
    }
}

// Outcode of a point against the viewport, edges inside.
int outcode(int x, int y)
{
    // Several bits can be set at once: a point left of and below the viewport gives 8 + 1 = 9.
    int code = 0;
    if (x < viewport.left)
        code |= 8;
    else if (x > viewport.right)
        code |= 4;
    if (y < viewport.top)
        code |= 2;
    else if (y > viewport.bottom)
        code |= 1;
    return code;
}

uint32_t palette_colour(int index, int alpha)
{
    const palette_entry& e = palette[index & 0xFF];
    // Palette components are scaled by 4, so they must not exceed 63 (which gives 252), or they
    // would spill into the next channel.
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(e.red * 4) << 16 |
           static_cast<uint32_t>(e.green * 4) << 8 | static_cast<uint32_t>(e.blue * 4);
}

}  // namespace

// ---- shared base ----

template <int Type, typename Vertex>
g2d_batch_render<Type, Vertex>::g2d_batch_render()
{
    // The state before unlock is kept for finish, which locks the buffer again if it was locked
    // here.
    wasLocked = locked;
    unlock();
    if (vertexBuffer < 0 && renderer != nullptr)
        vertexBuffer = renderer->createVertexBuffer(batch_buffer_vertices, Type, dynamic_write_only, 0);
    lock();
}

template <int Type, typename Vertex>
void g2d_batch_render<Type, Vertex>::lock()
{
    // Past the wrap mark the buffer starts over from vertex 0. The callers here hold no lock at
    // this point, so flush does not call lock again from inside.
    if (pendingCount > batch_wrap_after) {
        flush();
        pendingCount = 0;
        drawnCount = 0;
    }
    if (renderer == nullptr || vertexBuffer < 0) {
        writePointer = nullptr;
        return;
    }
    // At vertex 0 the old contents are discarded; further on, nooverwrite promises that vertices
    // already handed to the renderer are left alone. The mapping begins at drawnCount, so it is
    // the next free vertex only when nothing is pending.
    const uint32_t flags = drawnCount > 0 ? gpu::lock_nooverwrite : gpu::lock_discard;
    writePointer = static_cast<Vertex*>(
        renderer->lockVertexBuffer(vertexBuffer, drawnCount, batch_buffer_vertices - drawnCount, flags, true));
    locked = true;
}

template <int Type, typename Vertex>
void g2d_batch_render<Type, Vertex>::unlock()
{
    if (!locked)
        return;
    if (renderer != nullptr)
        renderer->unlockVertexBuffer(vertexBuffer);
    writePointer = nullptr;
    locked = false;
}

template <int Type, typename Vertex>
void g2d_batch_render<Type, Vertex>::commit(int n)
{
    writePointer += n;
    pendingCount += n;
    // Without a flush at least 5 vertices stay free, enough for the next line or triangle to be
    // written without a bounds check. A flush may remap the buffer, so callers must read
    // writePointer afresh after commit.
    if (pendingCount + 4 >= batch_buffer_vertices)
        flush();
}

template <int Type, typename Vertex>
void g2d_batch_render<Type, Vertex>::flush()
{
    const int primitives = primitives_of(primitiveType, pendingCount - drawnCount);
    if (primitives < 0)
        return;
    // Too few vertices for one primitive, such as 2 of a triangle, are counted as drawn and so
    // skipped. A mapped writePointer already stands behind them, so no new lock is needed.
    if (primitives < 1 || renderer == nullptr) {
        drawnCount = pendingCount;
        return;
    }
    const bool wasMapped = locked;
    unlock();
    renderer->setPixelShader(-1);
    renderer->pushState(RS_SRCBLEND, srcBlend);
    renderer->pushState(RS_DESTBLEND, destBlend);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_ZENABLE, depthTest ? 1 : 0);
    renderer->drawVertexBuffer(vertexBuffer, drawnCount, primitives, primitiveType, false);
    renderer->popState(RS_DESTBLEND);
    renderer->popState(RS_SRCBLEND);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_ZENABLE);
    drawnCount = pendingCount;
    if (wasMapped)
        lock();
}

template <int Type, typename Vertex>
void g2d_batch_render<Type, Vertex>::usePrimitive(int type)
{
    // Pending vertices are counted by the old type: 6 of them are 3 lines but 2 triangles, so they
    // have to be drawn before the type changes.
    if (primitiveType != type)
        flush();
    primitiveType = type;
}

template <int Type, typename Vertex>
void g2d_batch_render<Type, Vertex>::finish()
{
    // Unlocking first makes flush see an unlocked buffer, so it does not lock again by itself and
    // wasLocked alone decides.
    unlock();
    flush();
    if (wasLocked)
        lock();
}

template <int Type, typename Vertex>
void g2d_batch_render<Type, Vertex>::dropPending()
{
    const bool wasMapped = locked;
    unlock();
    drawnCount = pendingCount;
    if (wasMapped)
        lock();
}

// The member bodies live in this source file, so each vertex type needs its instantiation here for
// other sources to link.
template class g2d_batch_render<GFXVERTEXT, GfxVertexT>;
template class g2d_batch_render<GFXVERTEXTM, GfxVertexTM>;
template class g2d_batch_render<GFXVERTEXP, GfxVertexP>;
template class g2d_batch_render<GFXVERTEX1, GfxVertex1>;

// ---- g2d_poly ----

g2d_poly::g2d_poly()
{
    flush();
}

g2d_poly::~g2d_poly()
{
    finish();
}

void g2d_poly::setColour(int r, int g, int b, int alpha)
{
    colour = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
             static_cast<uint32_t>(b);
}

void g2d_poly::setColourValue(uint32_t argb)
{
    colour = argb;
}

void g2d_poly::setPaletteColour(int index, int alpha)
{
    colour = palette_colour(index, alpha);
}

void g2d_poly::setBlend(int src, int dst)
{
    if (src != srcBlend || dst != destBlend)
        flush();
    srcBlend = src;
    destBlend = dst;
}

void g2d_poly::setDepthTest(bool flag)
{
    if (flag != depthTest)
        flush();
    depthTest = flag;
}

void g2d_poly::point(int x, int y)
{
    usePrimitive(gpu::pt_pointlist);
    if (writePointer == nullptr)
        return;
    // The right and bottom limits are exclusive here: with a screen 640 wide, x = 639 is drawn and
    // 640 is not.
    const bool inside = clip ? x >= viewport.left && x <= viewport.right - 1 && y >= viewport.top &&
                                   y <= viewport.bottom - 1
                             : x >= 0 && x <= screen_width - 1 && y >= 0 && y <= screen_height - 1;
    if (!inside)
        return;
    writePointer[0].x = static_cast<float>(x) - 0.5f;
    writePointer[0].y = static_cast<float>(y) - 0.5f;
    commit(1);
}

void g2d_poly::line(int x1, int y1, int x2, int y2)
{
    queueLine(x1, y1, x2, y2);
    flush();
}

void g2d_poly::queueLine(int x1, int y1, int x2, int y2)
{
    usePrimitive(gpu::pt_linelist);
    if (writePointer == nullptr)
        return;
    if (clip) {
        // clip_line leaves the visible part in clip_rect, possibly with its ends swapped; a
        // non-zero result means nothing is visible.
        if (clip_line(x1, y1, x2, y2) != 0)
            return;
        x1 = clip_rect.x1;
        y1 = clip_rect.y1;
        x2 = clip_rect.x2;
        y2 = clip_rect.y2;
    }
    writePointer[0].x = static_cast<float>(x1) - 0.5f;
    writePointer[0].y = static_cast<float>(y1) - 0.5f;
    writePointer[1].x = static_cast<float>(x2) - 0.5f;
    writePointer[1].y = static_cast<float>(y2) - 0.5f;
    commit(2);
}

void g2d_poly::hline(int x1, int x2, int y)
{
    line(x1, y, x2, y);
}

void g2d_poly::triangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    usePrimitive(gpu::pt_trianglelist);
    if (writePointer == nullptr)
        return;
    const int xs[3] = {x1, x2, x3};
    const int ys[3] = {y1, y2, y3};
    for (int i = 0; i < 3; ++i) {
        writePointer[i].x = static_cast<float>(xs[i]);
        writePointer[i].y = static_cast<float>(ys[i]);
    }
    commit(3);
}

void g2d_poly::shadedTriangle(int x1, int y1, uint32_t colour1, int x2, int y2, uint32_t colour2, int x3, int y3,
    uint32_t colour3)
{
    usePrimitive(gpu::pt_trianglelist);
    if (writePointer == nullptr)
        return;
    writePointer[0] = {static_cast<float>(x1), static_cast<float>(y1), depth, 1.0f, colour1};
    writePointer[1] = {static_cast<float>(x2), static_cast<float>(y2), depth, 1.0f, colour2};
    writePointer[2] = {static_cast<float>(x3), static_cast<float>(y3), depth, 1.0f, colour3};
    // The base commit is called directly because this class's own would overwrite the three corner
    // colours with the current one.
    g2d_batch_t::commit(3);
}

void g2d_poly::commit(int n)
{
    // This has to come before the base commit, which moves writePointer past the vertices.
    for (int i = 0; i < n; ++i) {
        writePointer[i].colour = colour;
        writePointer[i].z = depth;
        writePointer[i].rhw = 1.0f;
    }
    g2d_batch_t::commit(n);
}

void g2d_poly::flush()
{
    if (!hasPending() || renderer == nullptr) {
        g2d_batch_t::flush();
        return;
    }
    // Corners may come in either winding, so culling is off for the draw and restored after. The
    // stage settings are left as diffuse_only_stage made them.
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    diffuse_only_stage();
    g2d_batch_t::flush();
    renderer->popState(RS_CULLMODE);
}

// ---- g2d_poly_alpha ----

g2d_poly_alpha::g2d_poly_alpha()
{
    primitiveType = gpu::pt_trianglelist;
}

g2d_poly_alpha::~g2d_poly_alpha()
{
    finish();
}

void g2d_poly_alpha::setBlend(int src, int dst)
{
    if (src != srcBlend || dst != destBlend)
        flush();
    srcBlend = src;
    destBlend = dst;
}

void g2d_poly_alpha::setBitmap(Bitmap* next)
{
    if (next != bitmap && bitmap != nullptr)
        flush();
    bitmap = next;
}

void g2d_poly_alpha::corner(GfxVertexTM& out, float x, float y, float texX, float texY, uint32_t colour) const
{
    out.x = x;
    out.y = y;
    out.z = 0.99f;
    out.rhw = 1.0f;
    out.colour = colour;
    // Texel positions are moved by one before scaling: texel 15 of a 64 wide bitmap gives u = 16 /
    // 64 = 0.25. The bitmap must be set and its size above 0, which quadCorners checks.
    out.u = (texX + 1.0f) / static_cast<float>(bitmap->width);
    out.v = (texY + 1.0f) / static_cast<float>(bitmap->height);
}

void g2d_poly_alpha::quad(float left, float top, float right, float bottom, float texLeft, float texTop,
    float texRight, float texBottom, uint32_t colour)
{
    quadCorners(left, top, right, top, right, bottom, left, bottom, texLeft, texTop, texRight, texBottom, colour);
}

void g2d_poly_alpha::quadCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
    float texLeft, float texTop, float texRight, float texBottom, uint32_t colour)
{
    if (bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0)
        return;
    usePrimitive(gpu::pt_trianglelist);
    if (writePointer == nullptr)
        return;
    corner(writePointer[0], x0, y0, texLeft, texTop, colour);
    corner(writePointer[1], x1, y1, texRight, texTop, colour);
    corner(writePointer[2], x2, y2, texRight, texBottom, colour);
    commit(3);
    // The first commit may have flushed and locked again, so the pointer can be somewhere else or
    // null. The second triangle repeats corners 0 and 2.
    if (writePointer == nullptr)
        return;
    corner(writePointer[0], x0, y0, texLeft, texTop, colour);
    corner(writePointer[1], x2, y2, texRight, texBottom, colour);
    corner(writePointer[2], x3, y3, texLeft, texBottom, colour);
    commit(3);
}

void g2d_poly_alpha::setBlendMode(int mode)
{
    switch (mode) {
    case 0:
    case 1:
        setBlend(blend_src_alpha, blend_one);
        break;
    case 2:
        setBlend(blend_src_alpha, blend_zero);
        break;
    case 3:
        setBlend(blend_src_alpha, blend_inv_src_alpha);
        break;
    default:
        break;
    }
}

void g2d_poly_alpha::drawQuad(float top, float bottom, float left, float right, Bitmap* next, float srcTop,
    float srcBottom, float srcLeft, float srcRight, int mode, uint32_t colour)
{
    // Both state calls come before the quad, as they may draw quads queued under the former blend
    // or bitmap. The arguments arrive as top, bottom, left, right and are reordered for quad.
    setBlendMode(mode);
    setBitmap(next);
    quad(left, top, right, bottom, srcLeft, srcTop, srcRight, srcBottom, colour);
}

void g2d_poly_alpha::flush()
{
    if (bitmap == nullptr || !hasPending() || renderer == nullptr)
        return;
    // A bitmap whose texture cannot be made is not drawn.
    if (bitmap_bind(bitmap, &white_material) == 0) {
        // Dropping the vertices keeps them from being drawn later under another bitmap.
        dropPending();
        return;
    }
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    g2d_batch_tm::flush();
    renderer->popState(RS_CULLMODE);
}

// ---- g2d_poly3d ----

g2d_poly3d::g2d_poly3d() = default;

g2d_poly3d::~g2d_poly3d()
{
    finish();
}

void g2d_poly3d::line(float x1, float y1, float z1, float x2, float y2, float z2)
{
    usePrimitive(gpu::pt_linelist);
    if (writePointer == nullptr)
        return;
    // The zero colour is a filler; commit puts in the current colour.
    writePointer[0] = {x1, y1, z1, 0};
    writePointer[1] = {x2, y2, z2, 0};
    commit(2);
}

void g2d_poly3d::lineVectors(const dvVector& from, const dvVector& to)
{
    line(from.x, from.y, from.z, to.x, to.y, to.z);
}

void g2d_poly3d::commit(int n)
{
    for (int i = 0; i < n; ++i)
        writePointer[i].colour = colour;
    g2d_batch_p::commit(n);
}

void g2d_poly3d::flush()
{
    if (!hasPending() || renderer == nullptr) {
        g2d_batch_p::flush();
        return;
    }
    diffuse_only_stage();
    g2d_batch_p::flush();
}

// ---- g2d_poly3d_mapped ----

g2d_poly3d_mapped::g2d_poly3d_mapped()
{
    depthTest = true;
}

g2d_poly3d_mapped::~g2d_poly3d_mapped()
{
    finish();
}

void g2d_poly3d_mapped::setBitmap(Bitmap* next)
{
    if (next != bitmap && bitmap != nullptr && hasPending())
        flush();
    bitmap = next;
}

void g2d_poly3d_mapped::triangle(const GfxVertex1& a, const GfxVertex1& b, const GfxVertex1& c)
{
    usePrimitive(gpu::pt_trianglelist);
    if (writePointer == nullptr)
        return;
    writePointer[0] = a;
    writePointer[1] = b;
    writePointer[2] = c;
    commit(3);
}

void g2d_poly3d_mapped::flush()
{
    if (bitmap == nullptr || !hasPending() || renderer == nullptr)
        return;
    if (bitmap_bind(bitmap, &white_material) == 0) {
        dropPending();
        return;
    }
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    g2d_batch_1::flush();
    renderer->popState(RS_CULLMODE);
}

// ---- clipping ----

int clip_line(int x1, int y1, int x2, int y2)
{
    // Cuts one end against one edge per pass, working in clip_rect, until both ends are inside (0)
    // or both lie beyond the same edge (1). After a 1, clip_rect may hold a partly cut line.
    clip_rect = {x1, y1, x2, y2};
    for (;;) {
        int codeA = outcode(clip_rect.x1, clip_rect.y1);
        const int codeB = outcode(clip_rect.x2, clip_rect.y2);
        if ((codeA & codeB) != 0)
            return 1;
        if (codeA == 0 && codeB == 0)
            return 0;
        // Only the first end is ever cut; if that one is already inside, the ends trade places and
        // the outside one is taken next.
        if (codeA == 0) {
            std::swap(clip_rect.x1, clip_rect.x2);
            std::swap(clip_rect.y1, clip_rect.y2);
            continue;
        }
        int& xa = clip_rect.x1;
        int& ya = clip_rect.y1;
        const int xb = clip_rect.x2;
        const int yb = clip_rect.y2;
        // The second end is not beyond this edge, or the line would have been rejected, so the
        // divisor is not 0. With the bottom at 100, (0,200) to (100,0) moves the first end to x =
        // 0 + 100 * -100 / -200 = 50, y = 100. The crossing is computed before the edge value is
        // stored because it needs the old coordinate.
        if ((codeA & 1) != 0) {
            xa += muldiv(xb - xa, viewport.bottom - ya, yb - ya);
            ya = viewport.bottom;
        } else if ((codeA & 2) != 0) {
            xa += muldiv(xb - xa, viewport.top - ya, yb - ya);
            ya = viewport.top;
        } else if ((codeA & 4) != 0) {
            ya += muldiv(yb - ya, viewport.right - xa, xb - xa);
            xa = viewport.right;
        } else {
            ya += muldiv(yb - ya, viewport.left - xa, xb - xa);
            xa = viewport.left;
        }
    }
}
