/*
 * Keeps the device-independent half of the renderer: the recorded display mode, a cache of wanted
 * render states with a save stack for each, and the mapping between world and screen points.
 * Nothing here talks to the device; the setters only change stored values. project(), unproject()
 * and the sphere test all work in the view picked by currentView. The free functions at the end
 * convert ARGB colours and fill rows of pixels.
 */
#include "render/gfx.h"

#include <cmath>
#include <cstring>

Gfx* renderer = nullptr;

namespace {

bool valid_state_id(int id)
{
    return id >= 0 && id < render_state_count;
}

}  // namespace

Gfx::Gfx() : states(render_state_count)
{
    setDisplayMode(true, 640, 480, 16, 2, 0);
}

int Gfx::setDisplayMode(bool windowed, int width_, int height_, int depth_, int modeValue1_, int modeValue2_)
{
    fullscreen = !windowed;
    width = width_;
    height = height_;
    depth = depth_;
    modeValue1 = modeValue1_;
    modeValue2 = static_cast<int8_t>(modeValue2_);
    return 0;
}

// Ids outside the table are ignored (getState answers 0) rather than indexing past it.
void Gfx::setState(int id, int32_t value)
{
    if (valid_state_id(id))
        states[id].wanted = value;
}

int32_t Gfx::getState(int id) const
{
    return valid_state_id(id) ? states[id].wanted : 0;
}

// Saves even when value is -1, so a caller can pair each push with one pop whether or not it
// changed anything.
void Gfx::pushState(int id, int32_t value)
{
    if (!valid_state_id(id))
        return;
    RenderStateEntry& entry = states[id];
    entry.saved.push_back(entry.wanted);
    if (value != -1)
        entry.wanted = value;
}

// A pop with nothing saved (an unmatched pop) leaves the wanted value as it is.
int Gfx::popState(int id)
{
    if (!valid_state_id(id) || states[id].saved.empty())
        return 0;
    // Each stack starts out holding one -1, so the pop that matches a lone push returns 1, not 0.
    RenderStateEntry& entry = states[id];
    entry.wanted = entry.saved.back();
    entry.saved.pop_back();
    return static_cast<int>(entry.saved.size());
}

dvMatrix Gfx::combinedTransform() const
{
    dvMatrix world;
    dvMatrix view;
    dvMatrix projection;
    getWorldMatrix(world);
    getViewMatrix(view);
    getProjectionMatrix(projection);
    return projection * view * world;
}

void Gfx::project(dvVector& out, const dvVector& world)
{
    const dvVector p = combinedTransform().transform(world);
    // A w of 0 is taken as 1 to avoid dividing by zero. The range -1..1 then maps onto the
    // viewport: with v.x 0 and width 640, p.x / w = 0 gives 320.
    const float w = p.w == 0.0f ? 1.0f : p.w;
    const GfxView& v = views[currentView];
    out.x = (p.x / w + 1.0f) / 2.0f * static_cast<float>(v.width) + static_cast<float>(v.x);
    out.y = (p.y / w + 1.0f) / 2.0f * static_cast<float>(v.height) + static_cast<float>(v.y);
    out.z = (p.z / w + 1.0f) / 2.0f;
}

// Runs the steps of project() backwards: x 320 in a view 640 wide at 0 becomes 0 again. The view's
// width and height must not be 0, as both are divisors.
void Gfx::unproject(dvVector& out, const dvVector& screen)
{
    const GfxView& v = views[currentView];
    dvVector clip;
    clip.x = (screen.x - static_cast<float>(v.x)) * 2.0f / static_cast<float>(v.width) - 1.0f;
    clip.y = (screen.y - static_cast<float>(v.y)) * 2.0f / static_cast<float>(v.height) - 1.0f;
    clip.z = screen.z * 2.0f - 1.0f;
    dvMatrix inverse;
    inverse.inverse(combinedTransform());
    const dvVector p = inverse.transform(clip);
    out.x = p.x / p.w;
    out.y = p.y / p.w;
    out.z = p.z / p.w;
}

bool Gfx::isSphereVisible(const dvMatrix& matrix, const dvVector& centre, float radius, float detail)
{
    const dvVector c = matrix.transform(centre);
    const GfxView& v = views[currentView];
    if (v.nearClip > radius + c.z)
        return false;
    // A detail of 0 turns the distance limit off; detail 1 with radius 2 drops spheres deeper than
    // 128.
    if (detail != 0.0f && c.z > detail * radius * 64.0f)
        return false;
    // The absolute values test both opposite sides at once. With c.z 10, yCull 1 and radius 1, h
    // is 5: c.y 7 is rejected (5 < 6), c.y 6 is kept.
    const float h = std::fabs(c.z * 0.5f);
    if (h < std::fabs(v.yCull * c.y) - radius)
        return false;
    return !(h < std::fabs(v.xCull * c.x) - radius);
}

// Wider than 4:3: whole-pixel 4:3 sizes, and taller ones such as 5:4, keep the narrow layout, whose
// picture is the nearer in shape.
bool Gfx::widescreenSize(int width, int height)
{
    // 64-bit products cannot overflow for any int size. 640x480 gives 1920 on both sides, so exact
    // 4:3 is not wide.
    return static_cast<int64_t>(width) * 3 > static_cast<int64_t>(height) * 4;
}

void Gfx::recomputeWidescreen()
{
    widescreen = widescreenSize(width, height);
}

void colour_to_floats(float out[4], uint32_t colour)
{
    out[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    out[3] = static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
}

namespace {

// The low 8 bits of the truncated product, as the colour bytes were always packed.
uint32_t float_to_byte(float value)
{
    // Values above 1 wrap instead of saturating: 1.5 gives 382, which is kept as 126.
    return static_cast<uint32_t>(static_cast<int64_t>(value * 255.0f)) & 0xFF;
}

}  // namespace

void floats_to_colour(uint32_t& out, const float in[4])
{
    out = (float_to_byte(in[3]) << 24) | (float_to_byte(in[0]) << 16) | (float_to_byte(in[1]) << 8) |
          float_to_byte(in[2]);
}

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha: 0xFFFF8000 becomes 0xFC00.
uint16_t argb_to_rgb565(uint32_t colour)
{
    const uint32_t red = (colour >> 19) & 0x1F;
    const uint32_t green = (colour >> 10) & 0x3F;
    const uint32_t blue = (colour >> 3) & 0x1F;
    return static_cast<uint16_t>((red << 11) | (green << 5) | blue);
}

void fill_pixels16(void* row, uint32_t value, int count)
{
    const uint16_t pixel = static_cast<uint16_t>(value);
    auto* out = static_cast<unsigned char*>(row);
    for (int i = 0; i < count; ++i)
        std::memcpy(out + i * 2, &pixel, 2);
}

// Writes blue, green, red in memory order and drops the alpha byte, so exactly count * 3 bytes are
// touched.
void fill_pixels24(void* row, uint32_t value, int count)
{
    auto* out = static_cast<unsigned char*>(row);
    for (int i = 0; i < count; ++i) {
        out[i * 3] = static_cast<unsigned char>(value);
        out[i * 3 + 1] = static_cast<unsigned char>(value >> 8);
        out[i * 3 + 2] = static_cast<unsigned char>(value >> 16);
    }
}

void fill_pixels32(void* row, uint32_t value, int count)
{
    auto* out = static_cast<unsigned char*>(row);
    for (int i = 0; i < count; ++i)
        std::memcpy(out + i * 4, &value, 4);
}
