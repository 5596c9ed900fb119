// The device on OpenGL 3.3 core: one context on the thread that created it. Every draw turns
// the device state into GL state, sending only what changed, and draws with a program that
// is either the user's shaders or the fixed-function pipeline generated for the state.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/gpu/display_gamma.h"
#include "platform/gpu/gl_programs.h"
#include "platform/gpu/gl_resources.h"
#include "platform/gpu/gl_window_present.h"
#include "platform/gpu/state_device.h"

namespace platform::gpu {

// The gamma ramp of the display the window is on.
class WindowGammaDisplay final : public GammaDisplay {
public:
    explicit WindowGammaDisplay(SDL_Window* window) : window_(window) {}
    bool read(GammaRamp* ramp) const override;
    bool write(const GammaRamp& ramp) override;

private:
    SDL_Window* const window_;
};

class GlDevice : public StateDevice {
public:
    // Makes a context on the window (which must have been created for OpenGL); null on failure,
    // also when the window cannot have the multisample type asked for.
    static GlDevice* create(SDL_Window* window, PresentParameters* params);

    Result test_cooperative_level() override;
    Result reset(PresentParameters* params) override;
    Result present() override;
    Result begin_scene() override;
    Result end_scene() override;
    Result clear(uint32_t rect_count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    Result get_device_caps(Caps* caps) const override;
    Result get_display_mode(DisplayMode* mode) const override;
    uint32_t available_texture_mem() const override;
    void set_gamma_ramp(const GammaRamp& ramp) override;
    void get_gamma_ramp(GammaRamp* ramp) const override;
    Result get_back_buffer(uint32_t index, Surface** surface) override;
    Result get_render_target(uint32_t index, Surface** surface) override;
    Result set_render_target(uint32_t index, Surface* surface) override;
    Result get_depth_stencil_surface(Surface** surface) override;
    Result set_depth_stencil_surface(Surface* surface) override;
    Result create_render_target(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
        uint32_t quality, bool lockable, Surface** surface) override;
    Result create_depth_stencil_surface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
        uint32_t quality, bool discard, Surface** surface) override;
    Result create_offscreen_plain_surface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
        Surface** surface) override;
    Result stretch_rect(Surface* source, const Rect* source_rect, Surface* dest, const Rect* dest_rect,
        uint32_t filter) override;
    Result color_fill(Surface* surface, const Rect* rect, uint32_t color) override;
    Result get_render_target_data(Surface* render_target, Surface* dest) override;
    Result update_surface(Surface* source, const Rect* source_rect, Surface* dest, int32_t dest_x,
        int32_t dest_y) override;
    Result create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
        uint32_t pool, Texture** texture) override;
    Result create_cube_texture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
        CubeTexture** texture) override;
    Result create_volume_texture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
        uint32_t format, uint32_t pool, VolumeTexture** texture) override;
    Result set_texture(uint32_t stage, BaseTexture* texture) override;
    Result set_render_state(uint32_t state, uint32_t value) override;
    Result set_texture_stage_state(uint32_t stage, uint32_t state, uint32_t value) override;
    Result set_sampler_state(uint32_t sampler, uint32_t state, uint32_t value) override;
    Result set_transform(uint32_t transform, const Matrix* matrix) override;
    Result multiply_transform(uint32_t transform, const Matrix* matrix) override;
    Result set_viewport(const Viewport* viewport) override;
    Result set_scissor_rect(const Rect* rect) override;
    Result set_material(const Material* material) override;
    Result set_light(uint32_t index, const Light* light) override;
    Result light_enable(uint32_t index, bool enable) override;
    Result create_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
        VertexBuffer** buffer) override;
    Result create_index_buffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
        IndexBuffer** buffer) override;
    Result create_vertex_declaration(const VertexElement* elements, VertexDeclaration** declaration) override;
    Result set_vertex_declaration(VertexDeclaration* declaration) override;
    Result set_fvf(uint32_t fvf) override;
    Result set_stream_source(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    Result set_indices(IndexBuffer* buffer) override;
    Result draw_primitive(uint32_t type, uint32_t start_vertex, uint32_t primitive_count) override;
    Result draw_indexed_primitive(uint32_t type, int32_t base_vertex, uint32_t min_index, uint32_t vertex_count,
        uint32_t start_index, uint32_t primitive_count) override;
    Result draw_primitive_up(uint32_t type, uint32_t primitive_count, const void* vertices, uint32_t stride) override;
    Result draw_indexed_primitive_up(uint32_t type, uint32_t min_index, uint32_t vertex_count,
        uint32_t primitive_count, const void* indices, uint32_t index_format, const void* vertices,
        uint32_t stride) override;
    Result create_vertex_shader(const char* source, VertexShader** shader) override;
    Result set_vertex_shader(VertexShader* shader) override;
    Result create_pixel_shader(const char* source, PixelShader** shader) override;
    Result set_pixel_shader(PixelShader* shader) override;
    Result set_vertex_shader_constant_f(uint32_t first, const float* data, uint32_t count) override;
    Result set_pixel_shader_constant_f(uint32_t first, const float* data, uint32_t count) override;
    Result create_query(uint32_t type, Query** query) override;
    Result set_cursor_properties(uint32_t hot_x, uint32_t hot_y, Surface* image) override;
    void set_cursor_position(int32_t x, int32_t y, uint32_t flags) override;
    bool show_cursor(bool show) override;
    void lock() override { mutex_.lock(); }
    void unlock() override { mutex_.unlock(); }
    void mark_lost() override { lost_ = true; }
    Result read_pixels(Surface* surface, std::vector<uint8_t>& rgba, uint32_t* width, uint32_t* height) override;

    // Generated programs made so far (a test shows the cache at work).
    size_t program_count() const { return programs_.size(); }
    // Shader stages compiled so far (a test shows that a shader made again is not compiled again).
    size_t compiled_stage_count() const { return stages_compiled_; }

private:
    // The stage compiled from this text, compiled now when it is new.
    std::shared_ptr<const GlShaderStage> shader_stage(GLenum stage, const std::string& source);
    void forget_window_present();
    // The storage thread for a flat texture of this kind and size, or null to make it here.
    GlStorageThread* storage_for(uint32_t width, uint32_t height, uint32_t usage, uint32_t format) const;
    // Writes the frame just presented to the test hook's file.
    void dump_presented_frame(std::filesystem::file_time_type presented);
    GlDevice(SDL_Window* window, SDL_GLContext context);
    ~GlDevice() override;
    void start(const PresentParameters& params);
    // Binds a back buffer and depth-stencil surface of this size and sample count, made anew only
    // when the ones there differ.
    void make_default_surfaces(uint32_t width, uint32_t height, uint32_t multisample);
    void drop_default_surfaces();
    bool lost_now();
    void mark_all_dirty();

    // The steps of a draw.
    bool prepare_draw(uint32_t type, const VertexLayout& layout);
    void apply_target();
    void apply_viewport();
    void apply_render_states();
    void apply_samplers();
    void apply_textures();
    bool apply_program(uint32_t type, const VertexLayout& layout);
    void upload_uniforms(GlProgram& program);
    void bind_vertices(GLuint buffer, uint32_t base_offset, uint32_t stride, uint32_t stream);
    VertexLayout current_layout() const;
    GLuint stream_vertices(const void* data, uint32_t size, uint32_t stride, uint32_t* first);
    GLuint stream_indices(const void* data, uint32_t size, uint32_t* offset);
    // Where a surface is read from: a multisampled render target is resolved first.
    GlImage readable_image(Surface* surface);
    // A colour surface's pixels as GL_RGBA or GL_RGB bytes; false for a depth surface or none.
    bool read_image(Surface* source, GLenum format, std::vector<uint8_t>& pixels);
    // Copies and fills ignore the scissor; the next draw sets it again.
    void scissor_off();

    SDL_Window* window_;
    const std::string frame_dump_path_;  // "" unless a test asked for the presented frames
    // Kept from frame to frame: a fresh one would be zeroed and faulted in for every dump only
    // for the read to overwrite it.
    std::vector<uint8_t> dump_pixels_;
    SDL_GLContext context_;
    // Made once the first frame is shown, so that its context costs the start-up nothing; until
    // then, and where the GL gives no second context, textures get their storage here.
    std::unique_ptr<GlStorageThread> storage_;
    bool storage_started_ = false;
    std::recursive_mutex mutex_;
    PoolCounter pool_counter_;
    Caps caps_{};
    WindowGammaDisplay display_;
    DeviceGamma gamma_;  // after the display it gives its ramp back to
    bool clip_control_ = false;
    bool lost_ = false;
    bool in_scene_ = false;
    bool cursor_shown_ = true;
    DisplayMode start_mode_{};
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    GlSurface* back_buffer_ = nullptr;
    GlSurface* depth_stencil_ = nullptr;
    Surface* render_target_ = nullptr;
    Surface* depth_target_ = nullptr;

    std::unique_ptr<GlWindowPresent> window_present_;
    GLuint vao_ = 0;
    GLuint draw_fbo_ = 0;
    GLuint copy_fbo_ = 0;
    GLuint blit_fbo_ = 0;  // the other side of copies and resolves
    GLuint stream_vbo_ = 0;
    GLuint stream_ibo_ = 0;
    uint32_t stream_vbo_used_ = 0;
    uint32_t stream_ibo_used_ = 0;
    std::array<GLuint, max_samplers> samplers_{};
    bool anisotropic_filtering_ = false;

    // What GL has now, to send only changes.
    std::array<uint32_t, render_state_limit> applied_render_{};
    std::array<std::array<uint32_t, sampler_state_limit>, max_samplers> applied_sampler_{};
    std::array<GLuint, max_samplers> applied_texture_{};
    bool target_dirty_ = true;
    bool viewport_dirty_ = true;
    bool render_dirty_ = true;
    bool sampler_dirty_ = true;
    bool texture_dirty_ = true;
    bool vertices_dirty_ = true;
    struct VertexBinding {
        GLuint buffer;
        uint32_t offset;
        uint32_t stride;
        uint32_t fvf;
        const VertexDeclaration* declaration;
    };
    std::array<VertexBinding, max_streams> applied_vertices_{};
    GLuint applied_index_buffer_ = 0;
    // The attributes of the current FVF, made again only when the FVF changes.
    std::vector<VertexElement> fvf_elements_;
    uint32_t fvf_elements_of_ = 0xFFFFFFFF;
    GlProgram* applied_program_ = nullptr;
    UniformSerials serials_{};
    uint32_t next_shader_serial_ = 1;
    // A shader made again from the same text (as every program is after a device reset) takes
    // the stage compiled for it, with its serial, so it is neither compiled nor linked again.
    std::unordered_map<std::string, std::shared_ptr<const GlShaderStage>> shader_stages_;
    size_t stages_compiled_ = 0;

    std::unordered_map<ProgramKey, std::unique_ptr<GlProgram>, ProgramKeyHash> programs_;
    // The draw's whole fixed-function setup (a user's pixel program takes its tests from it), and
    // the key of its program, which holds only what the program's generated stages read.
    FfpSetup setup_{};
    ProgramKey key_{};
};

}  // namespace platform::gpu
