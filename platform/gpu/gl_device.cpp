/*
 * Carries out the device interface on an OpenGL context made through SDL. State setters store
 * values in state_ and note changes through dirty flags and serials; a draw calls prepare_draw,
 * which applies target, viewport, render states, samplers, textures and program in that order and
 * skips what the applied_ copies show as already sent. Code that changes GL outside that path,
 * such as clear, the blits and present, must mark the matching applied_ entries unknown, or the
 * next draw runs with wrong state. Drawing goes to a back buffer that present copies to the
 * window.
 */
#include "platform/gpu/gl_device.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/gpu/frame_dump.h"
#include "platform/gpu/gl_context.h"
#include "platform/gpu/gl_formats.h"

namespace platform::gpu {

namespace {

// 4 << 20 is 4194304 bytes, the usual size of the two streaming stores; a single draw that needs
// more gets a larger one.
constexpr uint32_t stream_capacity = 4u << 20;
// Stands in an applied copy for "not known": the comparison with the wanted value comes out
// unequal and the state is sent again.
constexpr uint32_t unknown_state = 0xDEADBEEF;
// Attaching renderbuffer 0 detaches whatever is at the point; the last field picks the colour or
// the depth-stencil point.
constexpr GlImage no_color = {0, GL_RENDERBUFFER, 0, false};
constexpr GlImage no_depth = {0, GL_RENDERBUFFER, 0, true};

float bits_float(uint32_t bits)
{
    // Render states are 32-bit words, and those with a float value, such as the fog range or the
    // depth bias, hold its bit pattern: 0x3F800000 gives 1.0.
    return std::bit_cast<float>(bits);
}

void argb_to_vec4(uint32_t argb, float* out)
{
    const ColorValue c = color_value(argb);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

GLenum gl_compare(uint32_t cmp)
{
    static constexpr GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL,
        GL_GEQUAL, GL_ALWAYS};
    // Entry 0 and values past cmp_always both give GL_ALWAYS, so an odd value lets fragments pass
    // instead of reading outside the table.
    return cmp <= cmp_always ? table[cmp] : GL_ALWAYS;
}

GLenum gl_stencil_op(uint32_t op)
{
    // GL_INCR and GL_DECR stop at the ends of the stencil range while the last two entries wrap
    // round, so the order of the table carries meaning. Values past its end keep the stencil as it
    // is.
    static constexpr GLenum table[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT,
        GL_INCR_WRAP, GL_DECR_WRAP};
    return op <= stencilop_decr ? table[op] : GL_KEEP;
}

GLenum gl_blend_factor(uint32_t blend)
{
    switch (blend) {
    case blend_zero: return GL_ZERO;
    case blend_one: return GL_ONE;
    case blend_src_color: return GL_SRC_COLOR;
    case blend_inv_src_color: return GL_ONE_MINUS_SRC_COLOR;
    case blend_src_alpha: return GL_SRC_ALPHA;
    case blend_inv_src_alpha: return GL_ONE_MINUS_SRC_ALPHA;
    case blend_dest_alpha: return GL_DST_ALPHA;
    case blend_inv_dest_alpha: return GL_ONE_MINUS_DST_ALPHA;
    case blend_dest_color: return GL_DST_COLOR;
    case blend_inv_dest_color: return GL_ONE_MINUS_DST_COLOR;
    case blend_src_alpha_sat: return GL_SRC_ALPHA_SATURATE;
    case blend_blend_factor: return GL_CONSTANT_COLOR;
    case blend_inv_blend_factor: return GL_ONE_MINUS_CONSTANT_COLOR;
    // Unlisted values become GL_ONE. The two "both" factors end here too when they are given as a
    // destination, since gl_blend_pair looks for them in the source alone.
    default: return GL_ONE;
    }
}

// The source and destination factors of a pair, with the two "both" source factors that
// also decide the destination.
void gl_blend_pair(uint32_t src, uint32_t dest, GLenum* gl_src, GLenum* gl_dest)
{
    // With either of the combined factors the caller's dest is ignored.
    if (src == blend_both_src_alpha) {
        *gl_src = GL_SRC_ALPHA;
        *gl_dest = GL_ONE_MINUS_SRC_ALPHA;
    } else if (src == blend_both_inv_src_alpha) {
        *gl_src = GL_ONE_MINUS_SRC_ALPHA;
        *gl_dest = GL_SRC_ALPHA;
    } else {
        *gl_src = gl_blend_factor(src);
        *gl_dest = gl_blend_factor(dest);
    }
}

GLenum gl_blend_op(uint32_t op)
{
    switch (op) {
    case blendop_subtract: return GL_FUNC_SUBTRACT;
    case blendop_revsubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case blendop_min: return GL_MIN;
    case blendop_max: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLint gl_address(uint32_t address)
{
    switch (address) {
    case taddress_mirror: return GL_MIRRORED_REPEAT;
    case taddress_clamp: return GL_CLAMP_TO_EDGE;
    case taddress_border: return GL_CLAMP_TO_BORDER;
    case taddress_mirroronce: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

GLint gl_min_filter(uint32_t min, uint32_t mip)
{
    // Anisotropic filtering counts as linear here; its degree is a separate sampler parameter that
    // apply_samplers sets.
    const bool linear = min >= texf_linear;
    // Without a mip filter GL reads the base level alone. Otherwise the first half of the GL name
    // comes from min and the second from mip: linear with point gives GL_LINEAR_MIPMAP_NEAREST.
    if (mip == texf_none)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == texf_point)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLenum gl_primitive(uint32_t type)
{
    switch (type) {
    case pt_pointlist: return GL_POINTS;
    case pt_linelist: return GL_LINES;
    case pt_linestrip: return GL_LINE_STRIP;
    case pt_trianglestrip: return GL_TRIANGLE_STRIP;
    case pt_trianglefan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

uint32_t vertices_of(uint32_t type, uint32_t primitives)
{
    // Ten triangles take 30 vertices as a list but 12 as a strip or a fan, where each triangle
    // after the first adds one. An unknown type gives 0, and prepare_draw has refused it before
    // that matters.
    switch (type) {
    case pt_pointlist: return primitives;
    case pt_linelist: return primitives * 2;
    case pt_linestrip: return primitives + 1;
    case pt_trianglelist: return primitives * 3;
    case pt_trianglestrip:
    case pt_trianglefan: return primitives + 2;
    default: return 0;
    }
}

bool valid_primitive(uint32_t type)
{
    return type >= pt_pointlist && type <= pt_trianglefan;
}

// Inverse transpose of the upper 3x3 of a matrix, as nine floats row by row.
void normal_matrix(const Matrix& m, float* out)
{
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A matrix that cannot be inverted gives nine zeros instead of infinities. For a uniform scale
    // of 2 the determinant is 8 and each diagonal cofactor 4, so the diagonal of the result is 4 /
    // 8 = 0.5.
    const float k = det != 0.0f ? 1.0f / det : 0.0f;
    // Cofactors: the inverse transposed.
    const float result[9] = {(e * i - f * h) * k, -(d * i - f * g) * k, (d * h - e * g) * k,
        -(b * i - c * h) * k, (a * i - c * g) * k, -(a * h - b * g) * k,
        (b * f - c * e) * k, -(a * f - c * d) * k, (a * e - b * d) * k};
    std::memcpy(out, result, sizeof result);
}

void transform_point(const Vector3& p, const Matrix& m, float* out)
{
    // A row vector times the matrix, with the translation in the fourth row. The matrix's fourth
    // column is not used, as w is simply set to 1.
    for (int j = 0; j < 3; ++j)
        out[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
    out[3] = 1.0f;
}

void transform_direction(const Vector3& v, const Matrix& m, float* out)
{
    // The translation row is left out, since a direction has no place. The result is brought back
    // to length 1 because a scale in the matrix would stretch it; a zero vector stays zero.
    float x[3];
    for (int j = 0; j < 3; ++j)
        x[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j];
    const float length = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    const float k = length > 0.0f ? 1.0f / length : 0.0f;
    out[0] = x[0] * k;
    out[1] = x[1] * k;
    out[2] = x[2] * k;
    out[3] = 0.0f;
}

struct AttributeFormat {
    // The number of components, or GL_BGRA for a packed colour.
    GLint size;
    GLenum type;
    GLboolean normalized;
    uint32_t bytes;
};

bool decl_format(uint8_t type, AttributeFormat* out)
{
    switch (type) {
    case decltype_float1: *out = {1, GL_FLOAT, GL_FALSE, 4}; return true;
    case decltype_float2: *out = {2, GL_FLOAT, GL_FALSE, 8}; return true;
    case decltype_float3: *out = {3, GL_FLOAT, GL_FALSE, 12}; return true;
    case decltype_float4: *out = {4, GL_FLOAT, GL_FALSE, 16}; return true;
    // A packed colour lies in memory as blue, green, red, alpha on a little-endian machine.
    // GL_BGRA in place of the size makes GL put the components in order, and GL accepts it only
    // for normalized data.
    case decltype_color: *out = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4}; return true;
    case decltype_ubyte4: *out = {4, GL_UNSIGNED_BYTE, GL_FALSE, 4}; return true;
    case decltype_short2: *out = {2, GL_SHORT, GL_FALSE, 4}; return true;
    case decltype_short4: *out = {4, GL_SHORT, GL_FALSE, 8}; return true;
    case decltype_ubyte4n: *out = {4, GL_UNSIGNED_BYTE, GL_TRUE, 4}; return true;
    case decltype_short2n: *out = {2, GL_SHORT, GL_TRUE, 4}; return true;
    case decltype_short4n: *out = {4, GL_SHORT, GL_TRUE, 8}; return true;
    case decltype_ushort2n: *out = {2, GL_UNSIGNED_SHORT, GL_TRUE, 4}; return true;
    case decltype_ushort4n: *out = {4, GL_UNSIGNED_SHORT, GL_TRUE, 8}; return true;
    case decltype_float16_2: *out = {2, GL_HALF_FLOAT, GL_FALSE, 4}; return true;
    case decltype_float16_4: *out = {4, GL_HALF_FLOAT, GL_FALSE, 8}; return true;
    // bind_vertices skips an element whose type is refused here.
    default: return false;
    }
}

// The attributes of one FVF vertex as declaration elements of stream 0.
std::vector<VertexElement> fvf_elements(uint32_t fvf)
{
    std::vector<VertexElement> elements;
    uint16_t offset = 0;
    // add moves the running offset on, so the order of the calls below is the layout of the vertex
    // in memory. A three-float position, a normal and one two-float texture set lie at 0, 12 and
    // 24, 32 bytes in all.
    const auto add = [&](uint8_t type, uint8_t usage, uint8_t index, uint16_t bytes) {
        elements.push_back({0, offset, type, declmethod_default, usage, index});
        offset = static_cast<uint16_t>(offset + bytes);
    };
    const uint32_t position = fvf & fvf_position_mask;
    // Both of these positions are four floats; the usage is what tells one that is already
    // transformed from one that is not.
    if (position == fvf_xyzrhw || position == fvf_xyzw) {
        add(decltype_float4, position == fvf_xyzrhw ? declusage_positiont : declusage_position, 0, 16);
    } else if (position != 0) {
        add(decltype_float3, declusage_position, 0, 12);
        // Blend weights are read past; vertex blending is not emulated.
        offset = static_cast<uint16_t>(offset + (position - fvf_xyz) * 2);
    }
    if (fvf & fvf_normal)
        add(decltype_float3, declusage_normal, 0, 12);
    if (fvf & fvf_psize)
        add(decltype_float1, declusage_psize, 0, 4);
    if (fvf & fvf_diffuse)
        add(decltype_color, declusage_color, 0, 4);
    // The specular colour is colour number 1, after the diffuse colour as number 0.
    if (fvf & fvf_specular)
        add(decltype_color, declusage_color, 1, 4);
    const uint32_t sets = std::min<uint32_t>((fvf & fvf_texcount_mask) >> fvf_texcount_shift, 8);
    for (uint32_t i = 0; i < sets; ++i) {
        const uint32_t floats = fvf_texcoord_floats(fvf, i);
        // Relies on the float types following one another from decltype_float1: two floats give
        // decltype_float1 + 1.
        add(static_cast<uint8_t>(decltype_float1 + floats - 1), declusage_texcoord, static_cast<uint8_t>(i),
            static_cast<uint16_t>(floats * 4));
    }
    // bind_vertices walks a declaration's elements and these in the same loop, which stops at an
    // end mark.
    elements.push_back(decl_end());
    return elements;
}

// Attaches an image to the bound framebuffer, at the colour or the depth-stencil point.
void attach(const GlImage& image)
{
    // Depth and stencil share one attachment point, so attaching either kind of image, or none,
    // replaces both parts.
    const GLenum point = image.depth ? GL_DEPTH_STENCIL_ATTACHMENT : GL_COLOR_ATTACHMENT0;
    if (image.target == GL_RENDERBUFFER)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, image.name);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, point, image.target, image.name, image.level);
}

// Binds the framebuffer with the image as its only attachment.
void bind_image(GLuint fbo, const GlImage& image)
{
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The helper framebuffers are reused for colour and depth images in turn. An attachment left
    // from an earlier use could differ in sample count and make the framebuffer incomplete, so the
    // other point is emptied first.
    attach(image.depth ? no_color : no_depth);
    attach(image);
}

// Whether the back buffer and the automatic depth-stencil surface can have the multisample type.
bool back_buffer_takes(uint32_t multisample)
{
    // Both surfaces are made with the same sample count, so the smaller of their two limits
    // decides.
    return multisample_fits(multisample, std::min(gl_max_samples(fmt_x8r8g8b8), gl_max_samples(fmt_d24s8)));
}

}  // namespace

bool WindowGammaDisplay::read(GammaRamp* ramp) const
{
    // SDL answers 0 on success. A failure here makes DeviceGamma::show leave the display's ramp
    // alone.
    return SDL_GetWindowGammaRamp(window_, ramp->red, ramp->green, ramp->blue) == 0;
}

bool WindowGammaDisplay::write(const GammaRamp& ramp)
{
    return SDL_SetWindowGammaRamp(window_, ramp.red, ramp.green, ramp.blue) == 0;
}

GlDevice* GlDevice::create(SDL_Window* window, PresentParameters* params)
{
    if (window == nullptr || params == nullptr)
        return nullptr;
    request_core_context();
    const SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        return nullptr;
    SDL_GL_MakeCurrent(window, context);
    // Tested once the new context is current. On refusal the context is deleted by hand, because
    // no GlDevice owns it yet.
    if (!back_buffer_takes(params->multisample_type)) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    // Frames go out as soon as they are drawn.
    SDL_GL_SetSwapInterval(0);
    auto* device = new GlDevice(window, context);
    device->start(*params);
    return device;
}

// Makes no GL objects itself; create calls start right after it, and the device cannot be used
// before that has run.
GlDevice::GlDevice(SDL_Window* window, SDL_GLContext context)
    : window_(window), frame_dump_path_(frame_dump_path()), context_(context),
      pool_counter_(std::make_shared<uint32_t>(0)), display_(window), gamma_(display_)
{
}

GlDevice::~GlDevice()
{
    // Whatever owns GL objects goes while the context still exists, and the context goes last.
    // gamma_ is destroyed after this body and may write the display's ramp through the window, so
    // the window must outlive the device.
    reset_device_state(state_, width_, height_, false);
    drop_default_surfaces();
    window_present_.reset();
    programs_.clear();
    shader_stages_.clear();
    glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    glDeleteBuffers(1, &stream_vbo_);
    glDeleteBuffers(1, &stream_ibo_);
    glDeleteFramebuffers(1, &draw_fbo_);
    glDeleteFramebuffers(1, &copy_fbo_);
    glDeleteFramebuffers(1, &blit_fbo_);
    glDeleteVertexArrays(1, &vao_);
    storage_.reset();
    SDL_GL_DeleteContext(context_);
}

void GlDevice::start(const PresentParameters& params)
{
    // With clip control GL itself takes a top-left origin and depths from 0 to 1. Without it the
    // shaders have to convert, which upload_uniforms tells them through the third value of u.clip.
    clip_control_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    // Mesa's software rasteriser can loop for ever in its anisotropic filter on degenerate texture
    // coordinates, and the frame never ends: there the samplers filter trilinearly.
    const auto* const renderer_name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    anisotropic_filtering_ = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
                             (renderer_name == nullptr || std::strstr(renderer_name, "llvmpipe") == nullptr);
    if (clip_control_)
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Screen-clockwise triangles face the viewer; the y flip decides how GL counts them.
    glFrontFace(clip_control_ ? GL_CW : GL_CCW);
    window_present_ = std::make_unique<GlWindowPresent>(clip_control_);
    // GL then takes the point size from the vertex shader, which gets the point size states as
    // uniforms.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    // A core context draws only with a vertex array object bound. This one serves all draws, and
    // it records the attribute setup and index buffer that the applied copies describe.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenFramebuffers(1, &draw_fbo_);
    glGenFramebuffers(1, &copy_fbo_);
    glGenFramebuffers(1, &blit_fbo_);
    glGenBuffers(1, &stream_vbo_);
    glGenBuffers(1, &stream_ibo_);
    // Counted full, so the first draw from memory gives each its store: a store is fresh memory,
    // which a start-up that draws only from buffers need not pay for.
    stream_vbo_used_ = stream_capacity;
    stream_ibo_used_ = stream_capacity;
    glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    // A bound sampler object overrides the sampling parameters of the texture on its unit. The
    // objects stay bound from here on, so apply_samplers only has to change their parameters.
    for (GLuint i = 0; i < samplers_.size(); ++i)
        glBindSampler(i, samplers_[i]);
    // This unit stays active between draws, so a texture bound for an upload lands here;
    // apply_textures comes back to it after switching units.
    glActiveTexture(upload_texture_unit);
    // GL uses these values for vertices that bring no colour of their own: white diffuse and zero
    // specular.
    glVertexAttrib4f(attr_color0, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(attr_color1, 0.0f, 0.0f, 0.0f, 0.0f);

    caps_ = standard_caps();
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    caps_.max_texture_width = caps_.max_texture_height = static_cast<uint32_t>(value);
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &value);
    caps_.max_volume_extent = static_cast<uint32_t>(value);
    // These values stand if the query writes nothing.
    GLfloat sizes[2] = {1.0f, 64.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, sizes);
    caps_.max_point_size = sizes[1];
    gamma_.set_windowed(params.windowed != 0);

    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode);
    start_mode_ = {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h), 0, fmt_x8r8g8b8};
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A back buffer size of 0 means the window's size, each side taken separately and held to at
    // least 1 so that a surface can be made.
    width_ = params.back_buffer_width != 0 ? params.back_buffer_width : static_cast<uint32_t>(std::max(w, 1));
    height_ = params.back_buffer_height != 0 ? params.back_buffer_height : static_cast<uint32_t>(std::max(h, 1));
    make_default_surfaces(width_, height_, params.multisample_type);
    reset_device_state(state_, width_, height_, params.enable_auto_depth_stencil != 0);
    // make_default_surfaces makes and binds a depth surface in any case; when the caller did not
    // ask for one it is only unbound here.
    if (params.enable_auto_depth_stencil == 0)
        rebind<Surface>(depth_target_, nullptr);
    // No applied copy describes the new context yet, so the first draw has to send everything.
    mark_all_dirty();
}

void GlDevice::make_default_surfaces(uint32_t width, uint32_t height, uint32_t multisample)
{
    // A reset to the same size and sample count keeps the surfaces, whose contents a reset leaves
    // undefined: making them again costs fresh memory on the GL side.
    const bool same = back_buffer_ != nullptr && back_buffer_->desc().width == width
        && back_buffer_->desc().height == height && back_buffer_->desc().multisample_type == multisample;
    if (!same) {
        drop_default_surfaces();
        // The back buffer is a texture of its own (resolved into, when multisampled); present
        // copies it to the window, so it still holds the last frame after presenting.
        back_buffer_ = new GlSurface(
            {fmt_x8r8g8b8, rtype_surface, usage_rendertarget, pool_default, multisample, 0, width, height}, nullptr);
        depth_stencil_ = new GlSurface(
            {fmt_d24s8, rtype_surface, usage_depthstencil, pool_default, multisample, 0, width, height}, nullptr);
    }
    // The targets go back to the default surfaces even when these were kept, as the caller may
    // have bound others in between.
    rebind<Surface>(render_target_, back_buffer_);
    rebind<Surface>(depth_target_, depth_stencil_);
}

void GlDevice::drop_default_surfaces()
{
    // The two bindings are cleared first, so neither is left pointing at a surface that the
    // releases below destroy.
    rebind<Surface>(render_target_, nullptr);
    rebind<Surface>(depth_target_, nullptr);
    if (back_buffer_ == nullptr)
        return;
    back_buffer_->release();
    depth_stencil_->release();
    back_buffer_ = nullptr;
    depth_stencil_ = nullptr;
}

void GlDevice::mark_all_dirty()
{
    // Used when GL and the applied copies may disagree as a whole. A serial only has to differ
    // from the one a program last uploaded, so stepping all of them makes each cached program send
    // its uniforms again at its next use.
    applied_render_.fill(unknown_state);
    for (auto& sampler : applied_sampler_)
        sampler.fill(unknown_state);
    // 0 is a real entry here, meaning that no texture is bound, so unknown needs another value.
    applied_texture_.fill(0xFFFFFFFF);
    applied_vertices_ = {};
    applied_index_buffer_ = 0xFFFFFFFF;
    applied_program_ = nullptr;
    target_dirty_ = viewport_dirty_ = render_dirty_ = sampler_dirty_ = texture_dirty_ = vertices_dirty_ = true;
    ++serials_.transform;
    ++serials_.lighting;
    ++serials_.misc;
    ++serials_.vertex_constants;
    ++serials_.pixel_constants;
}

bool GlDevice::lost_now()
{
    // lost_ stays set after the window is restored; reset is what clears it.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0)
        lost_ = true;
    // SDL gives a negative display index on failure, which falls back to display 0.
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0
        && (static_cast<uint32_t>(mode.w) != start_mode_.width || static_cast<uint32_t>(mode.h) != start_mode_.height)) {
        // The new size becomes the one to compare with, so one mode change loses the device once:
        // after 1920 x 1080 turns into 1280 x 720 and the device is reset, 1280 x 720 is the
        // normal mode.
        start_mode_.width = static_cast<uint32_t>(mode.w);
        start_mode_.height = static_cast<uint32_t>(mode.h);
        lost_ = true;
    }
    return lost_;
}

Result GlDevice::test_cooperative_level()
{
    if (!lost_now())
        return ok;
    // While the window is minimised reset would refuse as well, so the caller is told to wait;
    // once it is back the caller is told to reset.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0 ? err_device_lost : err_device_not_reset;
}

Result GlDevice::reset(PresentParameters* params)
{
    std::lock_guard guard(mutex_);
    // This test and the next come before any change, so a call refused by them leaves the device's
    // state as it was.
    if (params == nullptr || !back_buffer_takes(params->multisample_type))
        return err_invalid_call;
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0)
        return err_device_lost;
    reset_device_state(state_, width_, height_, false);
    // The counter is shared with the resources that the create functions make, and a reset is
    // refused while it is not 0. state_ has gone back to its defaults by now, so the applied
    // copies are marked unknown before returning, and a lost device stays lost.
    if (*pool_counter_ != 0) {
        mark_all_dirty();
        return err_invalid_call;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    width_ = params->back_buffer_width != 0 ? params->back_buffer_width : static_cast<uint32_t>(std::max(w, 1));
    height_ = params->back_buffer_height != 0 ? params->back_buffer_height : static_cast<uint32_t>(std::max(h, 1));
    make_default_surfaces(width_, height_, params->multisample_type);
    // The call above knew only the old size; this one sets the defaults for the new one.
    reset_device_state(state_, width_, height_, params->enable_auto_depth_stencil != 0);
    if (params->enable_auto_depth_stencil == 0)
        rebind<Surface>(depth_target_, nullptr);
    gamma_.set_windowed(params->windowed != 0);
    lost_ = false;
    mark_all_dirty();
    return ok;
}

Result GlDevice::present()
{
    if (lost_now())
        return err_device_lost;
    // Resolves a multisampled back buffer into a plain texture. It must come before the window's
    // framebuffer is bound, because it binds framebuffers of its own.
    const GlImage frame = readable_image(back_buffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // The last argument says whether the window's drawable area and the back buffer differ in
    // size.
    window_present_->draw(frame.name, w, h, w != static_cast<int>(width_) || h != static_cast<int>(height_));
    forget_window_present();
    SDL_GL_SwapWindow(window_);
    // The other methods count on draw_fbo_ being bound between calls, since apply_target binds it
    // only after a target change. Whatever binds another framebuffer must therefore bind this one
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    if (!frame_dump_path_.empty())
        dump_presented_frame(std::filesystem::file_time_type::clock::now());
    // The storage thread starts once the first frame is out; until then storage_ is null and
    // textures do without it. The flag is set first, so a start that fails is not tried again at
    // each frame.
    if (!storage_started_) {
        storage_started_ = true;
        storage_ = GlStorageThread::start(window_, context_);
    }
    return ok;
}

// The present's draw changed render states, the viewport, the program and the vertex array behind
// the backs of the applied copies: the next draw sends them again.
void GlDevice::forget_window_present()
{
    // The attribute setup lives in this object and was not touched by the present's own, so
    // applied_vertices_ still holds after it is bound again.
    glBindVertexArray(vao_);
    applied_render_.fill(unknown_state);
    applied_program_ = nullptr;
    render_dirty_ = viewport_dirty_ = true;
}

// Read as RGB, the file's own layout: the frame goes to the file without a pass over its pixels.
void GlDevice::dump_presented_frame(std::filesystem::file_time_type presented)
{
    // A frame that cannot be read is skipped, and a failed write is not reported, so the dump has
    // no influence on present's result. dump_pixels_ is a member so that its memory serves again
    // for the next frame.
    if (!read_image(back_buffer_, GL_RGB, dump_pixels_))
        return;
    const SurfaceDesc desc = back_buffer_->desc();
    write_frame_dump(frame_dump_path_, dump_pixels_, desc.width, desc.height, presented);
}

Result GlDevice::begin_scene()
{
    if (in_scene_)
        return err_invalid_call;
    in_scene_ = true;
    return ok;
}

Result GlDevice::end_scene()
{
    if (!in_scene_)
        return err_invalid_call;
    in_scene_ = false;
    // Hands the queued commands to the GL without waiting for them to finish.
    glFlush();
    return ok;
}

Result GlDevice::clear(uint32_t rect_count, const Rect* rects, uint32_t flags, uint32_t color, float z,
    uint32_t stencil)
{
    // Asking for depth or stencil with no such surface bound refuses the whole clear, its colour
    // part included.
    if ((flags & (clear_zbuffer | clear_stencil)) != 0 && depth_target_ == nullptr)
        return err_invalid_call;
    apply_target();
    float c[4];
    argb_to_vec4(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(z);
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
    // glClear obeys GL's write masks, while this clear must not depend on the write states, so all
    // masks are opened. The scissor test is what limits the clear to a rectangle.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glEnable(GL_SCISSOR_TEST);
    const GLbitfield bits = ((flags & clear_target) != 0 ? GL_COLOR_BUFFER_BIT : 0)
        | ((flags & clear_zbuffer) != 0 ? GL_DEPTH_BUFFER_BIT : 0)
        | ((flags & clear_stencil) != 0 ? GL_STENCIL_BUFFER_BIT : 0);
    const Viewport& vp = state_.viewport;
    Rect area = {static_cast<int32_t>(vp.x), static_cast<int32_t>(vp.y), static_cast<int32_t>(vp.x + vp.width),
        static_cast<int32_t>(vp.y + vp.height)};
    // The area begins as the viewport and shrinks to the scissor rectangle when that test is on.
    // Each given rectangle is then cut to it: in an area from 0 to 640, one from 600 to 700 clears
    // 600 to 640.
    if (state_.render[rs_scissortestenable] != 0) {
        area = {std::max(area.left, state_.scissor.left), std::max(area.top, state_.scissor.top),
            std::min(area.right, state_.scissor.right), std::min(area.bottom, state_.scissor.bottom)};
    }
    const uint32_t count = rects != nullptr ? rect_count : 1;
    for (uint32_t i = 0; i < count; ++i) {
        const Rect r = rects != nullptr ? Rect{std::max(area.left, rects[i].left), std::max(area.top, rects[i].top),
                                              std::min(area.right, rects[i].right), std::min(area.bottom, rects[i].bottom)}
                                        : area;
        // An empty overlap is skipped, as glScissor refuses a negative size and would leave the
        // previous rectangle in force.
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        glClear(bits);
    }
    // These states cover the masks and the test overwritten above, so the next draw sends them
    // again. The scissor rectangle was overwritten too, and viewport_dirty_ makes apply_viewport
    // set it back.
    for (const uint32_t id : {rs_zwriteenable, rs_colorwriteenable, rs_stencilwritemask, rs_scissortestenable,
             rs_twosidedstencilmode})
        applied_render_[id] = unknown_state;
    render_dirty_ = true;
    viewport_dirty_ = true;
    return ok;
}

Result GlDevice::get_device_caps(Caps* caps) const
{
    if (caps == nullptr)
        return err_invalid_call;
    *caps = caps_;
    return ok;
}

Result GlDevice::get_display_mode(DisplayMode* mode) const
{
    if (mode == nullptr)
        return err_invalid_call;
    SDL_DisplayMode current{};
    SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &current);
    *mode = {static_cast<uint32_t>(current.w), static_cast<uint32_t>(current.h),
        static_cast<uint32_t>(current.refresh_rate), fmt_x8r8g8b8};
    return ok;
}

uint32_t GlDevice::available_texture_mem() const
{
    // GL has no portable answer; the game only shows or compares it.
    return 512u << 20;
}

void GlDevice::set_gamma_ramp(const GammaRamp& ramp)
{
    gamma_.set(ramp);
}

void GlDevice::get_gamma_ramp(GammaRamp* ramp) const
{
    *ramp = gamma_.ramp();
}

Result GlDevice::get_back_buffer(uint32_t index, Surface** surface)
{
    if (index != 0 || surface == nullptr)
        return err_invalid_call;
    // The caller gets a reference of its own and has to release it.
    back_buffer_->add_ref();
    *surface = back_buffer_;
    return ok;
}

Result GlDevice::get_render_target(uint32_t index, Surface** surface)
{
    if (index != 0 || surface == nullptr)
        return err_invalid_call;
    render_target_->add_ref();
    *surface = render_target_;
    return ok;
}

Result GlDevice::set_render_target(uint32_t index, Surface* surface)
{
    if (index != 0 || surface == nullptr || (surface->desc().usage & usage_rendertarget) == 0
        || gl_image_of(surface).name == 0)
        return err_invalid_call;
    rebind<Surface>(render_target_, surface);
    const SurfaceDesc desc = surface->desc();
    // A new target takes a viewport that covers it whole, so a caller that wants another one must
    // set it after the target. The misc serial steps because u.vp and u.clip are worked out from
    // the viewport.
    state_.viewport = {0, 0, desc.width, desc.height, 0.0f, 1.0f};
    target_dirty_ = viewport_dirty_ = true;
    ++serials_.misc;
    return ok;
}

Result GlDevice::get_depth_stencil_surface(Surface** surface)
{
    if (surface == nullptr)
        return err_invalid_call;
    if (depth_target_ == nullptr)
        return err_not_found;
    depth_target_->add_ref();
    *surface = depth_target_;
    return ok;
}

Result GlDevice::set_depth_stencil_surface(Surface* surface)
{
    if (surface != nullptr && (surface->desc().usage & usage_depthstencil) == 0)
        return err_invalid_call;
    rebind<Surface>(depth_target_, surface);
    target_dirty_ = render_dirty_ = true;
    // apply_render_states turns these two tests on only while a depth surface is bound. Binding or
    // unbinding one changes what GL needs although the state values stay the same, so both are
    // sent again.
    applied_render_[rs_zenable] = unknown_state;
    applied_render_[rs_stencilenable] = unknown_state;
    return ok;
}

Result GlDevice::create_render_target(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
    uint32_t quality, bool lockable, Surface** surface)
{
    GlFormat gl{};
    if (surface == nullptr || width == 0 || height == 0 || !gl_format(format, &gl) || gl.compressed)
        return err_invalid_call;
    if (!multisample_fits(multisample, gl_max_samples(format)))
        return err_not_available;
    *surface = new GlSurface({format, rtype_surface, usage_rendertarget, pool_default, multisample, 0, width, height},
        pool_counter_);
    return ok;
}

Result GlDevice::create_depth_stencil_surface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
    uint32_t quality, bool discard, Surface** surface)
{
    if (surface == nullptr || width == 0 || height == 0 || !format_is_depth(format))
        return err_invalid_call;
    if (!multisample_fits(multisample, gl_max_samples(format)))
        return err_not_available;
    *surface = new GlSurface({format, rtype_surface, usage_depthstencil, pool_default, multisample, 0, width, height},
        pool_counter_);
    return ok;
}

Result GlDevice::create_offscreen_plain_surface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
    Surface** surface)
{
    if (surface == nullptr || width == 0 || height == 0 || pool == pool_managed || format_bits(format) == 0)
        return err_invalid_call;
    *surface = new GlSurface({format, rtype_surface, 0, pool, multisample_none, 0, width, height}, pool_counter_);
    return ok;
}

void GlDevice::scissor_off()
{
    // glBlitFramebuffer is cut by the scissor but not by the write masks, so the blits need only
    // this switched off. The applied copy is marked so that the next draw restores it.
    glDisable(GL_SCISSOR_TEST);
    applied_render_[rs_scissortestenable] = unknown_state;
    render_dirty_ = true;
}

GlImage GlDevice::readable_image(Surface* surface)
{
    auto* const own = dynamic_cast<GlSurface*>(surface);
    // Other surfaces can be read as they are. A multisampled colour image can neither be read with
    // glReadPixels nor sampled as a plain texture, so it is resolved first.
    if (own == nullptr || !own->multisampled_color())
        return gl_image_of(surface);
    const auto w = static_cast<GLint>(own->desc().width);
    const auto h = static_cast<GLint>(own->desc().height);
    // bind_image binds the reading and the drawing side together. The order leaves blit_fbo_, with
    // the samples, as the reading side, and the next bind moves the drawing side to copy_fbo_.
    // Callers must bind what they need afterwards.
    bind_image(copy_fbo_, own->resolve_image());
    bind_image(blit_fbo_, own->image());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_fbo_);
    scissor_off();
    // A blit from a multisampled image to a plain one averages the samples. GL wants both
    // rectangles equal in size for that, which they are, as the resolve image belongs to the same
    // surface.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return own->resolve_image();
}

Result GlDevice::stretch_rect(Surface* source, const Rect* source_rect, Surface* dest, const Rect* dest_rect,
    uint32_t filter)
{
    if (source == nullptr || dest == nullptr)
        return err_invalid_call;
    const GlImage from = gl_image_of(source);
    const GlImage to = gl_image_of(dest);
    // A blit cannot turn colour into depth or the reverse.
    if (from.name == 0 || to.name == 0 || from.depth != to.depth)
        return err_invalid_call;
    const SurfaceDesc sd = source->desc();
    const SurfaceDesc dd = dest->desc();
    const Rect s = source_rect != nullptr ? *source_rect
                                          : Rect{0, 0, static_cast<int32_t>(sd.width), static_cast<int32_t>(sd.height)};
    const Rect d = dest_rect != nullptr ? *dest_rect
                                        : Rect{0, 0, static_cast<int32_t>(dd.width), static_cast<int32_t>(dd.height)};
    // GL copies into multisampled images only at their own size.
    if (sample_count(dd) != 0 && (s.right - s.left != d.right - d.left || s.bottom - s.top != d.bottom - d.top))
        return err_invalid_call;
    // Must come before the binds below, because a resolve uses the same two framebuffers.
    const GlImage readable = readable_image(source);
    bind_image(blit_fbo_, to);
    bind_image(copy_fbo_, readable);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blit_fbo_);
    scissor_off();
    const GLbitfield bits = from.depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
    // GL allows only nearest filtering for depth and stencil, whatever filter the caller asks for.
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, bits,
        filter >= texf_linear && !from.depth ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    return ok;
}

Result GlDevice::color_fill(Surface* surface, const Rect* rect, uint32_t color)
{
    if (surface == nullptr || gl_image_of(surface).name == 0 || gl_image_of(surface).depth)
        return err_invalid_call;
    const SurfaceDesc desc = surface->desc();
    const Rect r = rect != nullptr ? *rect : Rect{0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
    bind_image(copy_fbo_, gl_image_of(surface));
    float c[4];
    argb_to_vec4(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The fill is a clear that the scissor cuts to the rectangle. Viewport and scissor state play
    // no part in its area, unlike in clear.
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    applied_render_[rs_scissortestenable] = unknown_state;
    applied_render_[rs_colorwriteenable] = unknown_state;
    // Brings back the scissor rectangle and the colour mask at the next draw.
    render_dirty_ = viewport_dirty_ = true;
    return ok;
}

Result GlDevice::get_render_target_data(Surface* render_target, Surface* dest)
{
    auto* memory = dynamic_cast<CpuSurface*>(dest);
    if (render_target == nullptr || memory == nullptr || gl_image_of(render_target).name == 0)
        return err_invalid_call;
    const SurfaceDesc from = render_target->desc();
    const SurfaceDesc to = dest->desc();
    GlFormat gl{};
    if (from.width != to.width || from.height != to.height || !gl_format(to.format, &gl) || gl.compressed)
        return err_invalid_call;
    // readable_image runs first, as the argument, so its own use of copy_fbo_ is over when
    // bind_image attaches the result there.
    bind_image(copy_fbo_, readable_image(render_target));
    // Rows are written without padding between them. glReadPixels converts to the layout of the
    // destination's format, so the two formats may differ while the sizes may not.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(to.width), static_cast<GLsizei>(to.height), gl.format, gl.type,
        memory->bytes());
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    return ok;
}

Result GlDevice::update_surface(Surface* source, const Rect* source_rect, Surface* dest, int32_t dest_x,
    int32_t dest_y)
{
    auto* from = dynamic_cast<CpuSurface*>(source);
    if (from == nullptr || dest == nullptr || source->desc().format != dest->desc().format
        || format_is_block_compressed(source->desc().format))
        return err_invalid_call;
    const SurfaceDesc sd = source->desc();
    const Rect s = source_rect != nullptr ? *source_rect
                                          : Rect{0, 0, static_cast<int32_t>(sd.width), static_cast<int32_t>(sd.height)};
    const Rect d = {dest_x, dest_y, dest_x + (s.right - s.left), dest_y + (s.bottom - s.top)};
    LockedRect locked{};
    // The lock covers just the destination rectangle, and its pointer is that rectangle's first
    // pixel. Rows written therefore count from 0 while rows read count from s.top: with s.top at
    // 10, source row 10 goes to row 0.
    if (failed(dest->lock_rect(&locked, &d, 0)))
        return err_invalid_call;
    const uint32_t pixel = format_bits(sd.format) / 8;
    for (int32_t y = s.top; y < s.bottom; ++y) {
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y - s.top) * locked.pitch,
            from->bytes() + static_cast<size_t>(y) * from->pitch() + static_cast<size_t>(s.left) * pixel,
            static_cast<size_t>(s.right - s.left) * pixel);
    }
    return dest->unlock_rect();
}

Result GlDevice::create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
    uint32_t pool, Texture** texture)
{
    GlFormat gl{};
    if (texture == nullptr || width == 0 || height == 0)
        return err_invalid_call;
    if (!gl_format(format, &gl))
        return err_not_available;
    // Render targets and dynamic textures are accepted in the default pool alone.
    if ((usage & (usage_rendertarget | usage_dynamic)) != 0 && pool != pool_default)
        return err_invalid_call;
    if (width > caps_.max_texture_width || height > caps_.max_texture_height)
        return err_invalid_call;
    *texture = new GlTexture(width, height, levels, usage, format, pool, pool_counter_,
        storage_for(width, height, usage, format));
    return ok;
}

GlStorageThread* GlDevice::storage_for(uint32_t width, uint32_t height, uint32_t usage, uint32_t format) const
{
    // Below this, making the storage here costs less than handing it to the thread and back.
    constexpr uint64_t background_bytes = 64 * 1024;
    // A 128 x 128 texture of four bytes a pixel is 512 * 128 = 65536 bytes and just reaches the
    // limit; 128 x 127 stays below it.
    const bool large = uint64_t{format_pitch(format, width)} * format_rows(format, height) >= background_bytes;
    // Null makes the texture do without the thread. That is the answer for render targets, for
    // small textures, and before the first present has started the thread.
    return large && (usage & usage_rendertarget) == 0 ? storage_.get() : nullptr;
}

Result GlDevice::create_cube_texture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
    CubeTexture** texture)
{
    GlFormat gl{};
    if (texture == nullptr || edge == 0)
        return err_invalid_call;
    if (!gl_format(format, &gl))
        return err_not_available;
    *texture = new GlCubeTexture(edge, levels, usage, format, pool, pool_counter_);
    return ok;
}

Result GlDevice::create_volume_texture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
    uint32_t usage, uint32_t format, uint32_t pool, VolumeTexture** texture)
{
    GlFormat gl{};
    if (texture == nullptr || width == 0 || height == 0 || depth == 0)
        return err_invalid_call;
    if (!gl_format(format, &gl))
        return err_not_available;
    *texture = new GlVolumeTexture(width, height, depth, levels, usage, format, pool, pool_counter_);
    return ok;
}

Result GlDevice::set_texture(uint32_t stage, BaseTexture* texture)
{
    if (stage >= max_samplers)
        return err_invalid_call;
    // Binding the texture that is already there leaves the flag alone, so apply_textures need not
    // walk the units.
    if (state_.textures[stage] != texture) {
        rebind<BaseTexture>(state_.textures[stage], texture);
        texture_dirty_ = true;
    }
    return ok;
}

Result GlDevice::set_render_state(uint32_t state, uint32_t value)
{
    if (!valid_render_state(state))
        return err_invalid_call;
    if (state_.render[state] == value)
        return ok;
    state_.render[state] = value;
    render_dirty_ = true;
    // States that reach the shaders as uniforms step the serial of their group, because
    // apply_render_states does not send them. A state that upload_uniforms newly reads needs a
    // case here, or programs keep its old value.
    switch (state) {
    case rs_ambient: ++serials_.lighting; break;
    case rs_fogcolor: case rs_fogstart: case rs_fogend: case rs_fogdensity: case rs_texturefactor: case rs_alpharef:
    case rs_pointsize: case rs_pointsize_min: case rs_pointsize_max: case rs_pointscale_a: case rs_pointscale_b:
    case rs_pointscale_c:
        ++serials_.misc;
        break;
    case rs_scissortestenable: viewport_dirty_ = true; break;
    default: break;
    }
    return ok;
}

Result GlDevice::set_texture_stage_state(uint32_t stage, uint32_t state, uint32_t value)
{
    if (!valid_stage_state(stage, state))
        return err_invalid_call;
    // No flag is raised, as apply_program builds its setup from state_ anew at each draw.
    state_.stage[stage][state] = value;
    return ok;
}

Result GlDevice::set_sampler_state(uint32_t sampler, uint32_t state, uint32_t value)
{
    if (!valid_sampler_state(sampler, state))
        return err_invalid_call;
    if (state_.sampler[sampler][state] != value) {
        state_.sampler[sampler][state] = value;
        sampler_dirty_ = true;
    }
    return ok;
}

Result GlDevice::set_transform(uint32_t transform, const Matrix* matrix)
{
    Matrix* slot = transform_slot(state_, transform);
    if (slot == nullptr || matrix == nullptr)
        return err_invalid_call;
    *slot = *matrix;
    ++serials_.transform;
    // Light positions and directions are sent in view space, so a new view matrix makes them stale
    // too.
    if (transform == ts_view)
        ++serials_.lighting;
    return ok;
}

Result GlDevice::multiply_transform(uint32_t transform, const Matrix* matrix)
{
    Matrix* slot = transform_slot(state_, transform);
    if (slot == nullptr || matrix == nullptr)
        return err_invalid_call;
    // The new matrix stands on the left, so with row vectors it acts before the transform that was
    // there.
    const Matrix product = *matrix * *slot;
    return set_transform(transform, &product);
}

Result GlDevice::set_viewport(const Viewport* viewport)
{
    if (viewport == nullptr || viewport->width == 0 || viewport->height == 0)
        return err_invalid_call;
    const SurfaceDesc target = render_target_->desc();
    // The viewport must lie inside the bound target: 640 pixels wide, it takes x 600 with width 40
    // but not with 41.
    if (viewport->x + viewport->width > target.width || viewport->y + viewport->height > target.height)
        return err_invalid_call;
    state_.viewport = *viewport;
    viewport_dirty_ = true;
    ++serials_.misc;
    return ok;
}

Result GlDevice::set_scissor_rect(const Rect* rect)
{
    if (rect == nullptr)
        return err_invalid_call;
    state_.scissor = *rect;
    viewport_dirty_ = true;
    return ok;
}

Result GlDevice::set_material(const Material* material)
{
    if (material == nullptr)
        return err_invalid_call;
    state_.material = *material;
    // The material's uniforms travel with the lights, so both share one serial.
    ++serials_.lighting;
    return ok;
}

Result GlDevice::set_light(uint32_t index, const Light* light)
{
    if (light == nullptr || light->type < light_point || light->type > light_directional)
        return err_invalid_call;
    light_slot(state_, index).light = *light;
    ++serials_.lighting;
    return ok;
}

Result GlDevice::light_enable(uint32_t index, bool enable)
{
    light_slot(state_, index).enabled = enable;
    ++serials_.lighting;
    return ok;
}

Result GlDevice::create_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
    VertexBuffer** buffer)
{
    if (buffer == nullptr || length == 0 || ((usage & usage_dynamic) != 0 && pool == pool_managed))
        return err_invalid_call;
    *buffer = new GlVertexBuffer({fmt_vertexdata, rtype_vertexbuffer, usage, pool, length, fvf}, pool_counter_);
    return ok;
}

Result GlDevice::create_index_buffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
    IndexBuffer** buffer)
{
    if (buffer == nullptr || length == 0 || (format != fmt_index16 && format != fmt_index32)
        || ((usage & usage_dynamic) != 0 && pool == pool_managed))
        return err_invalid_call;
    *buffer = new GlIndexBuffer({format, rtype_indexbuffer, usage, pool, length, 0}, pool_counter_);
    return ok;
}

Result GlDevice::create_vertex_declaration(const VertexElement* elements, VertexDeclaration** declaration)
{
    if (elements == nullptr || declaration == nullptr)
        return err_invalid_call;
    *declaration = new CpuVertexDeclaration(elements);
    return ok;
}

Result GlDevice::set_vertex_declaration(VertexDeclaration* declaration)
{
    // A declaration and an FVF replace each other: setting one clears the other, and
    // current_layout prefers the declaration when there is one.
    rebind<VertexDeclaration>(state_.declaration, declaration);
    state_.fvf = 0;
    vertices_dirty_ = true;
    return ok;
}

Result GlDevice::set_fvf(uint32_t fvf)
{
    // The same FVF is no change only while no declaration is set, since a declaration would be
    // used in its place.
    if (state_.fvf == fvf && state_.declaration == nullptr)
        return ok;
    rebind<VertexDeclaration>(state_.declaration, nullptr);
    state_.fvf = fvf;
    vertices_dirty_ = true;
    return ok;
}

Result GlDevice::set_stream_source(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    if (stream >= max_streams)
        return err_invalid_call;
    rebind<VertexBuffer>(state_.streams[stream].buffer, buffer);
    state_.streams[stream].offset = offset;
    state_.streams[stream].stride = stride;
    return ok;
}

Result GlDevice::set_indices(IndexBuffer* buffer)
{
    rebind<IndexBuffer>(state_.indices, buffer);
    return ok;
}

VertexLayout GlDevice::current_layout() const
{
    return state_.declaration != nullptr ? layout_of_declaration(*state_.declaration) : layout_of_fvf(state_.fvf);
}

void GlDevice::apply_target()
{
    if (!target_dirty_)
        return;
    target_dirty_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    attach(gl_image_of(render_target_));
    // GL draws nothing into a framebuffer whose depth surface has another sample count than its
    // target; such a target is cleared and drawn to alone.
    const bool depth_fits = depth_target_ != nullptr
        && sample_count(depth_target_->desc()) == sample_count(render_target_->desc());
    attach(depth_fits ? gl_image_of(depth_target_) : no_depth);
}

void GlDevice::apply_viewport()
{
    if (!viewport_dirty_)
        return;
    viewport_dirty_ = false;
    const Viewport& vp = state_.viewport;
    // Row 0 is the top on both sides, so the rectangle needs no flip.
    glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
        static_cast<GLsizei>(vp.height));
    glDepthRange(vp.min_z, vp.max_z);
    const Rect& s = state_.scissor;
    // glScissor refuses negative sizes, so a rectangle with its sides swapped becomes an empty
    // one.
    glScissor(s.left, s.top, std::max(0, s.right - s.left), std::max(0, s.bottom - s.top));
}

void GlDevice::apply_render_states()
{
    if (!render_dirty_)
        return;
    render_dirty_ = false;
    const auto& r = state_.render;
    auto& a = applied_render_;
    // Goes on copying after the first difference. Stopping there would leave later entries of the
    // group stale, and the whole group would be sent a second time. States are grouped because one
    // GL call often takes several of them.
    const auto changed = [&](std::initializer_list<uint32_t> ids) {
        bool any = false;
        for (const uint32_t id : ids) {
            any = any || a[id] != r[id];
            a[id] = r[id];
        }
        return any;
    };
    // With the depth test disabled GL writes no depth either, whatever the mask says.
    if (changed({rs_zenable, rs_zfunc, rs_zwriteenable})) {
        if (r[rs_zenable] != zb_false && depth_target_ != nullptr)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthFunc(gl_compare(r[rs_zfunc]));
        glDepthMask(r[rs_zwriteenable] != 0 ? GL_TRUE : GL_FALSE);
    }
    if (changed({rs_alphablendenable, rs_srcblend, rs_destblend, rs_blendop, rs_separatealphablendenable,
            rs_srcblendalpha, rs_destblendalpha, rs_blendopalpha, rs_blendfactor})) {
        if (r[rs_alphablendenable] != 0)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        GLenum src = GL_ONE, dest = GL_ZERO, src_alpha = GL_ONE, dest_alpha = GL_ZERO;
        gl_blend_pair(r[rs_srcblend], r[rs_destblend], &src, &dest);
        GLenum op_alpha = gl_blend_op(r[rs_blendop]);
        // Without separate alpha blending, alpha takes the factors and the operation of the
        // colour.
        if (r[rs_separatealphablendenable] != 0) {
            gl_blend_pair(r[rs_srcblendalpha], r[rs_destblendalpha], &src_alpha, &dest_alpha);
            op_alpha = gl_blend_op(r[rs_blendopalpha]);
        } else {
            src_alpha = src;
            dest_alpha = dest;
        }
        glBlendFuncSeparate(src, dest, src_alpha, dest_alpha);
        glBlendEquationSeparate(gl_blend_op(r[rs_blendop]), op_alpha);
        float factor[4];
        argb_to_vec4(r[rs_blendfactor], factor);
        glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    }
    if (changed({rs_cullmode})) {
        if (r[rs_cullmode] == cull_cw || r[rs_cullmode] == cull_ccw) {
            glEnable(GL_CULL_FACE);
            // start makes screen-clockwise triangles GL's front faces, so culling the clockwise
            // ones means culling the front.
            glCullFace(r[rs_cullmode] == cull_cw ? GL_FRONT : GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }
    if (changed({rs_fillmode}))
        glPolygonMode(GL_FRONT_AND_BACK, r[rs_fillmode] == fill_point ? GL_POINT
                : r[rs_fillmode] == fill_wireframe                     ? GL_LINE
                                                                       : GL_FILL);
    if (changed({rs_stencilenable, rs_stencilfail, rs_stencilzfail, rs_stencilpass, rs_stencilfunc, rs_stencilref,
            rs_stencilmask, rs_stencilwritemask, rs_twosidedstencilmode, rs_ccw_stencilfail, rs_ccw_stencilzfail,
            rs_ccw_stencilpass, rs_ccw_stencilfunc})) {
        if (r[rs_stencilenable] != 0 && depth_target_ != nullptr)
            glEnable(GL_STENCIL_TEST);
        else
            glDisable(GL_STENCIL_TEST);
        // The ccw states belong to GL's back faces for the same reason. With the two-sided mode
        // off, the back gets the same functions as the front, so both sides act alike. Reference
        // and masks are common to both.
        const bool two = r[rs_twosidedstencilmode] != 0;
        const auto ref = static_cast<GLint>(r[rs_stencilref] & 0xFF);
        glStencilFuncSeparate(GL_FRONT, gl_compare(r[rs_stencilfunc]), ref, r[rs_stencilmask]);
        glStencilFuncSeparate(GL_BACK, gl_compare(two ? r[rs_ccw_stencilfunc] : r[rs_stencilfunc]), ref,
            r[rs_stencilmask]);
        glStencilOpSeparate(GL_FRONT, gl_stencil_op(r[rs_stencilfail]), gl_stencil_op(r[rs_stencilzfail]),
            gl_stencil_op(r[rs_stencilpass]));
        glStencilOpSeparate(GL_BACK, gl_stencil_op(two ? r[rs_ccw_stencilfail] : r[rs_stencilfail]),
            gl_stencil_op(two ? r[rs_ccw_stencilzfail] : r[rs_stencilzfail]),
            gl_stencil_op(two ? r[rs_ccw_stencilpass] : r[rs_stencilpass]));
        glStencilMask(r[rs_stencilwritemask]);
    }
    if (changed({rs_multisampleantialias, rs_multisamplemask})) {
        if (r[rs_multisampleantialias] != 0)
            glEnable(GL_MULTISAMPLE);
        else
            glDisable(GL_MULTISAMPLE);
        // The mask can stay enabled: with all bits set it changes nothing, and without a
        // multisampled target GL does not use it.
        glEnable(GL_SAMPLE_MASK);
        glSampleMaski(0, r[rs_multisamplemask]);
    }
    if (changed({rs_colorwriteenable})) {
        const uint32_t m = r[rs_colorwriteenable];
        glColorMask((m & colorwrite_red) != 0, (m & colorwrite_green) != 0, (m & colorwrite_blue) != 0,
            (m & colorwrite_alpha) != 0);
    }
    if (changed({rs_scissortestenable})) {
        if (r[rs_scissortestenable] != 0)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
    if (changed({rs_depthbias, rs_slopescaledepthbias})) {
        // Both values are float bit patterns. A bias of 0.0001 becomes 0.0001 * 16777216, about
        // 1678 depth units.
        const float bias = bits_float(r[rs_depthbias]);
        const float slope = bits_float(r[rs_slopescaledepthbias]);
        if (bias != 0.0f || slope != 0.0f) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Depth units of a 24-bit buffer.
            glPolygonOffset(slope, bias * 16777216.0f);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
}

void GlDevice::apply_samplers()
{
    if (!sampler_dirty_)
        return;
    sampler_dirty_ = false;
    for (uint32_t i = 0; i < max_samplers; ++i) {
        const auto& s = state_.sampler[i];
        auto& a = applied_sampler_[i];
        // A sampler is compared as a whole, so a single changed state sends all the parameters of
        // that sampler and leaves the others alone.
        if (s == a)
            continue;
        const GLuint name = samplers_[i];
        glSamplerParameteri(name, GL_TEXTURE_WRAP_S, gl_address(s[samp_addressu]));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_T, gl_address(s[samp_addressv]));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_R, gl_address(s[samp_addressw]));
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, s[samp_magfilter] >= texf_linear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, gl_min_filter(s[samp_minfilter], s[samp_mipfilter]));
        float border[4];
        argb_to_vec4(s[samp_bordercolor], border);
        glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, border);
        glSamplerParameterf(name, GL_TEXTURE_LOD_BIAS, bits_float(s[samp_mipmaplodbias]));
        if (anisotropic_filtering_) {
            const bool anisotropic = s[samp_minfilter] == texf_anisotropic || s[samp_magfilter] == texf_anisotropic;
            // Set back to 1 when neither filter is anisotropic, or a higher value from before
            // would go on acting. GL refuses values below 1, hence the max.
            glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                anisotropic ? static_cast<float>(std::max(1u, s[samp_maxanisotropy])) : 1.0f);
        }
        a = s;
    }
}

void GlDevice::apply_textures()
{
    if (!texture_dirty_)
        return;
    texture_dirty_ = false;
    bool rebound = false;
    for (uint32_t i = 0; i < max_samplers; ++i) {
        GlTextureObject* texture = gl_texture_of(state_.textures[i]);
        // An empty slot counts as name 0, so the texture that was on the unit gets unbound.
        const GLuint name = texture != nullptr ? texture->name() : 0;
        if (applied_texture_[i] == name)
            continue;
        glActiveTexture(GL_TEXTURE0 + i);
        // A unit keeps one texture per target: clear the others so a kind change leaves none.
        for (const GLenum target : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_3D})
            glBindTexture(target, 0);
        if (texture != nullptr)
            glBindTexture(texture->target(), name);
        applied_texture_[i] = name;
        rebound = true;
    }
    // The unit is switched only for slots that changed, so there is nothing to put back when none
    // did.
    if (rebound)
        glActiveTexture(upload_texture_unit);
}

bool GlDevice::apply_program(uint32_t type, const VertexLayout& layout)
{
    // A generated shader has to sample each stage with the right kind of texture, so the kinds are
    // part of its setup.
    std::array<TextureKind, max_texture_stages> kinds{};
    for (uint32_t i = 0; i < max_texture_stages; ++i) {
        const GlTextureObject* texture = gl_texture_of(state_.textures[i]);
        kinds[i] = texture != nullptr ? texture->kind() : TextureKind::none;
    }
    // Null means that the caller set no shader for the stage and one is generated from the setup.
    // The two stages are decided separately, so a caller's shader can run with a generated one.
    auto* user_vs = dynamic_cast<GlVertexShader*>(state_.vertex_shader);
    auto* user_ps = dynamic_cast<GlPixelShader*>(state_.pixel_shader);
    build_ffp_setup(state_, layout, kinds, type == pt_pointlist, &setup_);
    // ffp_generated_part is told which stages are generated, so that the key need not tell apart
    // setups that differ only in a stage the caller supplies.
    key_.setup = ffp_generated_part(setup_, user_vs == nullptr, user_ps == nullptr);
    // The key holds serials rather than addresses: shader_stage counts them up for each new stage,
    // whereas a freed address could come back and match a program built from another shader.
    key_.vertex_shader = user_vs != nullptr ? user_vs->stage().serial() : 0;
    key_.pixel_shader = user_ps != nullptr ? user_ps->stage().serial() : 0;
    auto found = programs_.find(key_);
    if (found == programs_.end()) {
        // 0 marks a stage that the caller supplies. glDeleteShader ignores 0, so the deletes below
        // touch just the shaders compiled here; GL keeps a shader that is attached to a program
        // until it is detached.
        const GLuint vs = user_vs != nullptr ? 0 : compile_stage(GL_VERTEX_SHADER, ffp_vertex_source(key_.setup));
        const GLuint ps = user_ps != nullptr ? 0 : compile_stage(GL_FRAGMENT_SHADER, ffp_pixel_source(key_.setup));
        auto program = std::make_unique<GlProgram>(user_vs != nullptr ? user_vs->stage().name() : vs,
            user_ps != nullptr ? user_ps->stage().name() : ps);
        glDeleteShader(vs);
        glDeleteShader(ps);
        // A program that failed is kept as well. Later draws with the same key then fail at ok()
        // without compiling again.
        found = programs_.emplace(key_, std::move(program)).first;
    }
    GlProgram& program = *found->second;
    if (!program.ok())
        return false;
    if (applied_program_ != &program) {
        glUseProgram(program.name());
        applied_program_ = &program;
    }
    // glUniform writes to the program in use, so this must follow glUseProgram.
    upload_uniforms(program);
    return true;
}

void GlDevice::upload_uniforms(GlProgram& program)
{
    const UniformLocations& u = program.uniforms();
    // Uniform values belong to a program in GL, so each program remembers the serials it last got.
    // One that saw transform serial 5 while the device is at 7 uploads once, with the newest
    // matrices.
    if (program.uploaded.transform != serials_.transform) {
        program.uploaded.transform = serials_.transform;
        // With row vectors the product reads from left to right: world, then view, then
        // projection.
        const Matrix wv = state_.world * state_.view;
        const Matrix wvp = wv * state_.projection;
        // Rows of a row-vector matrix read as GL's columns: GL's M v is then v M.
        glUniformMatrix4fv(u.wvp, 1, GL_FALSE, &wvp.m[0][0]);
        glUniformMatrix4fv(u.wv, 1, GL_FALSE, &wv.m[0][0]);
        float normal[9];
        normal_matrix(wv, normal);
        glUniformMatrix3fv(u.normal, 1, GL_FALSE, normal);
    }
    if (program.uploaded.lighting != serials_.lighting) {
        program.uploaded.lighting = serials_.lighting;
        float pos[8][4] = {}, dir[8][4] = {}, diffuse[8][4] = {}, specular[8][4] = {}, ambient[8][4] = {};
        float atten[8][4] = {}, spot[8][4] = {};
        uint32_t n = 0;
        // Enabled lights are packed to the front in index order: with lights 0 and 3 on, they fill
        // entries 0 and 1. Lights past max_active_lights are dropped, and entries not filled stay
        // zero.
        for (uint32_t i = 0; i < state_.lights.size() && n < max_active_lights; ++i) {
            if (!state_.lights[i].enabled)
                continue;
            const Light& l = state_.lights[i].light;
            transform_point(l.position, state_.view, pos[n]);
            transform_direction(l.direction, state_.view, dir[n]);
            std::memcpy(diffuse[n], &l.diffuse, sizeof(float) * 4);
            std::memcpy(specular[n], &l.specular, sizeof(float) * 4);
            std::memcpy(ambient[n], &l.ambient, sizeof(float) * 4);
            // The light's range travels as the fourth value beside the three attenuation factors.
            const float a[4] = {l.attenuation0, l.attenuation1, l.attenuation2, l.range};
            std::memcpy(atten[n], a, sizeof a);
            // theta and phi are full cone angles, so they are halved. As cosines they compare
            // directly with the dot product of two unit directions: a theta of 60 degrees gives
            // cos 30, about 0.866.
            const float s[4] = {std::cos(l.theta * 0.5f), std::cos(l.phi * 0.5f), l.falloff, 0.0f};
            std::memcpy(spot[n], s, sizeof s);
            ++n;
        }
        glUniform4fv(u.light_pos, 8, &pos[0][0]);
        glUniform4fv(u.light_dir, 8, &dir[0][0]);
        glUniform4fv(u.light_diffuse, 8, &diffuse[0][0]);
        glUniform4fv(u.light_specular, 8, &specular[0][0]);
        glUniform4fv(u.light_ambient, 8, &ambient[0][0]);
        glUniform4fv(u.light_atten, 8, &atten[0][0]);
        glUniform4fv(u.light_spot, 8, &spot[0][0]);
        const Material& m = state_.material;
        // Passing the address of r relies on the four floats of a colour lying one after another.
        glUniform4fv(u.mat_diffuse, 1, &m.diffuse.r);
        glUniform4fv(u.mat_ambient, 1, &m.ambient.r);
        glUniform4fv(u.mat_specular, 1, &m.specular.r);
        glUniform4fv(u.mat_emissive, 1, &m.emissive.r);
        glUniform1f(u.mat_power, m.power);
        float global[4];
        argb_to_vec4(state_.render[rs_ambient], global);
        glUniform4fv(u.global_ambient, 1, global);
    }
    // This group covers the viewport and the render states that shaders read. Clip space is 2
    // units wide, so half a pixel there is 1 / width: 0.0015625 for a viewport 640 wide.
    if (program.uploaded.misc != serials_.misc) {
        program.uploaded.misc = serials_.misc;
        const auto& r = state_.render;
        const Viewport& vp = state_.viewport;
        glUniform4f(u.vp, static_cast<float>(vp.x), static_cast<float>(vp.y), static_cast<float>(vp.width),
            static_cast<float>(vp.height));
        // Half a pixel right and down puts pixel centres on whole coordinates.
        glUniform4f(u.clip, 1.0f / static_cast<float>(vp.width), 1.0f / static_cast<float>(vp.height),
            clip_control_ ? 0.0f : 1.0f, 0.0f);
        glUniform4f(u.fog, bits_float(r[rs_fogstart]), bits_float(r[rs_fogend]), bits_float(r[rs_fogdensity]), 0.0f);
        float color[4];
        argb_to_vec4(r[rs_fogcolor], color);
        glUniform4fv(u.fog_color, 1, color);
        argb_to_vec4(r[rs_texturefactor], color);
        glUniform4fv(u.tfactor, 1, color);
        // The reference stays on the scale from 0 to 255; it is not divided down to 1.
        glUniform1f(u.alpha_ref, static_cast<float>(r[rs_alpharef] & 0xFF));
        // The largest size a caller may ask for is cut to what the GL can draw.
        glUniform4f(u.point, bits_float(r[rs_pointsize]), bits_float(r[rs_pointsize_min]),
            std::min(bits_float(r[rs_pointsize_max]), caps_.max_point_size), 0.0f);
        glUniform4f(u.point_scale, bits_float(r[rs_pointscale_a]), bits_float(r[rs_pointscale_b]),
            bits_float(r[rs_pointscale_c]), static_cast<float>(vp.height));
    }
    // GL gives location -1 for a uniform that a program lacks. These three values come from
    // setup_, which each draw rebuilds and no serial follows, so they are compared with the ones
    // the program last got.
    if (u.pixel_tests >= 0) {
        const FfpSetup& s = setup_;
        const bool table_fog = s.fog == fog_table;
        const std::array<GLint, 3> tests = {s.alpha_func, table_fog ? s.fog_mode : 0, table_fog && s.w_fog ? 1 : 0};
        if (tests != program.pixel_tests) {
            program.pixel_tests = tests;
            glUniform3i(u.pixel_tests, tests[0], tests[1], tests[2]);
        }
    }
    // A program without the constant array skips this. Otherwise the whole register file goes up
    // at once, however few registers changed.
    if (program.uploaded.vertex_constants != serials_.vertex_constants && u.vertex_constants >= 0) {
        program.uploaded.vertex_constants = serials_.vertex_constants;
        glUniform4fv(u.vertex_constants, max_vertex_constants, state_.vertex_constants[0].data());
    }
    if (program.uploaded.pixel_constants != serials_.pixel_constants && u.pixel_constants >= 0) {
        program.uploaded.pixel_constants = serials_.pixel_constants;
        glUniform4fv(u.pixel_constants, max_pixel_constants, state_.pixel_constants[0].data());
    }
}

void GlDevice::bind_vertices(GLuint buffer, uint32_t base_offset, uint32_t stride, uint32_t stream)
{
    const VertexDeclaration* declaration = state_.declaration;
    VertexBinding& applied = applied_vertices_[stream];
    if (!vertices_dirty_ && applied.buffer == buffer && applied.offset == base_offset && applied.stride == stride
        && applied.fvf == state_.fvf && applied.declaration == declaration)
        return;
    applied = {buffer, base_offset, stride, state_.fvf, declaration};
    if (stream == 0)
        vertices_dirty_ = false;
    // The element list is built again only when the FVF differs from the one it was made for, so
    // draws that keep an FVF do not allocate.
    if (declaration == nullptr && fvf_elements_of_ != state_.fvf) {
        fvf_elements_ = fvf_elements(state_.fvf);
        fvf_elements_of_ = state_.fvf;
    }
    const std::vector<VertexElement>& elements = declaration != nullptr ? declaration->elements() : fvf_elements_;
    // glVertexAttribPointer records the buffer bound at the time of the call, so the bind has to
    // come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (stream == 0) {
        for (GLuint i = 0; i < 16; ++i)
            glDisableVertexAttribArray(i);
    }
    for (const VertexElement& e : elements) {
        // Stream 0xFF is the end mark of a declaration.
        if (e.stream == 0xFF)
            break;
        AttributeFormat format{};
        const uint32_t location = attribute_location(e.usage, e.usage_index);
        // Elements of other streams are left to the calls for those streams; a usage without an
        // attribute, or an unlisted type, is skipped and the draw goes on.
        if (e.stream != stream || location == attr_none || !decl_format(e.type, &format))
            continue;
        glEnableVertexAttribArray(location);
        // With a buffer bound GL takes the pointer argument as an offset in bytes: a stream offset
        // of 64 and an element at 12 give 76.
        glVertexAttribPointer(location, format.size, format.type, format.normalized, static_cast<GLsizei>(stride),
            reinterpret_cast<const void*>(static_cast<uintptr_t>(base_offset + e.offset)));
    }
}

bool GlDevice::prepare_draw(uint32_t type, const VertexLayout& layout)
{
    // False means that the draw cannot run, because of a bad type here or a program that did not
    // build below. State applied before such a failure stays recorded as applied, so nothing has
    // to be undone.
    if (!valid_primitive(type))
        return false;
    apply_target();
    apply_viewport();
    apply_render_states();
    apply_samplers();
    apply_textures();
    return apply_program(type, layout);
}

GLuint GlDevice::stream_vertices(const void* data, uint32_t size, uint32_t stride, uint32_t* first)
{
    // Rounded up to a whole number of strides, so that the place can be given as a vertex number.
    // With 100 bytes used and a stride of 32 the data goes to (100 + 31) / 32 * 32 = 128, and
    // first is 4.
    uint32_t offset = (stream_vbo_used_ + stride - 1) / stride * stride;
    glBindBuffer(GL_ARRAY_BUFFER, stream_vbo_);
    if (offset + size > stream_capacity) {
        // Start a fresh store so the GL need not wait for draws still reading the old one.
        glBufferData(GL_ARRAY_BUFFER, std::max(stream_capacity, size), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, offset, size, data);
    // A draw larger than the capacity leaves this past it, so the next call starts a fresh store
    // again.
    stream_vbo_used_ = offset + size;
    *first = offset / stride;
    return stream_vbo_;
}

GLuint GlDevice::stream_indices(const void* data, uint32_t size, uint32_t* offset)
{
    // Rounded up to a multiple of 4, which suits both index sizes: after 6 bytes used the next
    // indices start at 8.
    uint32_t at = (stream_ibo_used_ + 3) & ~3u;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_ibo_);
    // The bind above displaces whatever index buffer was bound, so the record follows; the next
    // indexed draw from a buffer then binds its own again.
    applied_index_buffer_ = stream_ibo_;
    if (at + size > stream_capacity) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::max(stream_capacity, size), nullptr, GL_STREAM_DRAW);
        at = 0;
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, at, size, data);
    stream_ibo_used_ = at + size;
    *offset = at;
    return stream_ibo_;
}

Result GlDevice::draw_primitive(uint32_t type, uint32_t start_vertex, uint32_t primitive_count)
{
    // A lost device takes draws and reports success, so the caller's frame runs on until present
    // tells it of the loss.
    if (lost_ || primitive_count == 0)
        return ok;
    auto* buffer = dynamic_cast<GlVertexBuffer*>(state_.streams[0].buffer);
    // Stream 0 must hold a buffer, while the other streams may be empty and are passed over below.
    if (buffer == nullptr || !prepare_draw(type, current_layout()))
        return err_invalid_call;
    for (uint32_t s = 0; s < max_streams; ++s) {
        auto* stream = dynamic_cast<GlVertexBuffer*>(state_.streams[s].buffer);
        if (stream != nullptr)
            bind_vertices(stream->name(), state_.streams[s].offset, state_.streams[s].stride, s);
    }
    glDrawArrays(gl_primitive(type), static_cast<GLint>(start_vertex),
        static_cast<GLsizei>(vertices_of(type, primitive_count)));
    return ok;
}

Result GlDevice::draw_indexed_primitive(uint32_t type, int32_t base_vertex, uint32_t min_index, uint32_t vertex_count,
    uint32_t start_index, uint32_t primitive_count)
{
    if (lost_ || primitive_count == 0)
        return ok;
    auto* indices = dynamic_cast<GlIndexBuffer*>(state_.indices);
    // Both buffers are checked before prepare_draw, so a draw that lacks one fails without
    // touching GL.
    if (indices == nullptr || state_.streams[0].buffer == nullptr || !prepare_draw(type, current_layout()))
        return err_invalid_call;
    for (uint32_t s = 0; s < max_streams; ++s) {
        auto* stream = dynamic_cast<GlVertexBuffer*>(state_.streams[s].buffer);
        if (stream != nullptr)
            bind_vertices(stream->name(), state_.streams[s].offset, state_.streams[s].stride, s);
    }
    if (applied_index_buffer_ != indices->name()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->name());
        applied_index_buffer_ = indices->name();
    }
    const bool wide = indices->desc().format == fmt_index32;
    // start_index counts indices while GL wants bytes: index 100 is at byte 200 with 16-bit
    // indices and at 400 with 32-bit ones.
    const uint32_t size = wide ? 4 : 2;
    // GL adds base_vertex to each index after reading it, so the attribute pointers need not move
    // from one draw to the next.
    glDrawElementsBaseVertex(gl_primitive(type), static_cast<GLsizei>(vertices_of(type, primitive_count)),
        wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(start_index) * size), base_vertex);
    return ok;
}

Result GlDevice::draw_primitive_up(uint32_t type, uint32_t primitive_count, const void* vertices, uint32_t stride)
{
    if (vertices == nullptr || stride == 0)
        return err_invalid_call;
    // Drawing from memory leaves no stream or index buffer bound, as on the original device.
    rebind<VertexBuffer>(state_.streams[0].buffer, nullptr);
    // The stream has been unbound by now, even when nothing is drawn.
    if (lost_ || primitive_count == 0)
        return ok;
    if (!prepare_draw(type, current_layout()))
        return err_invalid_call;
    const uint32_t count = vertices_of(type, primitive_count);
    uint32_t first = 0;
    const GLuint buffer = stream_vertices(vertices, count * stride, stride, &first);
    // The offset stays 0 and the draw begins at vertex first instead. Draws with the same stride
    // and layout thus ask for the same binding, which bind_vertices can skip.
    bind_vertices(buffer, 0, stride, 0);
    glDrawArrays(gl_primitive(type), static_cast<GLint>(first), static_cast<GLsizei>(count));
    return ok;
}

Result GlDevice::draw_indexed_primitive_up(uint32_t type, uint32_t min_index, uint32_t vertex_count,
    uint32_t primitive_count, const void* indices, uint32_t index_format, const void* vertices, uint32_t stride)
{
    if (vertices == nullptr || indices == nullptr || stride == 0
        || (index_format != fmt_index16 && index_format != fmt_index32))
        return err_invalid_call;
    rebind<VertexBuffer>(state_.streams[0].buffer, nullptr);
    rebind<IndexBuffer>(state_.indices, nullptr);
    if (lost_ || primitive_count == 0)
        return ok;
    if (!prepare_draw(type, current_layout()))
        return err_invalid_call;
    const uint32_t count = vertices_of(type, primitive_count);
    const uint32_t index_size = index_format == fmt_index32 ? 4 : 2;
    uint32_t first = 0;
    // Vertices are copied from number 0, those before min_index included, so the indices can be
    // used unchanged: a min_index of 10 with 20 vertices copies 30. first is then added as the
    // base vertex.
    const GLuint buffer = stream_vertices(vertices, (min_index + vertex_count) * stride, stride, &first);
    bind_vertices(buffer, 0, stride, 0);
    uint32_t offset = 0;
    // The returned name is not needed, as the call leaves the buffer bound for the draw below.
    stream_indices(indices, count * index_size, &offset);
    glDrawElementsBaseVertex(gl_primitive(type), static_cast<GLsizei>(count),
        index_size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)), static_cast<GLint>(first));
    return ok;
}

std::shared_ptr<const GlShaderStage> GlDevice::shader_stage(GLenum stage, const std::string& source)
{
    // A new source gets an empty entry that is filled here. The same source again yields the same
    // stage with the same serial, so shaders made twice share their programs too. A stage that
    // failed to compile is kept as well and is not tried again.
    auto& kept = shader_stages_[source];
    if (kept == nullptr) {
        kept = std::make_shared<const GlShaderStage>(stage, source, next_shader_serial_++);
        ++stages_compiled_;
    }
    return kept;
}

Result GlDevice::create_vertex_shader(const char* source, VertexShader** shader)
{
    if (source == nullptr || shader == nullptr)
        return err_invalid_call;
    // The cache key is the text after user_vertex_source has worked on it. On a failed compile the
    // wrapper is released, while the stage itself stays in shader_stages_.
    auto* made = new GlVertexShader(shader_stage(GL_VERTEX_SHADER, user_vertex_source(source)));
    if (!made->stage().compiled()) {
        made->release();
        return err_invalid_call;
    }
    *shader = made;
    return ok;
}

Result GlDevice::set_vertex_shader(VertexShader* shader)
{
    // No flag is raised, as apply_program looks at the bound shaders at each draw. Null brings the
    // generated stage back.
    rebind<VertexShader>(state_.vertex_shader, shader);
    return ok;
}

Result GlDevice::create_pixel_shader(const char* source, PixelShader** shader)
{
    if (source == nullptr || shader == nullptr)
        return err_invalid_call;
    auto* made = new GlPixelShader(shader_stage(GL_FRAGMENT_SHADER, user_pixel_source(source)));
    if (!made->stage().compiled()) {
        made->release();
        return err_invalid_call;
    }
    *shader = made;
    return ok;
}

Result GlDevice::set_pixel_shader(PixelShader* shader)
{
    rebind<PixelShader>(state_.pixel_shader, shader);
    return ok;
}

Result GlDevice::set_vertex_shader_constant_f(uint32_t first, const float* data, uint32_t count)
{
    if (data == nullptr || first + count > max_vertex_constants)
        return err_invalid_call;
    // Registers lie one after another, four floats each: three of them are 12 floats or 48 bytes,
    // copied in one go.
    std::memcpy(state_.vertex_constants[first].data(), data, count * 4 * sizeof(float));
    ++serials_.vertex_constants;
    return ok;
}

Result GlDevice::set_pixel_shader_constant_f(uint32_t first, const float* data, uint32_t count)
{
    if (data == nullptr || first + count > max_pixel_constants)
        return err_invalid_call;
    // Only state_ changes here; the values reach GL with the next draw whose program has the pixel
    // constant array.
    std::memcpy(state_.pixel_constants[first].data(), data, count * 4 * sizeof(float));
    ++serials_.pixel_constants;
    return ok;
}

Result GlDevice::create_query(uint32_t type, Query** query)
{
    if (query == nullptr)
        return err_invalid_call;
    if (type != query_occlusion && type != query_event)
        return err_not_available;
    *query = new GlQuery(type);
    return ok;
}

Result GlDevice::set_cursor_properties(uint32_t hot_x, uint32_t hot_y, Surface* image)
{
    auto* memory = dynamic_cast<CpuSurface*>(image);
    if (memory == nullptr || image->desc().format != fmt_a8r8g8b8)
        return err_invalid_call;
    const SurfaceDesc desc = image->desc();
    // The SDL surface uses the image's memory without copying it. The cursor made from it keeps
    // its own copy of the picture, so the surface can be freed straight away.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(memory->bytes(), static_cast<int>(desc.width),
        static_cast<int>(desc.height), 32, static_cast<int>(memory->pitch()), SDL_PIXELFORMAT_ARGB8888);
    if (pixels == nullptr)
        return err_invalid_call;
    SDL_Cursor* cursor = SDL_CreateColorCursor(pixels, static_cast<int>(hot_x), static_cast<int>(hot_y));
    SDL_FreeSurface(pixels);
    if (cursor == nullptr)
        return err_invalid_call;
    // The old cursor is freed only after the new one is set, so the one in use is not destroyed.
    // The default cursor belongs to SDL and is left alone.
    SDL_Cursor* old = SDL_GetCursor();
    SDL_SetCursor(cursor);
    if (old != nullptr && old != SDL_GetDefaultCursor())
        SDL_FreeCursor(old);
    return ok;
}

void GlDevice::set_cursor_position(int32_t x, int32_t y, uint32_t flags)
{
    SDL_WarpMouseInWindow(window_, x, y);
}

bool GlDevice::show_cursor(bool show)
{
    // The caller gets the previous setting back, so it can restore it later.
    const bool was = cursor_shown_;
    cursor_shown_ = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return was;
}

Result GlDevice::read_pixels(Surface* surface, std::vector<uint8_t>& rgba, uint32_t* width, uint32_t* height)
{
    // A null surface stands for the back buffer.
    Surface* source = surface != nullptr ? surface : back_buffer_;
    if (!read_image(source, GL_RGBA, rgba))
        return err_invalid_call;
    const SurfaceDesc desc = source->desc();
    // These formats carry no alpha, so whatever GL returned for it is replaced by opaque. Alpha is
    // the fourth byte of each pixel, at 3, 7, 11 and so on.
    if (desc.format == fmt_x8r8g8b8 || desc.format == fmt_x1r5g5b5 || desc.format == fmt_r5g6b5) {
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
    }
    if (width != nullptr)
        *width = desc.width;
    if (height != nullptr)
        *height = desc.height;
    return ok;
}

bool GlDevice::read_image(Surface* source, GLenum format, std::vector<uint8_t>& pixels)
{
    const GlImage image = gl_image_of(source);
    if (image.name == 0 || image.depth)
        return false;
    const SurfaceDesc desc = source->desc();
    const size_t channels = format == GL_RGB ? 3 : 4;
    pixels.resize(static_cast<size_t>(desc.width) * desc.height * channels);
    bind_image(copy_fbo_, readable_image(source));
    // GL's default would pad each row to a multiple of 4 bytes: an RGB row 5 pixels wide is 15
    // bytes and would take 16, running past the buffer sized above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height), format, GL_UNSIGNED_BYTE,
        pixels.data());
    // Binds the framebuffer that later draws and clears expect.
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    return true;
}

}  // namespace platform::gpu
