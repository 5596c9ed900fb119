/*
 * Draws bitmaps as screen quads or world-space parallelograms, and adds noise, world lines and
 * screenshots. Screen images take one of two routes: draw_bitmap, draw_bitmap_cell and
 * draw_bitmap_corners go through a g2d_poly_alpha batch and give texels, while
 * draw_bitmap_corners_direct and draw_tiled_image build six vertices with coordinates as fractions
 * of the bitmap and hand them straight to the renderer. The direct route saves render states with
 * pushState and has to pop each one on the way out. World positions are moved into the view by
 * to_view first, so they are drawn under an identity world matrix.
 */
#include "draw/g2d_images.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/random.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/g2d_batch.h"
#include "draw/g2d_frame.h"
#include "draw/texture_tree.h"
#include "render/gfx.h"

namespace gpu = platform::gpu;

namespace {

// Has to describe GfxVertexTM field for field: position with rhw, colour, one pair of texture
// coordinates.
constexpr uint32_t screen_textured_fvf = gpu::fvf_xyzrhw | gpu::fvf_diffuse | gpu::fvf_tex1;
// The same for GfxVertex1, which has no rhw and so still goes through the transforms.
constexpr uint32_t world_textured_fvf = gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex1;
// Texture coordinates stop short of the far edge so that it does not wrap.
constexpr float edge_texel = 0.998f;
constexpr float world_line_depth_limit = 50000.0f;
constexpr int noise_index = 255;

bool icons_disabled()
{
    return diagnostic_flags[diag_disable_icon_display] != 0;
}

// Blend of the directly drawn images: 0 blending off, 2 alpha blend, else additive.
void push_direct_blend(int mode)
{
    renderer->pushState(RS_SRCBLEND, blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, mode == 2 ? blend_inv_src_alpha : blend_one);
}

// Culling is off because callers may give corners in either winding, as in a mirrored image. Three
// states are pushed here, and each needs its pop.
void push_screen_quad_states(int mode)
{
    renderer->pushState(RS_ALPHABLENDENABLE, mode != 0 ? 1 : 0);
    renderer->pushState(RS_ZENABLE, 0);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
}

// Undoes push_direct_blend and push_screen_quad_states together, so both must have run.
// draw_bitmap_corners uses only the second and pops its three states itself.
void pop_direct_states()
{
    renderer->popState(RS_SRCBLEND);
    renderer->popState(RS_DESTBLEND);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_ZENABLE);
    renderer->popState(RS_CULLMODE);
}

// Here u and v are fractions of the bitmap, not the texels that g2d_poly_alpha takes. With rhw 1
// the position is already in screen pixels.
GfxVertexTM screen_vertex(float x, float y, float u, float v, uint32_t argb)
{
    GfxVertexTM out;
    out.x = x;
    out.y = y;
    out.z = depth_front;
    out.rhw = 1.0f;
    out.colour = argb;
    out.u = u;
    out.v = v;
    return out;
}

// A world position relative to the floating origin, through the frame.
vec3d to_view(const frame3d& frame, const vec3d& p)
{
    // The origin is taken off before anything is narrowed to float, so positions far out in the
    // world keep their precision near the viewer.
    vec3d relative;
    vec3d_sub(relative, p, view_origin);
    vec3d out;
    frame3d_rotate(out, frame, relative);
    vec3d_add_assign(out, frame.origin);
    return out;
}

GfxVertex1 world_vertex(const vec3d& p, float u, float v)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 0xFFFFFFFF, u, v};
}

}  // namespace

void draw_bitmap(float top, float bottom, float left, float right, Bitmap* bitmap, float srcTop, float srcBottom,
    float srcLeft, float srcRight, int mode, uint32_t argb)
{
    if (bitmap == nullptr || icons_disabled())
        return;
    g2d_poly_alpha batch;
    // Mode 4 is one that setBlendMode inside drawQuad leaves alone, so the opaque blend has to be
    // chosen beforehand. One and zero replace the screen colour with the bitmap's.
    if (mode == 4)
        batch.setBlend(blend_one, blend_zero);
    batch.drawQuad(top, bottom, left, right, bitmap, srcTop, srcBottom, srcLeft, srcRight, mode, argb);
    batch.flush();
}

void draw_bitmap_cell(float left, float top, float right, float bottom, uint32_t argb, int cell, int cellWidth,
    int cellHeight, float srcTop, float srcBottom, Bitmap* bitmap)
{
    if (bitmap == nullptr || cellWidth <= 0)
        return;
    // Cells count from 0, left to right and then down. On a sheet 256 wide with cells of 32 by 32
    // there are 8 per row, so cell 10 is row 1, column 2: 32 is added to srcTop and srcBottom, and
    // the texels run from 65 to 94 across. The columns left out at either side keep the
    // neighbouring cells from bleeding in.
    const int perRow = bitmap->width / cellWidth;
    if (perRow <= 0)
        return;
    const int row = cell / perRow;
    const int column = cell % perRow;
    const float rowOffset = static_cast<float>(row * cellHeight);
    draw_bitmap(top, bottom, left, right, bitmap, srcTop + rowOffset, srcBottom + rowOffset,
        static_cast<float>(column * cellWidth + 1), static_cast<float>(column * cellWidth + cellWidth - 2), 3, argb);
}

void draw_bitmap_corners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
    float srcLeft, float srcTop, float srcRight, float srcBottom, Bitmap* bitmap, int mode, uint32_t argb)
{
    if (bitmap == nullptr || renderer == nullptr)
        return;
    push_screen_quad_states(mode);
    {
        // The inner scope destroys the batch before the states are popped, so that whatever its
        // destructor still draws uses them too.
        g2d_poly_alpha batch;
        batch.setBlendMode(mode);
        batch.setBitmap(bitmap);
        batch.quadCorners(x0, y0, x1, y1, x2, y2, x3, y3, srcLeft, srcTop, srcRight, srcBottom, argb);
        batch.flush();
    }
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_ZENABLE);
    renderer->popState(RS_CULLMODE);
}

void draw_bitmap_corners_direct(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
    float srcLeft, float srcTop, float srcRight, float srcBottom, Bitmap* bitmap, int mode, uint32_t argb)
{
    // Width and height are divisors below, hence the test for 0.
    if (bitmap == nullptr || icons_disabled() || renderer == nullptr || bitmap->width <= 0 || bitmap->height <= 0)
        return;
    push_direct_blend(mode);
    push_screen_quad_states(mode);
    // Texels become fractions: texel 64 of a bitmap 256 wide is 0.25.
    const float w = static_cast<float>(bitmap->width);
    const float h = static_cast<float>(bitmap->height);
    const GfxVertexTM v0 = screen_vertex(x0, y0, srcLeft / w, srcTop / h, argb);
    const GfxVertexTM v1 = screen_vertex(x1, y1, srcRight / w, srcTop / h, argb);
    const GfxVertexTM v2 = screen_vertex(x2, y2, srcRight / w, srcBottom / h, argb);
    const GfxVertexTM v3 = screen_vertex(x3, y3, srcLeft / w, srcBottom / h, argb);
    // Two triangles that share the diagonal from v0 to v2.
    const GfxVertexTM vertices[6] = {v0, v1, v2, v0, v2, v3};
    // A failed bind skips only the draw; the pops below still run, which keeps the state stacks
    // balanced.
    if (bitmap_bind(bitmap, &white_material) != 0)
        renderer->drawUserPrimitives(vertices, 2, sizeof(GfxVertexTM), screen_textured_fvf, gpu::pt_trianglelist);
    pop_direct_states();
}

void draw_tiled_image(int top, int bottom, int left, int right, Bitmap* bitmap, int mode, uint32_t argb)
{
    if (bitmap == nullptr || icons_disabled() || renderer == nullptr || bitmap->width <= 0 || bitmap->height <= 0)
        return;
    push_direct_blend(mode);
    // Alpha becomes the texture's times the vertex's, so the alpha in argb fades the whole image.
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_modulate);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    push_screen_quad_states(mode);
    const float x1 = static_cast<float>(left);
    const float y1 = static_cast<float>(top);
    // Both ends are included: left 10 and right 19 give x from 10 to 20, which is 10 pixels.
    const float x2 = static_cast<float>(left + (right - left + 1));
    const float y2 = static_cast<float>(top + (bottom - top + 1));
    // Sampling starts one texel in from the near edge, at 1/64 for a bitmap 64 wide, and ends at
    // edge_texel.
    const float u0 = 1.0f / static_cast<float>(bitmap->width);
    const float v0 = 1.0f / static_cast<float>(bitmap->height);
    const GfxVertexTM topLeft = screen_vertex(x1, y1, u0, v0, argb);
    const GfxVertexTM bottomRight = screen_vertex(x2, y2, edge_texel, edge_texel, argb);
    const GfxVertexTM vertices[6] = {topLeft, screen_vertex(x2, y1, edge_texel, v0, argb), bottomRight, topLeft,
        bottomRight, screen_vertex(x1, y2, u0, edge_texel, argb)};
    if (bitmap_bind(bitmap, &white_material) != 0)
        renderer->drawUserPrimitives(vertices, 2, sizeof(GfxVertexTM), screen_textured_fvf, gpu::pt_trianglelist);
    pop_direct_states();
}

void draw_tiled_image_3d(const frame3d& frame, Bitmap* bitmap, const vec3d corners[4])
{
    if (bitmap == nullptr || renderer == nullptr)
        return;
    renderer->pushState(RS_CULLMODE, gpu::cull_ccw);
    renderer->pushState(RS_LIGHTING, 0);
    renderer->pushState(RS_ALPHABLENDENABLE, 0);
    renderer->pushState(RS_ZENABLE, 0);
    renderer->pushState(RS_ZWRITEENABLE, 0);
    renderer->pushWorld();
    renderer->identityWorld();
    texture_mode_on();
    renderer->applyRenderStates();
    // Corner 2 is not read. The far corner is a0 plus both edges, so the shape is a parallelogram
    // whatever the caller put there: a0 (0,0,5), a1 (4,0,5) and a3 (0,3,5) give (4,3,5).
    const vec3d a0 = to_view(frame, corners[0]);
    const vec3d a1 = to_view(frame, corners[1]);
    const vec3d a3 = to_view(frame, corners[3]);
    vec3d across;
    vec3d_sub(across, a1, a0);
    vec3d up;
    vec3d_sub(up, a3, a0);
    vec3d top;
    vec3d_add(top, a0, up);
    vec3d far;
    vec3d_add(far, top, across);
    vec3d side;
    vec3d_add(side, a0, across);
    // A bind that returns 0 is tried once more; the image is dropped only when both attempts fail.
    const bool bound = bitmap_bind(bitmap, &white_material) != 0 || bitmap_bind(bitmap, &white_material) != 0;
    if (bound) {
        // The v coordinate is 0 along the top and edge_texel along the bottom, as the bitmap's
        // first row is its top. Both triangles go from a0 up and then across, so they share one
        // winding; culling is on, and turning one of them round would lose half the image.
        const GfxVertex1 first[3] = {world_vertex(a0, 0, edge_texel), world_vertex(top, 0, 0),
            world_vertex(far, edge_texel, 0)};
        const GfxVertex1 second[3] = {world_vertex(a0, 0, edge_texel), world_vertex(far, edge_texel, 0),
            world_vertex(side, edge_texel, edge_texel)};
        renderer->drawUserPrimitives(first, 1, sizeof(GfxVertex1), world_textured_fvf, gpu::pt_trianglelist);
        renderer->drawUserPrimitives(second, 1, sizeof(GfxVertex1), world_textured_fvf, gpu::pt_trianglelist);
    }
    renderer->popWorld();
    renderer->popState(RS_ZWRITEENABLE);
    renderer->popState(RS_ZENABLE);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_LIGHTING);
    renderer->popState(RS_CULLMODE);
}

void draw_static_noise(int left, int top, int right, int bottom)
{
    // The value is the divisor for the run lengths below.
    if (right <= 0)
        return;
    g2d_poly poly;
    poly.setPaletteColour(noise_index, 255);
    int word = game_rand() % random_table_size;
    uint32_t mask = 1;
    bool skipping = false;
    for (int y = top; y < bottom; ++y) {
        // A row is drawn only when the low three bits are 0, about one in eight.
        if ((game_rand() & 7) != 0)
            continue;
        int x = left;
        while (x < right) {
            // The run is cut to the rest of the row: at x 600 with right 640 it is at most 40.
            const int run = std::min(game_rand() % right, right - x);
            if (skipping) {
                x += run;
            } else {
                for (int i = 0; i < run; ++i) {
                    // Each pixel of a drawn run uses up one bit of the random table, 16 to a word,
                    // and is plotted when the bit is set. Skipped runs use none. The word, the bit
                    // and the skipping flag carry over from row to row.
                    if ((static_cast<uint16_t>(random_table[word]) & mask) != 0)
                        poly.point(x, y);
                    mask <<= 1;
                    if (mask > 0x8000) {
                        mask = 1;
                        word = (word + 1) % random_table_size;
                    }
                    ++x;
                }
            }
            skipping = !skipping;
        }
    }
}

void draw_level_bars(int, int, int, int, const uint8_t*, const uint8_t*)
{
}

void draw_line_3d(const frame3d& frame, const vec3d& p1, const vec3d& p2, uint32_t argb, bool limit)
{
    if (renderer == nullptr)
        return;
    // The two points go through the frame here, so a world matrix left in place would transform
    // them a second time.
    renderer->pushWorld();
    renderer->identityWorld();
    const vec3d a = to_view(frame, p1);
    const vec3d b = to_view(frame, p2);
    // Both ends are scaled by the same factor about the view's origin, which shortens the depth
    // but keeps the directions, and so the picture. Depths of 100000 and 20000 give a factor of
    // 0.5 and become 50000 and 10000.
    const double deepest = std::max(std::fabs(a.z), std::fabs(b.z));
    const double s = limit && deepest > world_line_depth_limit ? world_line_depth_limit / deepest : 1.0;
    renderer->drawWorldLine(static_cast<float>(s * a.x), static_cast<float>(s * a.y), static_cast<float>(s * a.z),
        static_cast<float>(s * b.x), static_cast<float>(s * b.y), static_cast<float>(s * b.z), argb);
    renderer->popWorld();
}

world_line_batch::world_line_batch()
{
    if (renderer != nullptr)
        renderer->beginWorldLines();
}

// The lines are already in the view, as draw_line_3d draws them.
world_line_batch::~world_line_batch()
{
    if (renderer == nullptr)
        return;
    // The identity matrix that draw_line_3d set was popped again after each line, so it has to be
    // set once more for the held lines.
    renderer->pushWorld();
    renderer->identityWorld();
    renderer->endWorldLines();
    renderer->popWorld();
}

// The game goes on after a failed screenshot, so the failure is shown and logged but does not
// rewrite "FatalError.log", which would record an end that never came.
void take_screenshot(const char* path)
{
    // Having no renderer counts as a failure too.
    if (renderer != nullptr && renderer->saveScreenshot(path) != 0)
        return;
    constexpr const char* failed = "Attempt to capture screen shot failed!";
    show_error_message(failed);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s %s\n", failed, path);
}
