/*
 * Turns fixed-function state into GLSL text for a vertex and a pixel shader. build_ffp_setup first
 * reduces the device state and vertex layout to an FfpSetup of small codes and flags, and the two
 * source functions read nothing but that setup, so equal setups give equal text. Colours,
 * matrices, light values and fog distances are not in the text: they arrive through the df_
 * uniforms. ffp_generated_part trims a setup to the fields the generated stages read. The stages
 * meet in v_diffuse, v_specular, v_tex and v_fog, so a change to what one writes there needs the
 * matching change in the other.
 */
#include "platform/gpu/gl_ffp.h"

#include <cstring>
#include <string>

namespace platform::gpu {

namespace {

// Returns 0 for the material's colour, 1 for the first vertex colour and 2 for the second;
// material_color turns the code back into an expression. A source naming a colour the vertices
// lack falls back to 0, so the shader never reads an attribute that is not fed.
uint8_t color_source(const DeviceState& state, const VertexLayout& layout, uint32_t render_state)
{
    if (state.render[rs_colorvertex] == 0)
        return 0;
    const uint32_t source = state.render[render_state];
    if (source == mcs_color1 && layout.diffuse)
        return 1;
    if (source == mcs_color2 && layout.specular)
        return 2;
    return 0;
}

// Fills only fields that matter for this state and leaves the rest at the zero set by
// build_ffp_setup. Two unlit states that differ only in their material sources therefore give the
// same setup.
void build_vertex_setup(const DeviceState& state, const VertexLayout& layout, bool points, FfpSetup* s)
{
    s->rhw = layout.rhw;
    s->normal = layout.normal;
    s->diffuse = layout.diffuse;
    s->specular = layout.specular;
    s->texcoord_sets = layout.texcoord_sets;
    // Pretransformed vertices are not lit: they carry screen positions, and the eye-space position
    // and normal that lighting needs cannot be had from them.
    s->lighting = state.render[rs_lighting] != 0 && !layout.rhw;
    s->specular_enable = state.render[rs_specularenable] != 0;
    if (s->lighting) {
        s->localviewer = state.render[rs_localviewer] != 0;
        s->normalize_normals = state.render[rs_normalizenormals] != 0;
        s->diffuse_source = color_source(state, layout, rs_diffusematerialsource);
        s->ambient_source = color_source(state, layout, rs_ambientmaterialsource);
        s->specular_source = color_source(state, layout, rs_specularmaterialsource);
        s->emissive_source = color_source(state, layout, rs_emissivematerialsource);
        // Enabled lights are packed to the front in index order. With lights 0 and 3 enabled,
        // light_type[0] describes light 0 and light_type[1] light 3, so the df_light_ arrays must
        // be filled in the same packed order. Enabled lights past max_active_lights are dropped.
        uint32_t used = 0;
        for (uint32_t i = 0; i < state.lights.size() && used < max_active_lights; ++i) {
            if (state.lights[i].enabled)
                s->light_type[used++] = static_cast<uint8_t>(state.lights[i].light.type);
        }
    }
    if (state.render[rs_fogenable] != 0) {
        const uint32_t table = state.render[rs_fogtablemode];
        const uint32_t vertex = state.render[rs_fogvertexmode];
        // Table fog wins over vertex fog when both are set. The upper bound rejects unknown modes,
        // which lets fog_factor treat whatever is not exp or exp2 as linear. With no usable mode,
        // or with vertex fog on pretransformed vertices, the factor comes from the specular alpha.
        if (table != fog_none && table <= fog_linear) {
            s->fog = fog_table;
            s->fog_mode = static_cast<uint8_t>(table);
            // A projection with a w column keeps eye depth in w; fog then counts eye distances.
            s->w_fog = layout.rhw || state.projection.m[2][3] != 0.0f;
        } else if (vertex != fog_none && vertex <= fog_linear && !layout.rhw) {
            s->fog = fog_vertex;
            s->fog_mode = static_cast<uint8_t>(vertex);
            s->range_fog = state.render[rs_rangefogenable] != 0;
        } else {
            s->fog = fog_from_specular;
        }
    }
    if (points) {
        s->points = 1;
        s->point_sprite = state.render[rs_pointspriteenable] != 0;
        s->point_scale = state.render[rs_pointscaleenable] != 0 && !layout.rhw;
    }
}

void build_pixel_setup(const DeviceState& state, const std::array<TextureKind, max_texture_stages>& kinds,
    FfpSetup* s)
{
    // An alpha function that passes everything is stored as 0, the same as no test, so no discard
    // is generated and both states share one setup.
    if (state.render[rs_alphatestenable] != 0 && state.render[rs_alphafunc] != cmp_always)
        s->alpha_func = static_cast<uint8_t>(state.render[rs_alphafunc]);
    // Stages run from 0 up to the first one that is disabled or has an unknown operation; later
    // stages are ignored even if they are set. With stages 0 and 1 in use and 2 disabled,
    // stage_count is 2.
    for (uint32_t i = 0; i < max_texture_stages; ++i) {
        const auto& st = state.stage[i];
        if (st[tss_colorop] == top_disable || st[tss_colorop] > top_lerp)
            break;
        FfpStage& out = s->stages[i];
        out.color_op = static_cast<uint8_t>(st[tss_colorop]);
        out.color_arg0 = static_cast<uint8_t>(st[tss_colorarg0]);
        out.color_arg1 = static_cast<uint8_t>(st[tss_colorarg1]);
        out.color_arg2 = static_cast<uint8_t>(st[tss_colorarg2]);
        // An unknown alpha operation only switches off the alpha half, which then passes the
        // current alpha on; an unknown colour operation ends the whole chain above.
        out.alpha_op = static_cast<uint8_t>(st[tss_alphaop] > top_lerp ? top_disable : st[tss_alphaop]);
        out.alpha_arg0 = static_cast<uint8_t>(st[tss_alphaarg0]);
        out.alpha_arg1 = static_cast<uint8_t>(st[tss_alphaarg1]);
        out.alpha_arg2 = static_cast<uint8_t>(st[tss_alphaarg2]);
        out.result_arg = st[tss_resultarg] == ta_temp ? ta_temp : ta_current;
        // The low three bits give a set number from 0 to 7, which keeps the index inside the eight
        // elements of v_tex.
        out.texcoord = static_cast<uint8_t>(st[tss_texcoordindex] & 7);
        out.texture = static_cast<uint8_t>(kinds[i]);
        s->stage_count = static_cast<uint8_t>(i + 1);
    }
}

// Indexed by the numeric value of TextureKind, so the entries must stay in the order of that enum.
const char* const sampler_types[] = {"", "sampler2D", "samplerCube", "sampler3D"};

std::string num(uint32_t value)
{
    return std::to_string(value);
}

// One argument of a stage as a vec4 expression.
std::string argument(uint32_t arg, uint32_t stage)
{
    std::string value;
    switch (arg & ta_selectmask) {
    case ta_diffuse: value = "v_diffuse"; break;
    case ta_current: value = "current"; break;
    case ta_texture: value = "tex" + num(stage); break;
    case ta_tfactor: value = "df_tfactor"; break;
    case ta_specular: value = "v_specular"; break;
    case ta_temp: value = "temp"; break;
    default: value = "df_tfactor"; break;
    }
    // The parentheses let operation append .rgb or .a to the whole expression. With both modifiers
    // on the texture of stage 0 the result is vec4((vec4(1.0) - tex0).a), one minus the texture's
    // alpha in all four components.
    if (arg & ta_complement)
        value = "(vec4(1.0) - " + value + ")";
    if (arg & ta_alphareplicate)
        value = "vec4(" + value + ".a)";
    return value;
}

// The result of an operation on three arguments (vec4 expressions); `swz` picks .rgb or .a.
std::string operation(uint32_t op, const std::string& a0, const std::string& a1, const std::string& a2,
    const std::string& swz, uint32_t stage)
{
    // The sums and products returned here are not parenthesised, so they may only be placed where
    // a whole expression stands alone, as in the arguments of the vec4 that ffp_pixel_source
    // writes. In the mix calls the second argument comes first, so a blend factor of 1 gives the
    // first argument.
    const std::string x = a1 + swz;
    const std::string y = a2 + swz;
    const std::string z = a0 + swz;
    const std::string t = "tex" + num(stage);
    switch (op) {
    case top_selectarg1: return x;
    case top_selectarg2: return y;
    case top_modulate: return x + " * " + y;
    case top_modulate2x: return x + " * " + y + " * 2.0";
    case top_modulate4x: return x + " * " + y + " * 4.0";
    case top_add: return x + " + " + y;
    case top_addsigned: return x + " + " + y + " - 0.5";
    case top_addsigned2x: return "(" + x + " + " + y + " - 0.5) * 2.0";
    case top_subtract: return x + " - " + y;
    case top_addsmooth: return x + " + " + y + " - " + x + " * " + y;
    case top_blenddiffusealpha: return "mix(" + y + ", " + x + ", v_diffuse.a)";
    case top_blendtexturealpha: return "mix(" + y + ", " + x + ", " + t + ".a)";
    case top_blendfactoralpha: return "mix(" + y + ", " + x + ", df_tfactor.a)";
    case top_blendtexturealphapm: return x + " + " + y + " * (1.0 - " + t + ".a)";
    case top_blendcurrentalpha: return "mix(" + y + ", " + x + ", current.a)";
    case top_modulatealpha_addcolor: return x + " + " + a1 + ".a * " + y;
    case top_modulatecolor_addalpha: return x + " * " + y + " + " + a1 + ".a";
    case top_modulateinvalpha_addcolor: return "(1.0 - " + a1 + ".a) * " + y + " + " + x;
    case top_modulateinvcolor_addalpha: return "(1.0 - " + x + ") * " + y + " + " + a1 + ".a";
    // Arguments in 0 to 1 stand for signed vectors, hence the 0.5 taken off each and the factor 4.
    // For (0.5, 0.5, 1.0) dotted with itself this is 4 * 0.25 = 1.0. The scalar is spread over a
    // vec4 so that either swizzle fits.
    case top_dotproduct3:
        return "vec4(clamp(4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5), 0.0, 1.0))" + swz;
    case top_multiplyadd: return z + " + " + x + " * " + y;
    case top_lerp: return "mix(" + y + ", " + x + ", " + z + ")";
    default: return x;  // premodulate and the bump-map operations pass the first argument
    }
}

// Indexed by the alpha function. The blank entries are not used: ffp_pixel_source writes no test
// for 0 and writes the never case as false.
const char* const compare_ops[] = {"", "", "<", "==", "<=", ">", "!=", ">=", "true"};

// Gives the share of the unfogged colour that remains: 1 is clear, 0 is full fog. df_fog holds
// start in x, end in y and density in z. Linear fog from 10 to 50 at distance 20 gives (50 - 20) /
// (50 - 10) = 0.75. The result can leave the range 0 to 1, so callers clamp it.
std::string fog_factor(uint32_t mode, const std::string& distance)
{
    switch (mode) {
    case fog_exp: return "exp(-(" + distance + ") * df_fog.z)";
    case fog_exp2: return "exp(-pow((" + distance + ") * df_fog.z, 2.0))";
    default: return "(df_fog.y - (" + distance + ")) / (df_fog.y - df_fog.x)";
    }
}

std::string material_color(uint8_t source, const char* material)
{
    if (source == 1)
        return "a_color0";
    if (source == 2)
        return "a_color1";
    return material;
}

// Writes the block that adds one light to the ambient, diffuse and specular sums declared by
// lighting_code. The braces give each light its own scope, so names such as L and dist can repeat.
// L points from the vertex to the light.
std::string light_code(const FfpSetup& s, uint32_t i)
{
    const std::string n = num(i);
    std::string code = "    {\n        vec3 L;\n        float att = 1.0;\n";
    if (s.light_type[i] == light_directional) {
        code += "        L = -df_light_dir[" + n + "].xyz;\n";
    } else {
        // k holds the constant, linear and quadratic terms and, in w, the range beyond which the
        // light adds nothing. The max keeps a vertex exactly at the light from dividing by zero; L
        // is then zero and only the ambient part remains.
        code += "        vec3 d = df_light_pos[" + n + "].xyz - eye;\n"
                "        float dist = length(d);\n"
                "        L = d / max(dist, 1e-20);\n"
                "        vec4 k = df_light_atten[" + n + "];\n"
                "        att = dist <= k.w ? 1.0 / (k.x + k.y * dist + k.z * dist * dist) : 0.0;\n";
        if (s.light_type[i] == light_spot) {
            // rho is the cosine of the angle off the spot's axis, so larger means nearer the
            // centre. cone.x is the inner cosine, cone.y the outer and cone.z the falloff. With
            // 0.9, 0.7 and falloff 2, a rho of 0.8 gives 0.5 squared, or 0.25, on top of the
            // distance attenuation.
            code += "        vec4 cone = df_light_spot[" + n + "];\n"
                    "        float rho = dot(df_light_dir[" + n + "].xyz, -L);\n"
                    "        att *= rho > cone.x ? 1.0 : (rho <= cone.y ? 0.0 : "
                    "pow((rho - cone.y) / (cone.x - cone.y), cone.z));\n";
        }
    }
    // Ambient light is added outside the facing test, so surfaces turned away from the light still
    // get it; diffuse and specular need nl above zero.
    code += "        ambient += df_light_ambient[" + n + "].rgb * att;\n"
            "        float nl = dot(N, L);\n"
            "        if (nl > 0.0) {\n"
            "            diffuse += df_light_diffuse[" + n + "].rgb * nl * att;\n";
    if (s.specular_enable) {
        code += s.localviewer ? "            vec3 H = normalize(normalize(-eye) + L);\n"
                              : "            vec3 H = normalize(vec3(0.0, 0.0, 1.0) + L);\n";
        // A material power of 0 takes the constant 1.0 because GLSL leaves pow(0, 0) undefined.
        code += "            float nh = max(dot(N, H), 0.0);\n"
                "            specular += df_light_specular[" + n + "].rgb * "
                "(df_mat_power > 0.0 ? pow(nh, df_mat_power) : 1.0) * att;\n";
    }
    code += "        }\n    }\n";
    return code;
}

std::string lighting_code(const FfpSetup& s)
{
    // Without normals N is the zero vector, so every nl is 0 and only ambient and emissive light
    // remain. That is also why normalising is skipped then: a zero vector has no direction.
    std::string code = s.normal ? "    vec3 N = df_normal * a_normal;\n" : "    vec3 N = vec3(0.0);\n";
    if (s.normalize_normals && s.normal)
        code += "    N = normalize(N);\n";
    code += "    vec3 ambient = vec3(0.0);\n    vec3 diffuse = vec3(0.0);\n    vec3 specular = vec3(0.0);\n";
    for (uint32_t i = 0; i < max_active_lights; ++i) {
        if (s.light_type[i] != 0)
            code += light_code(s, i);
    }
    const std::string cd = material_color(s.diffuse_source, "df_mat_diffuse");
    const std::string ca = material_color(s.ambient_source, "df_mat_ambient");
    const std::string cs = material_color(s.specular_source, "df_mat_specular");
    const std::string ce = material_color(s.emissive_source, "df_mat_emissive");
    // Alpha comes from the diffuse source alone; lights do not change it.
    code += "    v_diffuse = vec4(clamp(" + ca + ".rgb * (df_global_ambient.rgb + ambient) + " + cd
        + ".rgb * diffuse + " + ce + ".rgb, 0.0, 1.0), clamp(" + cd + ".a, 0.0, 1.0));\n";
    code += s.specular_enable ? "    v_specular = vec4(clamp(" + cs + ".rgb * specular, 0.0, 1.0), 0.0);\n"
                              : "    v_specular = vec4(0.0);\n";
    return code;
}

}  // namespace

VertexLayout layout_of_fvf(uint32_t fvf)
{
    VertexLayout layout;
    // The position field is a code rather than a set of flags, so the masked value is compared as
    // a whole.
    layout.rhw = (fvf & fvf_position_mask) == fvf_xyzrhw;
    layout.normal = (fvf & fvf_normal) != 0;
    layout.diffuse = (fvf & fvf_diffuse) != 0;
    layout.specular = (fvf & fvf_specular) != 0;
    // Capped at 8 because the shaders pass on eight coordinate sets.
    layout.texcoord_sets = static_cast<uint8_t>(std::min<uint32_t>((fvf & fvf_texcount_mask) >> fvf_texcount_shift, 8));
    return layout;
}

// Gives the same summary as layout_of_fvf, but from a declaration, reading elements up to the end
// marker in stream 0xFF.
VertexLayout layout_of_declaration(const VertexDeclaration& declaration)
{
    VertexLayout layout;
    for (const VertexElement& e : declaration.elements()) {
        if (e.stream == 0xFF)
            break;
        switch (e.usage) {
        case declusage_positiont: layout.rhw = true; break;
        case declusage_normal: layout.normal = layout.normal || e.usage_index == 0; break;
        case declusage_color:
            layout.diffuse = layout.diffuse || e.usage_index == 0;
            layout.specular = layout.specular || e.usage_index == 1;
            break;
        case declusage_texcoord:
            // Counts up to the highest set named, not the number of elements: a declaration with
            // only set 2 gives 3, and the shader then declares sets 0 and 1 too.
            if (e.usage_index < 8)
                layout.texcoord_sets = std::max<uint8_t>(layout.texcoord_sets, e.usage_index + 1);
            break;
        default: break;
        }
    }
    return layout;
}

// Must agree with the layout locations in ffp_vertex_source, which writes 0 to 3 as literals for
// position, normal and the two colours. Plain and pretransformed positions share one slot.
// attr_none marks an element that has no attribute.
uint32_t attribute_location(uint8_t usage, uint8_t usage_index)
{
    switch (usage) {
    case declusage_position:
    case declusage_positiont: return usage_index == 0 ? attr_position : attr_none;
    case declusage_normal: return usage_index == 0 ? attr_normal : attr_none;
    case declusage_color: return usage_index < 2 ? attr_color0 + usage_index : attr_none;
    case declusage_texcoord: return usage_index < 8 ? attr_texcoord0 + usage_index : attr_none;
    case declusage_blendweight: return attr_blendweight;
    case declusage_blendindices: return attr_blendindices;
    case declusage_tangent: return attr_tangent;
    case declusage_binormal: return attr_binormal;
    default: return attr_none;
    }
}

void build_ffp_setup(const DeviceState& state, const VertexLayout& layout,
    const std::array<TextureKind, max_texture_stages>& texture_kinds, bool points, FfpSetup* setup)
{
    // Clears padding as well as fields, and the builders rely on it: they skip what does not
    // apply, and zero then means no light, no alpha test or no stage. The setup must stay plain
    // data for this to be valid.
    std::memset(setup, 0, sizeof *setup);
    build_vertex_setup(state, layout, points, setup);
    build_pixel_setup(state, texture_kinds, setup);
}

// The x and y shifts are multiplied by w so that they are constant after the perspective divide.
// When df_clip.z is set, y is flipped, its shift included, and depth is moved from the range 0 to
// w into -w to w: with w = 2, z = 0 becomes -2 and z = 2 stays 2.
const char* const clip_fix_source = R"(
uniform vec4 df_clip;
vec4 df_fix(vec4 p)
{
    p.x += p.w * df_clip.x;
    p.y -= p.w * df_clip.y;
    if (df_clip.z > 0.5) {
        p.y = -p.y;
        p.z = 2.0 * p.z - p.w;
    }
    return p;
}
)";

std::string ffp_vertex_source(const FfpSetup& s)
{
    std::string code = "#version 330 core\n"
        "layout(location = 0) in vec4 a_position;\n"
        "layout(location = 1) in vec3 a_normal;\n"
        "layout(location = 2) in vec4 a_color0;\n"
        "layout(location = 3) in vec4 a_color1;\n";
    for (uint32_t i = 0; i < s.texcoord_sets; ++i)
        code += "layout(location = " + num(attr_texcoord0 + i) + ") in vec4 a_texcoord" + num(i) + ";\n";
    // The uniforms are declared whatever the setup, and a GLSL linker may drop those a program
    // does not read, so a missing location is normal here.
    code += "uniform mat4 df_wvp;\nuniform mat4 df_wv;\nuniform mat3 df_normal;\nuniform vec4 df_vp;\n"
        "uniform vec4 df_light_pos[8];\nuniform vec4 df_light_dir[8];\nuniform vec4 df_light_diffuse[8];\n"
        "uniform vec4 df_light_specular[8];\nuniform vec4 df_light_ambient[8];\nuniform vec4 df_light_atten[8];\n"
        "uniform vec4 df_light_spot[8];\nuniform vec4 df_mat_diffuse;\nuniform vec4 df_mat_ambient;\n"
        "uniform vec4 df_mat_specular;\nuniform vec4 df_mat_emissive;\nuniform float df_mat_power;\n"
        "uniform vec4 df_global_ambient;\nuniform vec4 df_fog;\nuniform vec4 df_point;\n"
        "uniform vec4 df_point_scale;\n"
        "out vec4 v_diffuse;\nout vec4 v_specular;\nout vec4 v_tex[8];\nout float v_fog;\n";
    code += clip_fix_source;
    code += "void main()\n{\n";
    if (s.rhw) {
        // Pretransformed positions are in pixels with 1/w in the fourth component. In a viewport
        // of 800 by 600 at the origin, x = 400 gives 0.0 and y = 150 gives 0.5. Multiplying by w
        // cancels the later divide while keeping interpolation perspective-correct; a stored 0 is
        // read as w = 1.
        code += "    float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;\n"
                "    vec2 ndc = vec2((a_position.x - df_vp.x) / df_vp.z * 2.0 - 1.0, "
                "1.0 - (a_position.y - df_vp.y) / df_vp.w * 2.0);\n"
                "    vec4 clip = vec4(ndc * w, a_position.z * w, w);\n"
                "    vec3 eye = vec3(0.0, 0.0, w);\n";
    } else {
        code += "    vec4 p = vec4(a_position.xyz, 1.0);\n"
                "    vec4 clip = df_wvp * p;\n"
                "    vec3 eye = (df_wv * p).xyz;\n";
    }
    code += "    gl_Position = df_fix(clip);\n";
    if (s.lighting) {
        code += lighting_code(s);
    } else {
        code += s.diffuse ? "    v_diffuse = a_color0;\n" : "    v_diffuse = vec4(1.0);\n";
        code += s.specular ? "    v_specular = a_color1;\n" : "    v_specular = vec4(0.0);\n";
    }
    // All eight outputs are written, so a stage that picks a set the vertices lack reads (0, 0, 0,
    // 1) instead of an undefined value.
    for (uint32_t i = 0; i < 8; ++i) {
        code += "    v_tex[" + num(i) + "] = "
            + (i < s.texcoord_sets ? "a_texcoord" + num(i) : std::string("vec4(0.0, 0.0, 0.0, 1.0)")) + ";\n";
    }
    // v_fog has two meanings: for table fog it carries a depth, which the pixel shader turns into
    // a factor, and otherwise it is already the factor. The depth is taken from clip, which df_fix
    // received by value, so it has neither the shifts nor the depth remapping.
    switch (s.fog) {
    case fog_vertex:
        code += "    v_fog = clamp(" + fog_factor(s.fog_mode, s.range_fog ? "length(eye)" : "eye.z") + ", 0.0, 1.0);\n";
        break;
    case fog_table:
        code += s.w_fog ? "    v_fog = clip.w;\n" : "    v_fog = clip.z / clip.w;\n";
        break;
    case fog_from_specular:
        // Read from the attribute and not from v_specular, whose alpha lighting sets to 0.
        code += s.specular ? "    v_fog = a_color1.a;\n" : "    v_fog = 1.0;\n";
        break;
    default: code += "    v_fog = 1.0;\n"; break;
    }
    if (s.points) {
        code += "    float size = df_point.x;\n";
        // The size shrinks with eye distance. With terms (0, 0, 1), a df_point_scale.w of 600 and
        // a size of 1, a point at distance 4 gets 600 / 4 = 150 before the clamp. GL uses
        // gl_PointSize only while GL_PROGRAM_POINT_SIZE is enabled.
        if (s.point_scale)
            code += "    float dist = length(eye);\n"
                    "    size = df_point_scale.w * size * sqrt(1.0 / (df_point_scale.x + df_point_scale.y * dist "
                    "+ df_point_scale.z * dist * dist));\n";
        code += "    gl_PointSize = clamp(size, df_point.y, df_point.z);\n";
    }
    code += "}\n";
    return code;
}

// Clears what no generated stage reads, so draws that differ only in such fields can share a
// program. When a generator starts to read another field, that field must be kept here too, or two
// setups needing different text would look the same.
FfpSetup ffp_generated_part(const FfpSetup& setup, bool vertex_generated, bool pixel_generated)
{
    if (vertex_generated) {
        FfpSetup part = setup;
        // Specular enable and the fog fields stay, because the vertex stage reads them as well.
        if (!pixel_generated) {
            part.alpha_func = 0;
            part.stage_count = 0;
            part.stages = {};
            part.point_sprite = 0;
        }
        return part;
    }
    FfpSetup part{};
    // Here only the fields ffp_pixel_source reads are copied. w_fog is left out because only the
    // vertex stage chooses which depth goes into v_fog.
    if (pixel_generated) {
        part.stage_count = setup.stage_count;
        part.stages = setup.stages;
        part.point_sprite = setup.point_sprite;
        part.specular_enable = setup.specular_enable;
        part.fog = setup.fog;
        part.fog_mode = setup.fog_mode;
        part.alpha_func = setup.alpha_func;
    }
    return part;
}

std::string ffp_pixel_source(const FfpSetup& s)
{
    std::string code = "#version 330 core\n"
        "in vec4 v_diffuse;\nin vec4 v_specular;\nin vec4 v_tex[8];\nin float v_fog;\n"
        "uniform vec4 df_tfactor;\nuniform float df_alpha_ref;\nuniform vec4 df_fog_color;\nuniform vec4 df_fog;\n"
        "layout(location = 0) out vec4 o_color;\n";
    for (uint32_t i = 0; i < s.stage_count; ++i) {
        const auto kind = static_cast<TextureKind>(s.stages[i].texture);
        if (kind != TextureKind::none)
            code += std::string("uniform ") + sampler_types[static_cast<int>(kind)] + " df_s" + num(i) + ";\n";
    }
    code += "void main()\n{\n    vec4 current = v_diffuse;\n    vec4 temp = vec4(0.0);\n";
    for (uint32_t i = 0; i < s.stage_count; ++i) {
        const FfpStage& st = s.stages[i];
        const std::string n = num(i);
        const auto kind = static_cast<TextureKind>(st.texture);
        // With point sprites, every stage takes its coordinates from the position inside the
        // point, and the stage's own set is ignored.
        const std::string coord = s.point_sprite ? "vec4(gl_PointCoord, 0.0, 1.0)" : "v_tex[" + num(st.texcoord) + "]";
        switch (kind) {
        case TextureKind::flat: code += "    vec4 tex" + n + " = texture(df_s" + n + ", " + coord + ".xy);\n"; break;
        case TextureKind::cube:
        case TextureKind::volume: code += "    vec4 tex" + n + " = texture(df_s" + n + ", " + coord + ".xyz);\n"; break;
        // A stage without a texture reads opaque white, so modulating by it changes nothing.
        default: code += "    vec4 tex" + n + " = vec4(1.0);\n"; break;
        }
        const std::string c = operation(st.color_op, argument(st.color_arg0, i), argument(st.color_arg1, i),
            argument(st.color_arg2, i), ".rgb", i);
        const std::string a = st.alpha_op == top_disable
            ? std::string("current.a")
            : operation(st.alpha_op, argument(st.alpha_arg0, i), argument(st.alpha_arg1, i),
                  argument(st.alpha_arg2, i), ".a", i);
        const char* dest = st.result_arg == ta_temp ? "temp" : "current";
        // Colour and alpha go out in one assignment, so both halves read the registers as they
        // were before the stage. The clamp limits each stage, not just the end: modulate2x of 0.8
        // and 0.8 is 1.28 and enters the next stage as 1.0.
        code += "    " + std::string(dest) + " = clamp(vec4(" + c + ", " + a + "), 0.0, 1.0);\n";
    }
    // The result is read from current, so a value the last stage leaves in temp is not shown.
    code += "    vec4 color = current;\n";
    // Specular is added after the texture stages and before fog, so fog covers the highlights too.
    if (s.specular_enable)
        code += "    color.rgb = clamp(color.rgb + v_specular.rgb, 0.0, 1.0);\n";
    if (s.fog == fog_table)
        code += "    float f = clamp(" + fog_factor(s.fog_mode, "v_fog") + ", 0.0, 1.0);\n";
    else if (s.fog != fog_off)
        code += "    float f = clamp(v_fog, 0.0, 1.0);\n";
    // Only the colour is mixed; alpha reaches the alpha test and blending unfogged.
    if (s.fog != fog_off)
        code += "    color.rgb = mix(df_fog_color.rgb, color.rgb, f);\n";
    if (s.alpha_func != 0) {
        // Alpha is compared as the byte the target would store.
        const std::string test = s.alpha_func == cmp_never
            ? std::string("false")
            : std::string("floor(color.a * 255.0 + 0.5) ") + compare_ops[s.alpha_func] + " df_alpha_ref";
        // df_alpha_ref must be in byte units, 0 to 255. With a reference of 128 and >=, an alpha
        // of 0.5 rounds to 128 and passes, while 0.499 rounds to 127 and is discarded. Rounding to
        // whole numbers also makes the equality tests work.
        code += "    if (!(" + test + "))\n        discard;\n";
    }
    code += "    o_color = color;\n}\n";
    return code;
}

}  // namespace platform::gpu
