/*
 * Builds the vertex programs for trees and grass and sends their constants to the device. Both
 * programs share one vertex layout and one block of shader functions, and differ in their main:
 * the grass adds a sway before it projects. The create calls build each program once, and the set
 * calls read the renderer's current matrices, so the camera must be in place before them. Without
 * a Direct3D renderer the functions do nothing.
 */
#include "terrain/billboard_shaders.h"

#include <string>

#include "core/dv_math.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "terrain/billboard_constants.h"
#include "terrain/grass.h"
#include "terrain/pte_climate.h"

namespace gpu = platform::gpu;

// Null until the create functions succeed; a shader that is not null marks the program as built.
billboard_program billboard_shader{nullptr, nullptr};
billboard_program grass_shader{nullptr, nullptr};

namespace {

// One vertex takes 32 bytes: position at 0, packed colour at 12, texture coordinates at 16 and the
// corner's offset from the position at 24. The vertex data must follow this layout, and the a_
// inputs in the shader text match it.
constexpr gpu::VertexElement billboard_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_color, gpu::declmethod_default, gpu::declusage_color, 0},
    {0, 16, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    {0, 24, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 1},
    gpu::decl_end(),
};

// Shared by both programs: the corner turned by the yaw rows and the fade with view depth. The
// depth also goes to the pixel stage's fog, which counts eye distances as the fixed pipeline's
// table fog does, and the specular colour is none: the pixel stage must not read unwritten values.
constexpr const char* billboard_common =
    "in vec3 a_position;\n"
    "in vec4 a_color0;\n"
    "in vec2 a_texcoord0;\n"
    "in vec2 a_texcoord1;\n"
    "out vec4 v_diffuse;\n"
    "out vec4 v_tex[8];\n"
    "out vec4 v_specular;\n"
    "out float v_fog;\n"
    "vec4 billboard_point()\n"
    "{\n"
    "    vec4 o = vec4(a_texcoord1, 0.0, 1.0);\n"
    "    return vec4(a_position + vec3(dot(vc[6], o), dot(vc[7], o), dot(vc[8], o)), 1.0);\n"
    "}\n"
    "vec4 billboard_project(vec4 p)\n"
    "{\n"
    "    return vec4(dot(p, vc[0]), dot(p, vc[1]), dot(p, vc[2]), dot(p, vc[3]));\n"
    "}\n"
    "void billboard_outputs(vec4 p)\n"
    "{\n"
    "    float depth = dot(p, vc[3]);\n"
    "    v_diffuse = vec4(a_color0.rgb, min(vc[4].w - (depth * vc[4].x - vc[4].y), a_color0.a));\n"
    "    v_tex[0] = vec4(a_texcoord0, 0.0, 1.0);\n"
    "    v_specular = vec4(0.0);\n"
    "    v_fog = depth;\n"
    "}\n";

// The tree corners go from the turn straight to the projection, so this program needs no register
// above c8.
constexpr const char* billboard_source =
    "void main()\n"
    "{\n"
    "    vec4 p = billboard_point();\n"
    "    billboard_outputs(p);\n"
    "    gl_Position = billboard_project(p);\n"
    "}\n";

// The sway: the wind's phase from the blade's half width, wrapped, through the sine series.
constexpr const char* grass_source =
    "void main()\n"
    "{\n"
    "    vec4 p = billboard_point();\n"
    "    billboard_outputs(p);\n"
    "    float a = vc[12].x * length(vec2(a_texcoord1.x, 0.5));\n"
    "    a = vc[13].z * fract((a + vc[13].x) * vc[13].y) - vc[13].x;\n"
    "    float a2 = a * a;\n"
    "    float s = a * (vc[10].x + a2 * (vc[10].y + a2 * (vc[10].z + a2 * vc[10].w)));\n"
    "    vec4 swayed = p;\n"
    "    swayed.x += a_texcoord1.y * s * vc[9].z;\n"
    "    gl_Position = billboard_project(swayed);\n"
    "}\n";

gpu::Device* billboard_device()
{
    // The cast holds only for a Direct3D renderer, so isDirect3D has to be asked before it.
    return renderer != nullptr && renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer)->device : nullptr;
}

void billboard_create(billboard_program& program, const char* main_source)
{
    gpu::Device* const device = billboard_device();
    // Makes repeated calls harmless: a built program is kept instead of being created again over
    // its pointer.
    if (device == nullptr || program.shader != nullptr)
        return;
    // The shared functions must stand before main, which calls them.
    const std::string source = std::string(billboard_common) + main_source;
    if (device->create_vertex_shader(source.c_str(), &program.shader) != gpu::ok) {
        // Reset to null, so a later create call tries again rather than taking the program for
        // built.
        program.shader = nullptr;
        engine_log.write("Failed to set up Billboard Shader2");
        return;
    }
    device->create_vertex_declaration(billboard_declaration, &program.declaration);
}

void billboard_send(float fade_scale, bool grass)
{
    gpu::Device* const device = billboard_device();
    if (device == nullptr)
        return;
    dvMatrix view;
    dvMatrix projection;
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(projection);
    // Zeroed because the tree path fills only c0 to c9 of the fourteen registers.
    billboard_constants constants{};
    if (grass) {
        // The wind advances by a fixed step per call, not by elapsed time: 100 sends add 1.0.
        // Sending the grass constants more often in a frame therefore speeds up the sway.
        grass_time += 0.01f;
        pte2GrassConstants(constants, view, projection, fade_scale, sky_light_colour, grass_time);
        // The grass main reads registers up to c13, so the whole block goes out.
        device->set_vertex_shader_constant_f(0, &constants.c[0][0], billboard_register_count);
    } else {
        pte2BillboardConstants(constants, view, projection, fade_scale, sky_light_colour);
        // Nine registers, c0 to c8, cover what the tree program reads; the device's c9 and above
        // keep their earlier contents.
        device->set_vertex_shader_constant_f(0, &constants.c[0][0], 9);
    }
}

}  // namespace

void pte2CreateBillboardShader()
{
    billboard_create(billboard_shader, billboard_source);
}

// Builds the swaying program. It moves a corner along x by offset y times the sine times 0.1, so a
// corner at height 2 shifts by at most about 0.2 and one at height 0 stays rooted.
void pte2CreateGrassShader()
{
    billboard_create(grass_shader, grass_source);
}

// Trees and grass share registers c0 to c8, so the constants sent last before a draw decide its
// fade.
void pte2SetBillboardConstants(float fade_scale)
{
    billboard_send(fade_scale, false);
}

// Besides sending the constants, each call moves grass_time on.
void pte2SetGrassConstants(float fade_scale)
{
    billboard_send(fade_scale, true);
}
