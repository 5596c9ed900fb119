// A device without GL for unit tests: it keeps every state it is given, records each call as a
// line of text ("set_render_state 7 1") and counts the state calls, so a test can show what a
// caller sent and that it sent no state twice with the same value.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/cpu_resources.h"
#include "platform/gpu/device_state.h"
#include "platform/gpu/display_gamma.h"
#include "platform/gpu/state_device.h"

namespace platform::gpu {

class RecordingDevice : public StateDevice {
public:
    // A device with a back buffer of width x height and an automatic depth-stencil surface.
    static RecordingDevice* create(uint32_t width = 1024, uint32_t height = 768);

    // ---- what a test reads ----
    const std::vector<std::string>& calls() const { return calls_; }
    // The recorded lines that start with `name` followed by a space or the end.
    std::vector<std::string> calls_named(std::string_view name) const;
    void clear_calls();
    // Off: calls are neither written out nor kept, so a test can count a caller's own heap
    // allocations; states and counters still follow.
    void set_recording(bool on) { recording_ = on; }
    const DeviceState& state() const { return state_; }
    // Calls that set a render, stage or sampler state, a transform, the material or a light.
    uint32_t state_calls() const { return state_calls_; }
    // Of those, the ones that gave a state the value it already had.
    uint32_t redundant_state_calls() const { return redundant_state_calls_; }
    uint32_t draw_calls() const { return draw_calls_; }
    // What occlusion queries answer from now on: the samples that passed, or not ready yet.
    void set_occlusion_answer(uint32_t samples, bool ready)
    {
        *occlusion_ = {samples, ready};
    }
    // Whether the textures it makes have their storage: a device that makes it elsewhere answers
    // no until it is done. Yes unless a test says otherwise.
    void set_texture_storage_ready(bool ready) { *storage_ready_ = ready; }
    uint32_t present_count() const { return present_count_; }
    bool in_scene() const { return in_scene_; }
    // Live default-pool resources created through this device.
    uint32_t default_pool_count() const { return *pool_counter_; }
    Surface* current_render_target() const { return render_target_; }
    // The display's gamma ramp (the identity at first), which the device leaves alone while
    // windowed; it starts windowed.
    const GammaRamp& display_ramp() const { return display_.ramp; }
    // Ends a loss begun by mark_lost(): the device can now be reset.
    void end_loss();
    // The capabilities get_device_caps reports (standard_caps() at first), for a test to change.
    Caps& caps() { return caps_; }
    // Makes the next create_* call fail with `result` (ok: none fails).
    void fail_next_create(Result result) { fail_next_create_ = result; }
    // Textures of this format cannot be made from now on, as on a device without them.
    void refuse_texture_format(uint32_t format) { refused_texture_formats_.push_back(format); }
    // The locks of the vertex buffers made through this device, in order; kept apart from the
    // recorded calls so that tests reading those see no change.
    struct BufferLock {
        uint32_t offset;
        uint32_t size;
        uint32_t flags;
    };
    const std::vector<BufferLock>& vertex_locks() const { return *vertex_locks_; }
    void clear_vertex_locks() { vertex_locks_->clear(); }

    // ---- Device ----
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
    void lock() override {}
    void unlock() override {}
    void mark_lost() override;
    Result read_pixels(Surface* surface, std::vector<uint8_t>& rgba, uint32_t* width, uint32_t* height) override;

private:
    RecordingDevice(uint32_t width, uint32_t height);
    ~RecordingDevice() override;
    void record(const char* name);
    template <class... Args>
    void record_call(const char* name, Args... args)
    {
        if (!recording_)
            return;
        std::ostringstream out;
        out << name;
        ((out << ' ' << args), ...);
        calls_.push_back(out.str());
    }
    void count_state(bool changed);
    Result take_create_failure();
    void make_default_surfaces(uint32_t width, uint32_t height);
    void drop_default_surfaces();

    enum class Loss { none, lost, resettable };

    struct Display final : GammaDisplay {
        bool read(GammaRamp* out) const override;
        bool write(const GammaRamp& in) override;
        GammaRamp ramp = identity_gamma_ramp();
    };

    std::vector<std::string> calls_;
    struct OcclusionAnswer {
        uint32_t samples = 1;
        bool ready = true;
    };
    std::shared_ptr<OcclusionAnswer> occlusion_ = std::make_shared<OcclusionAnswer>();
    std::shared_ptr<bool> storage_ready_ = std::make_shared<bool>(true);
    bool recording_ = true;
    uint32_t state_calls_ = 0;
    uint32_t redundant_state_calls_ = 0;
    uint32_t draw_calls_ = 0;
    uint32_t present_count_ = 0;
    bool in_scene_ = false;
    Loss loss_ = Loss::none;
    Result fail_next_create_ = ok;
    std::vector<uint32_t> refused_texture_formats_;
    Caps caps_ = standard_caps();
    bool cursor_shown_ = false;
    Display display_;
    DeviceGamma gamma_{display_};
    PoolCounter pool_counter_;
    std::shared_ptr<std::vector<BufferLock>> vertex_locks_ = std::make_shared<std::vector<BufferLock>>();
    uint32_t width_;
    uint32_t height_;
    CpuSurface* back_buffer_ = nullptr;
    CpuSurface* depth_stencil_ = nullptr;
    Surface* render_target_ = nullptr;
    Surface* depth_target_ = nullptr;
};

}  // namespace platform::gpu
