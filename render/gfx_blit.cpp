// Blits and rectangles through the blit effect, texture copies, the screenshot and the cursor.
#include <cstring>
#include <vector>

#include "platform/gpu/surface_copy.h"
#include "platform/image/image.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "render/texture_files.h"

namespace gpu = platform::gpu;

namespace {

// The surface of a texture entry: the object itself for a plain surface, else level 0 of the
// texture, whose reference goes when the holder does.
class EntrySurface
{
public:
    explicit EntrySurface(const TextureEntry& entry)
    {
        // The surface stays null when the entry has no object, when the object is neither a plain
        // surface nor a texture, or when fetching level 0 fails. Users of get() have to allow for
        // that.
        if (entry.object == nullptr)
            return;
        if (entry.surface) {
            surface = static_cast<gpu::Surface*>(entry.object);
        } else if (entry.object->type() == gpu::rtype_texture
            && !gpu::failed(static_cast<gpu::Texture*>(entry.object)->surface_level(0, &surface))) {
            fetched = true;
        }
    }
    ~EntrySurface()
    {
        // Only a level fetched from a texture added a reference. A plain surface still belongs to
        // its entry and must not be released here.
        if (fetched)
            surface->release();
    }
    // A copy would release the same fetched level a second time.
    EntrySurface(const EntrySurface&) = delete;
    EntrySurface& operator=(const EntrySurface&) = delete;
    gpu::Surface* get() const { return surface; }

private:
    gpu::Surface* surface = nullptr;
    bool fetched = false;
};

// Effect vectors have four components, so the two unused ones are padded with 0.
void set_vector(gpu::Effect& effect, const char* name, float x, float y)
{
    const float value[4] = {x, y, 0.0f, 0.0f};
    effect.set_vector(name, value);
}

// Whether an alpha passes the test of the function against the reference, as the device tests it.
bool alpha_test_passes(uint32_t function, uint32_t alpha, uint32_t reference)
{
    switch (function) {
    case gpu::cmp_less:
        return alpha < reference;
    case gpu::cmp_equal:
        return alpha == reference;
    case gpu::cmp_less_equal:
        return alpha <= reference;
    case gpu::cmp_greater:
        return alpha > reference;
    case gpu::cmp_not_equal:
        return alpha != reference;
    case gpu::cmp_greater_equal:
        return alpha >= reference;
    case gpu::cmp_always:
        return true;
    // The "never" function ends up here along with unknown values, and both reject the pixel.
    default:
        return false;
    }
}

// Byte-wise so that 24-bit pixels never read or write a fourth byte.
uint32_t read_pixel(const uint8_t* p, uint32_t size)
{
    // Starting from 0 leaves the bytes that are not read at 0, so a 3-byte pixel compares cleanly
    // with a key. The size must not exceed 4.
    uint32_t value = 0;
    std::memcpy(&value, p, size);
    return value;
}

}  // namespace

// Gives null, after logging, unless both the effect and the quad's vertex buffer are there, since
// a drawn blit needs the two together. The texture index only serves the message; fillRect()
// passes -1.
gpu::Effect* GfxD3D::blitEffect(int texture)
{
    const ShaderMgr* const manager = ShaderMgr::instance();
    if (manager->blitProgram == nullptr || manager->blitProgram->effect() == nullptr || manager->quadBuffer < 0) {
        engine_log.writeInt("No blit effect to draw with; texture ", texture);
        return nullptr;
    }
    return manager->blitProgram->effect();
}

void GfxD3D::renderTargetSize(float& w, float& h) const
{
    // The display size is the fallback when there is no device or no target. While a texture is
    // the target its own size counts, because blit positions are fractions of whatever is being
    // drawn to. The target comes with a reference that has to be released.
    gpu::Surface* target = nullptr;
    w = static_cast<float>(width);
    h = static_cast<float>(height);
    if (device != nullptr && !gpu::failed(device->get_render_target(0, &target)) && target != nullptr) {
        const gpu::SurfaceDesc desc = target->desc();
        w = static_cast<float>(desc.width);
        h = static_cast<float>(desc.height);
        target->release();
    }
}

// Decides whether a plain surface copy gives the same picture as drawing the quad. That needs an
// unkeyed, unscaled blit of the whole texture to the origin, so that each texel lands on its own
// pixel. The X8R8G8B8 format has no alpha, so blending by source alpha would simply replace the
// target's pixels. The caller must have turned a size of -1 into the real one already.
bool GfxD3D::blitCopiesTexels(const TextureEntry& entry, int x, int y, int sourceX, int sourceY, int w, int h,
    uint32_t keyColour, float scale) const
{
    if (keyColour != 0 || scale != 1.0f || x != 0 || y != 0 || sourceX != 0 || sourceY != 0 || !entry.fromFile
        || w != entry.width || h != entry.height)
        return false;
    const EntrySurface source(entry);
    return source.get() != nullptr && source.get()->desc().format == gpu::fmt_x8r8g8b8
        && fillsRenderTarget(source.get()->desc()) && drawsPlainPixels();
}

// A surface copy ignores the viewport, while a draw is clipped to it, so the two agree only if the
// viewport covers the whole target. Equal size and format and no multisampling mean that nothing
// has to be scaled, converted or resolved.
bool GfxD3D::fillsRenderTarget(const gpu::SurfaceDesc& source) const
{
    gpu::Surface* target = nullptr;
    if (gpu::failed(device->get_render_target(0, &target)) || target == nullptr)
        return false;
    const gpu::SurfaceDesc desc = target->desc();
    target->release();
    gpu::Viewport viewport{};
    return desc.format == source.format && desc.multisample_type == gpu::multisample_none
        && desc.width == source.width && desc.height == source.height
        && !gpu::failed(device->get_viewport(&viewport)) && viewport.x == 0 && viewport.y == 0
        && viewport.width == desc.width && viewport.height == desc.height;
}

bool GfxD3D::drawsPlainPixels() const
{
    struct StateValue {
        uint32_t state;
        uint32_t value;
    };
    // A surface copy bypasses these states, so any other value, such as a colour write mask below
    // 0xF, would make a drawn blit look different. A state that cannot be read also counts as a
    // mismatch, which leads to the ordinary draw.
    static constexpr StateValue plain[] = {
        {gpu::rs_fillmode, gpu::fill_solid},
        {gpu::rs_scissortestenable, 0},
        {gpu::rs_stencilenable, 0},
        {gpu::rs_colorwriteenable, 0xF},
        {gpu::rs_blendop, gpu::blendop_add},
        {gpu::rs_separatealphablendenable, 0},
        {gpu::rs_srgbwriteenable, 0},
        {gpu::rs_fogenable, 0},
        {gpu::rs_clipplaneenable, 0},
    };
    for (const StateValue& wanted : plain) {
        uint32_t value = 0;
        if (gpu::failed(device->get_render_state(wanted.state, &value)) || value != wanted.value)
            return false;
    }
    // With sRGB reads on, the sampler would change the texel values that a copy passes through
    // untouched.
    uint32_t srgb = 0;
    return !gpu::failed(device->get_sampler_state(0, gpu::samp_srgbtexture, &srgb)) && srgb == 0
        && passesOpaqueAlpha();
}

bool GfxD3D::passesOpaqueAlpha() const
{
    uint32_t enabled = 0;
    uint32_t function = 0;
    uint32_t reference = 0;
    if (gpu::failed(device->get_render_state(gpu::rs_alphatestenable, &enabled))
        || gpu::failed(device->get_render_state(gpu::rs_alphafunc, &function))
        || gpu::failed(device->get_render_state(gpu::rs_alpharef, &reference)))
        return false;
    // An X8R8G8B8 texel samples with alpha 255, so one test answers for the whole texture. With a
    // reference of 128, "greater" passes and "less" fails. Only the low 8 bits of the reference
    // count.
    return enabled == 0 || alpha_test_passes(function, 0xFF, reference & 0xFF);
}

// May only be used once blitCopiesTexels() has agreed. That check guarantees a source surface and
// equal sizes, so null rectangles (whole surfaces) with point filtering move the texels one to
// one.
void GfxD3D::copyBlit(int texture, const TextureEntry& entry)
{
    gpu::Surface* target = nullptr;
    if (gpu::failed(device->get_render_target(0, &target)) || target == nullptr)
        return;
    const EntrySurface source(entry);
    const gpu::Result result = device->stretch_rect(source.get(), nullptr, target, nullptr, gpu::texf_point);
    target->release();
    if (gpu::failed(result))
        setLastError(result);
    // The texture stays bound on stage 0, as after a drawn blit.
    setTexture(texture, 0);
}

// Draws the shared quad through the blit effect, with position and size passed as fractions of the
// render target and the source rectangle as fractions of the texture. A piece 64 wide on a target
// 640 wide gets a scale of 0.1; from a texture 128 wide it gets a tscale of 0.5.
void GfxD3D::drawBlitQuad(int texture, const TextureEntry& entry, int x, int y, int sourceX, int sourceY, int w,
    int h, uint32_t keyColour, float scale, bool alpha)
{
    ShaderProgram* const program = ShaderMgr::instance()->blitProgram;
    gpu::Effect* const effect = program->effect();
    const auto textureW = static_cast<float>(entry.width);
    const auto textureH = static_cast<float>(entry.height);
    float targetW = 0.0f;
    float targetH = 0.0f;
    renderTargetSize(targetW, targetH);

    program->setTechnique(alpha ? "AlphaBlit" : "Blit");
    float key[4];
    colour_to_floats(key, keyColour);
    effect->set_vector("keyColor", key);
    const float drawScale = alpha ? 1.0f : scale;
    set_vector(*effect, "scale", drawScale * static_cast<float>(w) / targetW, drawScale * static_cast<float>(h) / targetH);
    // Direct3D 9 has pixel centres at whole coordinates and texel centres at halves. Moving the
    // quad back by half a pixel lines them up; without it an unscaled blit would sample between
    // texels. For x 320 on a width of 640 the offset is 319.5 / 640.
    set_vector(*effect, "offset", (static_cast<float>(x) - 0.5f) / targetW, (static_cast<float>(y) - 0.5f) / targetH);
    set_vector(*effect, "tscale", static_cast<float>(w) / textureW, static_cast<float>(h) / textureH);
    set_vector(*effect, "toffset", static_cast<float>(sourceX) / textureW, static_cast<float>(sourceY) / textureH);
    // A key of 0 means no masking. Black can still be the key if its alpha byte is set, as in
    // 0xFF000000, because the whole word is tested.
    effect->set_bool("Mask", keyColour != 0);
    program->apply(0);
    // The texture and filters are set after apply(0), so nothing which that call sets on stage 0
    // can replace them. Point filtering keeps unscaled texels exact; linear smooths a scaled blit.
    setTexture(texture, 0);
    const uint32_t filter = alpha || scale == 1.0f ? gpu::texf_point : gpu::texf_linear;
    device->set_sampler_state(0, gpu::samp_minfilter, filter);
    device->set_sampler_state(0, gpu::samp_magfilter, filter);
    drawVertexBuffer(ShaderMgr::instance()->quadBuffer, 0, 2, gpu::pt_trianglestrip, true);
    program->end();
}

// The common path of blit() and alphaBlit(): it loads the texture, switches the render states,
// copies or draws, then puts the wanted states back. Plain surfaces are turned away because they
// cannot be bound as a texture.
void GfxD3D::drawBlit(int texture, int x, int y, int sourceX, int sourceY, int w, int h, uint32_t keyColour,
    float scale, bool alpha)
{
    TextureEntry* const entry = entryAt(texture);
    if (entry == nullptr || device == nullptr)
        return;
    ensureLoaded(entry);
    if (entry->surface || entry->object == nullptr)
        return;
    if (blitEffect(texture) == nullptr)
        return;
    if (w == -1)
        w = entry->width;
    if (h == -1)
        h = entry->height;

    // All early returns lie above this point, so the five pushes are always matched by the five
    // pops below. Each state has its own stack, so the order of the pops does not matter.
    pushState(RS_CULLMODE, gpu::cull_none);
    pushState(RS_ZENABLE, 0);
    pushState(RS_ALPHABLENDENABLE, 1);
    pushState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    if (alpha) {
        setState(RS_ALPHABLENDENABLE, 1);
        setState(RS_SRCBLEND, gpu::blend_src_alpha);
        setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    } else {
        // These calls go past the state cache, which sends only values that differ from what it
        // last applied, so the device gets them whatever the cache believes.
        device->set_render_state(gpu::rs_zenable, 0);
        device->set_render_state(gpu::rs_alphablendenable, 1);
        device->set_render_state(gpu::rs_destblend, gpu::blend_inv_src_alpha);
        device->set_render_state(gpu::rs_srcblend, gpu::blend_src_alpha);
    }
    // The wanted states have to reach the device before blitCopiesTexels(), which reads fill mode,
    // fog and others back from the device.
    applyRenderStates();
    if (!alpha && blitCopiesTexels(*entry, x, y, sourceX, sourceY, w, h, keyColour, scale))
        copyBlit(texture, *entry);
    else
        drawBlitQuad(texture, *entry, x, y, sourceX, sourceY, w, h, keyColour, scale, alpha);
    popState(RS_CULLMODE);
    popState(RS_ZENABLE);
    popState(RS_ALPHABLENDENABLE);
    popState(RS_DESTBLEND);
    popState(RS_SRCBLEND);
    // The filters go back to linear as a fixed default, not to whatever was set before the blit.
    device->set_sampler_state(0, gpu::samp_minfilter, gpu::texf_linear);
    device->set_sampler_state(0, gpu::samp_magfilter, gpu::texf_linear);
}

void GfxD3D::blit(int texture, int x, int y, int sourceX, int sourceY, int w, int h, uint32_t keyColour, float scale)
{
    drawBlit(texture, x, y, sourceX, sourceY, w, h, keyColour, scale, false);
}

void GfxD3D::alphaBlit(int texture, int x, int y, int sourceX, int sourceY, int w, int h, uint32_t keyColour)
{
    drawBlit(texture, x, y, sourceX, sourceY, w, h, keyColour, 1.0f, true);
}

void GfxD3D::fillRect(int x1, int y1, int x2, int y2, uint32_t colour)
{
    if (device == nullptr)
        return;
    gpu::Effect* const effect = blitEffect(-1);
    if (effect == nullptr)
        return;
    pushState(RS_CULLMODE, gpu::cull_none);
    // With blending off the colour replaces what is there, whatever its alpha.
    pushState(RS_ALPHABLENDENABLE, 0);
    device->set_render_state(gpu::rs_zenable, 0);
    float targetW = 0.0f;
    float targetH = 0.0f;
    renderTargetSize(targetW, targetH);
    // The rectangle is measured against the smaller of the display and target sizes. On a 256-wide
    // texture target with a 640-wide display, a rectangle 64 wide gets a scale of 0.25.
    const float w = std::min(static_cast<float>(width), targetW);
    const float h = std::min(static_cast<float>(height), targetH);

    ShaderProgram* const program = ShaderMgr::instance()->blitProgram;
    program->setTechnique("Rect");
    float rectColour[4];
    colour_to_floats(rectColour, colour);
    effect->set_vector("rectColor", rectColour);
    set_vector(*effect, "scale", static_cast<float>(x2 - x1) / w, static_cast<float>(y2 - y1) / h);
    set_vector(*effect, "offset", static_cast<float>(x1) / w, static_cast<float>(y1) / h);
    program->apply(0);
    drawVertexBuffer(ShaderMgr::instance()->quadBuffer, 0, 2, gpu::pt_trianglestrip, true);
    program->end();
    popState(RS_CULLMODE);
    popState(RS_ALPHABLENDENABLE);
}

// The outline runs round the four corners, each line starting where the one before ended, and
// closes at (x1, y1).
void GfxD3D::drawRect(int x1, int y1, int x2, int y2, uint32_t colour)
{
    const auto fx1 = static_cast<float>(x1);
    const auto fy1 = static_cast<float>(y1);
    const auto fx2 = static_cast<float>(x2);
    const auto fy2 = static_cast<float>(y2);
    drawScreenLine(fx1, fy1, fx2, fy1, colour);
    drawScreenLine(fx2, fy1, fx2, fy2, colour);
    drawScreenLine(fx2, fy2, fx1, fy2, colour);
    drawScreenLine(fx1, fy2, fx1, fy1, colour);
}

// Clips the rectangle to both surfaces, then copies it through the library or pixel by pixel. It
// returns false when a surface is missing, when nothing is left after clipping, or when a call
// fails; only the last of these sets the last error.
bool GfxD3D::copySurface(gpu::Surface* dst, gpu::Surface* src, int dx, int dy, int sx, int sy, int w, int h,
    uint32_t keyColour, bool keyed)
{
    if (device == nullptr || dst == nullptr || src == nullptr)
        return false;
    device->set_render_state(gpu::rs_specularenable, 0);
    const gpu::SurfaceDesc sd = src->desc();
    const gpu::SurfaceDesc dd = dst->desc();
    if (w <= 0 || h <= 0)
        return false;
    // A negative start on one side cuts the size and moves the other side's start by the same
    // amount, so the remaining pixels keep their places. With sx -10, dx -30 and w 64, this step
    // gives w 54 and dx -20, and the dx step below gives w 34, sx 20 and dx 0. The destination
    // step only raises sx, so the source start stays valid.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    // Trims the far edges: 64 pixels from sx 40 of a 64-wide source leave 24. A start beyond an
    // edge makes the size zero or negative, which the next test catches.
    w = std::min(w, static_cast<int>(sd.width) - sx);
    h = std::min(h, static_cast<int>(sd.height) - sy);
    w = std::min(w, static_cast<int>(dd.width) - dx);
    h = std::min(h, static_cast<int>(dd.height) - dy);
    if (w < 1 || h < 1)
        return false;
    const gpu::Rect from = {sx, sy, sx + w, sy + h};
    const gpu::Rect to = {dx, dy, dx + w, dy + h};

    // Default-pool surfaces generally cannot be locked, so a pair of them has to go through the
    // library, which also receives the key colour. The loop below is left for copies with a key
    // where at least one surface is outside that pool.
    if ((src->pool() == gpu::pool_default && dst->pool() == gpu::pool_default) || (keyColour == 0 && !keyed)) {
        const gpu::Result result =
            gpu::load_surface_from_surface(device, dst, &to, src, &from, gpu::surface_filter_none, keyColour);
        if (gpu::failed(result))
            setLastError(result);
        return !gpu::failed(result);
    }

    gpu::LockedRect source{};
    gpu::LockedRect target{};
    gpu::Result result = src->lock_rect(&source, &from, gpu::lock_readonly);
    if (gpu::failed(result)) {
        setLastError(result);
        return false;
    }
    result = dst->lock_rect(&target, &to, 0);
    if (gpu::failed(result)) {
        setLastError(result);
        // The source is already locked here and has to be unlocked before leaving.
        src->unlock_rect();
        return false;
    }
    // A size of 0 marks a format the switch does not handle, and the loop then does not run. The
    // loop steps both surfaces by the source's pixel size, so it relies on the destination having
    // pixels of the same size.
    uint32_t size = 0;
    uint32_t key = 0;
    uint32_t mask = 0;
    switch (sd.format) {
    case gpu::fmt_x8r8g8b8:
    case gpu::fmt_a8r8g8b8:
        size = 4;
        // Key and mask leave out the top byte, so pixels match on colour alone, whatever their
        // alpha.
        key = keyColour & 0xffffff;
        mask = 0xffffff;
        break;
    case gpu::fmt_r8g8b8:
        size = 3;
        key = keyColour & 0xffffff;
        mask = 0xffffff;
        break;
    case gpu::fmt_r5g6b5:
        size = 2;
        // The key has to be in the surface's own format to match: 0xFFFF00FF becomes 0xF81F.
        key = argb_to_rgb565(keyColour);
        mask = 0xffff;
        break;
    default:
        break;
    }
    for (int row = 0; row < h && size != 0; ++row) {
        // The locked bits already point at the rectangle's corner, so rows count from 0. The pitch
        // is in bytes and can be larger than the pixels of a row take up.
        const uint8_t* in = static_cast<const uint8_t*>(source.bits) + static_cast<ptrdiff_t>(row) * source.pitch;
        uint8_t* out = static_cast<uint8_t*>(target.bits) + static_cast<ptrdiff_t>(row) * target.pitch;
        for (int column = 0; column < w; ++column, in += size, out += size) {
            if (!keyed || (read_pixel(in, size) & mask) != key)
                std::memcpy(out, in, size);
        }
    }
    // Both surfaces are unlocked before either result is looked at, so a failure of the first does
    // not leave the second locked. If both fail, the source's error is the one reported.
    const gpu::Result sourceUnlock = src->unlock_rect();
    const gpu::Result targetUnlock = dst->unlock_rect();
    if (gpu::failed(sourceUnlock) || gpu::failed(targetUnlock)) {
        setLastError(gpu::failed(sourceUnlock) ? sourceUnlock : targetUnlock);
        return false;
    }
    return true;
}

// Reads from the current render target, which is a texture while one is set as the target, and not
// necessarily the back buffer.
void GfxD3D::copyScreenToTexture(int texture, int sourceX, int sourceY, int destX, int destY, int w, int h)
{
    TextureEntry* const entry = entryAt(texture);
    if (entry == nullptr || device == nullptr)
        return;
    ensureLoaded(entry);
    gpu::Surface* target = nullptr;
    if (gpu::failed(device->get_render_target(0, &target)) || target == nullptr)
        return;
    const EntrySurface surface(*entry);
    // Here -1 means the size of the destination texture, while in copyTexture() it means that of
    // the source.
    if (w == -1)
        w = entry->width;
    if (h == -1)
        h = entry->height;
    if (surface.get() != nullptr)
        copySurface(surface.get(), target, destX, destY, sourceX, sourceY, w, h, 0, false);
    target->release();
}

void GfxD3D::copyTexture(int destination, int source, int destX, int destY, int sourceX, int sourceY, int w, int h,
    uint32_t keyColour)
{
    if (destination < 0 || source < 0 || device == nullptr)
        return;
    device->set_render_state(gpu::rs_specularenable, 0);
    TextureEntry* const to = entryAt(destination);
    TextureEntry* const from = entryAt(source);
    if (to == nullptr || from == nullptr)
        return;
    ensureLoaded(to);
    ensureLoaded(from);
    const EntrySurface toSurface(*to);
    const EntrySurface fromSurface(*from);
    if (w == -1)
        w = from->width;
    if (h == -1)
        h = from->height;
    // Either surface may be null here; copySurface() checks for that and copies nothing.
    copySurface(toSurface.get(), fromSurface.get(), destX, destY, sourceX, sourceY, w, h, keyColour, false);
}

void GfxD3D::stretchTexture(int destination, int source)
{
    TextureEntry* const to = entryAt(destination);
    TextureEntry* const from = entryAt(source);
    if (to == nullptr || from == nullptr || device == nullptr)
        return;
    ensureLoaded(to);
    ensureLoaded(from);
    const EntrySurface toSurface(*to);
    const EntrySurface fromSurface(*from);
    // Null rectangles stretch the whole source over the whole destination. The result is dropped,
    // so a failure does not reach the last error.
    if (toSurface.get() != nullptr && fromSurface.get() != nullptr)
        device->stretch_rect(fromSurface.get(), nullptr, toSurface.get(), nullptr, gpu::texf_linear);
}

void GfxD3D::resampleTexture(int destination, int source)
{
    TextureEntry* const to = entryAt(destination);
    TextureEntry* const from = entryAt(source);
    if (to == nullptr || from == nullptr || device == nullptr)
        return;
    ensureLoaded(to);
    ensureLoaded(from);
    const EntrySurface toSurface(*to);
    const EntrySurface fromSurface(*from);
    // Does the same job as stretchTexture() through the library's copy, whose triangle filter lets
    // all source texels contribute when shrinking.
    if (toSurface.get() != nullptr && fromSurface.get() != nullptr)
        gpu::load_surface_from_surface(device, toSurface.get(), nullptr, fromSurface.get(), nullptr,
            gpu::surface_filter_triangle, 0);
}

void GfxD3D::fillTexture(int texture, uint32_t colour)
{
    TextureEntry* const entry = entryAt(texture);
    if (entry == nullptr || device == nullptr)
        return;
    ensureLoaded(entry);
    const EntrySurface surface(*entry);
    if (surface.get() == nullptr)
        return;
    // Render-target textures cannot be locked, so the device clears them instead. In Direct3D 9
    // setting a target also resets the viewport to its full size, so the clear covers the whole
    // texture.
    if ((entry->flags & TEX_RENDER_TARGET) != 0) {
        gpu::Surface* remembered = nullptr;
        device->get_render_target(0, &remembered);
        device->set_render_target(0, surface.get());
        device->clear(0, nullptr, gpu::clear_target, colour, 1.0f, 0);
        // The earlier target goes back before the reference taken by get_render_target() is given
        // up.
        device->set_render_target(0, remembered);
        if (remembered != nullptr)
            remembered->release();
        return;
    }
    gpu::LockedRect locked{};
    const gpu::Result result = surface.get()->lock_rect(&locked, nullptr, 0);
    if (gpu::failed(result)) {
        setLastError(result);
        return;
    }
    const gpu::SurfaceDesc desc = surface.get()->desc();
    for (uint32_t row = 0; row < desc.height; ++row) {
        // Rows are found by the pitch, since padding may follow the pixels.
        void* const line = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch;
        const auto count = static_cast<int>(desc.width);
        switch (desc.format) {
        case gpu::fmt_r8g8b8:
            fill_pixels24(line, colour, count);
            break;
        case gpu::fmt_x8r8g8b8:
        case gpu::fmt_a8r8g8b8:
            fill_pixels32(line, colour, count);
            break;
        case gpu::fmt_r5g6b5:
            // The 16-bit fill writes the low half of its value as it stands, so the ARGB colour is
            // converted first. The 24-bit and 32-bit fills take the colour unchanged.
            fill_pixels16(line, argb_to_rgb565(colour), count);
            break;
        default:
            break;
        }
    }
    surface.get()->unlock_rect();
}

int GfxD3D::saveScreenshot(const char* path)
{
    gpu::Surface* backBuffer = nullptr;
    if (device == nullptr || gpu::failed(device->get_back_buffer(0, &backBuffer)) || backBuffer == nullptr) {
        engine_log.write("Can't get render target");
        return 0;
    }
    std::vector<uint32_t> pixels;
    const gpu::Result result = gpu::read_surface(device, backBuffer, pixels);
    const gpu::SurfaceDesc desc = backBuffer->desc();
    // The description is taken first, and the reference is dropped before the result is tested so
    // that both outcomes release it.
    backBuffer->release();
    if (gpu::failed(result)) {
        setLastError(result);
        return 0;
    }
    // The pixels are 4 bytes each in rows without padding, hence a stride of width * 4. A null
    // path counts as a failed write and returns 0.
    const bool written = path != nullptr && platform::image::save_png(path, desc.width, desc.height,
        reinterpret_cast<const uint8_t*>(pixels.data()), desc.width * 4);
    if (!written)
        setLastError(gpu::err_fail);
    return written ? 1 : 0;
}

// Returns 0 on success and -1 on any failure.
int GfxD3D::setCursorImage(const char* file, int hotX, int hotY)
{
    if (device == nullptr || file == nullptr)
        return -1;
    TextureRequest request;
    request.name = file;
    request.format = gpu::fmt_a8r8g8b8;
    request.flags = TEX_SURFACE | TEX_DEFAULT_POOL | TEX_KEEP_FORMAT;
    gpu::Resource* const image = load_texture_file(*this, request);
    if (image == nullptr) {
        setLastError(gpu::err_not_found);
        return -1;
    }
    // The cursor needs a plain surface, so the type is checked before the cast; any other resource
    // is reported as an invalid call.
    const gpu::Result result = image->type() == gpu::rtype_surface
        ? device->set_cursor_properties(static_cast<uint32_t>(hotX), static_cast<uint32_t>(hotY),
              static_cast<gpu::Surface*>(image))
        : gpu::err_invalid_call;
    // Direct3D copies the cursor image, so this reference can go whether or not the call
    // succeeded.
    image->release();
    if (gpu::failed(result)) {
        setLastError(result);
        return -1;
    }
    // Stored only once the device has accepted the image, so a failed call leaves the previous
    // cursor's file and hot spot in place.
    cursorHotX = hotX;
    cursorHotY = hotY;
    cursorFile = file;
    return 0;
}

int GfxD3D::showCursor(bool on)
{
    // The wish is recorded even without a device. The result is what the device returns, which in
    // Direct3D 9 is whether the cursor was visible before the call.
    cursorShown = on;
    return device != nullptr && device->show_cursor(on) ? 1 : 0;
}

int GfxD3D::setCursorPosition(int x, int y)
{
    if (device != nullptr)
        device->set_cursor_position(x, y, 0);
    return 0;
}
