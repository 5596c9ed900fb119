// The fixed-function pipeline as generated GLSL 330: the states that shape a program are
// gathered into an FfpSetup, which is the key of the program cache and the input of the
// generator. Values that do not change the program's code (matrices, colours, fog distances)
// are uniforms.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gpu/device_state.h"

namespace platform::gpu {

// What the vertex data holds (from an FVF or a vertex declaration).
struct VertexLayout {
    bool rhw = false;
    bool normal = false;
    bool diffuse = false;
    bool specular = false;
    uint8_t texcoord_sets = 0;
};

VertexLayout layout_of_fvf(uint32_t fvf);
VertexLayout layout_of_declaration(const VertexDeclaration& declaration);

enum class TextureKind : uint8_t { none, flat, cube, volume };

struct FfpStage {
    uint8_t color_op, color_arg0, color_arg1, color_arg2;
    uint8_t alpha_op, alpha_arg0, alpha_arg1, alpha_arg2;
    uint8_t result_arg, texcoord, texture;  // texture: TextureKind
    uint8_t pad;
};

// Zero-filled, then set, so that equal setups compare equal byte for byte.
struct FfpSetup {
    // vertex side
    uint8_t rhw, normal, diffuse, specular, texcoord_sets;
    uint8_t lighting, localviewer, normalize_normals, specular_enable;
    uint8_t diffuse_source, ambient_source, specular_source, emissive_source;  // 0 material, 1 diffuse, 2 specular
    uint8_t fog;        // FogKind
    uint8_t fog_mode;   // FogMode of the fog in use
    uint8_t range_fog, w_fog;
    uint8_t points, point_sprite, point_scale;
    std::array<uint8_t, max_active_lights> light_type;  // 0 off
    // pixel side
    uint8_t alpha_func;  // 0: no alpha test
    uint8_t stage_count;
    std::array<FfpStage, max_texture_stages> stages;
};

enum FogKind : uint8_t { fog_off = 0, fog_vertex = 1, fog_table = 2, fog_from_specular = 3 };

// Gathers the setup of a draw. texture_kinds: what each sampler has bound.
void build_ffp_setup(const DeviceState& state, const VertexLayout& layout,
    const std::array<TextureKind, max_texture_stages>& texture_kinds, bool points, FfpSetup* setup);

std::string ffp_vertex_source(const FfpSetup& setup);
std::string ffp_pixel_source(const FfpSetup& setup);

// What of the setup the generated stages of a program read (the vertex stage, the pixel stage or
// both; neither when the user gives both), the rest zero: the key of the program, so that a user's
// stage is not linked again for each fixed-function state it never reads.
FfpSetup ffp_generated_part(const FfpSetup& setup, bool vertex_generated, bool pixel_generated);

// The clip-space fix every vertex program ends with: the half-pixel rule, and the y flip and
// depth remap when clip control is missing.
extern const char* const clip_fix_source;

// Fixed attribute locations of vertex data, shared by generated and user vertex programs.
enum AttributeLocation : uint32_t {
    attr_position = 0,
    attr_normal = 1,
    attr_color0 = 2,
    attr_color1 = 3,
    attr_texcoord0 = 4,  // to 11
    attr_blendweight = 12,
    attr_blendindices = 13,
    attr_tangent = 14,
    attr_binormal = 15,
    attr_none = 0xFF,
};
// Location of a declaration usage, or attr_none when it has none.
uint32_t attribute_location(uint8_t usage, uint8_t usage_index);

}  // namespace platform::gpu
