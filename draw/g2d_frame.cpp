/*
 * Opens and closes a frame around the 2-D drawing and holds the state that drawing shares:
 * clipping rectangle, material and texture mode. Constructing a g2d_frame ends the one in
 * frame_guard, clears the screen, sets the render states and resets texture mode and viewport;
 * ending it closes the scene, pumps messages and presents. The material and texture mode functions
 * remember the last setting and leave the renderer alone when nothing changes.
 */
#include "draw/g2d_frame.h"

#include "core/fixed_math.h"
#include "draw/camera_view.h"
#include "render/gfx.h"
#include "render/host_services.h"

namespace gpu = platform::gpu;

g2d_frame* frame_guard = nullptr;
Viewport2D viewport = {};
const gpu::Material white_material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f};
const gpu::Material* current_material = nullptr;
int texture_mode = 0;

namespace {

// The map view draws everything in white.
constexpr int map_view_mode = 32;
// Not 0xFFFFFFFF, which the state cache would take for "unknown".
constexpr uint32_t frame_ambient = 0xFFFFFFFE;

}  // namespace

g2d_frame::g2d_frame()
{
    // The old frame has to close its scene and present before beginScene below opens a new one.
    if (frame_guard != nullptr)
        frame_guard->end();
    if (renderer != nullptr) {
        renderer->beginScene();
        clear_screen();
        renderer->identityWorld();
        renderer->setState(RS_FOGENABLE, 0);
        renderer->setState(RS_LIGHTING, 0);
        renderer->setState(RS_ZENABLE, 0);
        renderer->setState(RS_ZWRITEENABLE, 1);
        renderer->setState(RS_AMBIENT, static_cast<int32_t>(frame_ambient));
        renderer->setState(RS_CULLMODE, gpu::cull_ccw);
        renderer->setState(RS_ALPHABLENDENABLE, 1);
        renderer->flushText();
    }
    texture_mode_off();
    // The edges are inclusive, so a width of 640 gives 0 to 639.
    set_viewport(0, 0, screen_width - 1, screen_height - 1);
}

g2d_frame::~g2d_frame()
{
    end();
}

void g2d_frame::end()
{
    if (!open_)
        return;
    // Cleared first, so that a later call, such as the destructor's after an explicit end, does
    // nothing.
    open_ = false;
    if (frame_guard == this)
        frame_guard = nullptr;
    if (renderer != nullptr)
        renderer->endScene();
    host_services.pump_messages();
    host_services.present_frame();
}

void set_viewport(int left, int top, int right, int bottom)
{
    // The members run left, right, top, bottom, unlike the parameters.
    viewport = {left, right, top, bottom};
}

void clear_screen()
{
    if (renderer == nullptr)
        return;
    // Scales by the flash time in thousandths: 500 ms turns a component of 200 into 100, and 0 ms
    // gives black.
    const auto fade = [](uint32_t component) { return static_cast<uint32_t>(muldiv(screen_flash_ms, component, 1000)); };
    const uint32_t red = fade(screen_flash_colour >> 24 & 0xFF);
    const uint32_t green = fade(screen_flash_colour >> 16 & 0xFF);
    const uint32_t blue = fade(screen_flash_colour >> 8 & 0xFF);
    const uint32_t colour = 0xFF000000 | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
    const float depth = 1.0f;
    renderer->setClearValue(gpu::clear_zbuffer, &depth);
    renderer->setClearValue(gpu::clear_target, &colour);
    renderer->clear(gpu::clear_target | gpu::clear_zbuffer | gpu::clear_stencil);
}

void g2d_set_material(const gpu::Material* material)
{
    if (view_mode == map_view_mode)
        material = &white_material;
    // Compared by address, and only after the map view has put its white material in.
    if (material == current_material)
        return;
    current_material = material;
    if (renderer != nullptr)
        renderer->setMaterial(material);
}

void texture_mode_on()
{
    if (texture_mode != 0)
        return;
    texture_mode = 1;
    if (renderer != nullptr) {
        renderer->setTexture(-1, 0);
        renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_modulate);
    }
}

void texture_mode_off()
{
    if (texture_mode == 0)
        return;
    texture_mode = 0;
    if (renderer != nullptr)
        renderer->setTexture(-1, 0);
}
