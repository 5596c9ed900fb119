// The graphics device the renderer and the drawing code call: objects counted by reference,
// created by the device, with the device's result codes. Two implementations exist: the
// OpenGL device (gl_device.h) and a recording device without GL for tests
// (recording_device.h).
//
// Conventions the device keeps whatever it runs on: matrices are used with row vectors and
// multiplied world, view, projection; projections are left-handed with depth 0..1; the pixel
// (x, y) of a render target has its centre at (x, y) and row 0 is the top; pre-transformed
// vertices (fvf_xyzrhw) are render-target pixels; culling counts windings on the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu/device_types.h"

namespace platform::gpu {

// Counted by reference: created with one reference, deleted when release() drops the last.
// An object that lives inside another (a level of a texture) shares its owner's count.
class Object {
public:
    uint32_t add_ref();
    uint32_t release();

protected:
    Object() = default;
    explicit Object(Object* owner) : owner_(owner) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    Object* const owner_ = nullptr;
    uint32_t references_ = 1;
};

class Resource : public Object {
public:
    virtual uint32_t type() const = 0;  // ResourceType
    virtual uint32_t pool() const = 0;

protected:
    Resource() = default;
    explicit Resource(Object* owner) : Object(owner) {}
};

class VertexBuffer : public Resource {
public:
    // Maps `size` bytes from `offset` (size 0: to the end) for writing (and reading).
    virtual Result lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual Result unlock() = 0;
    virtual BufferDesc desc() const = 0;
};

class IndexBuffer : public Resource {
public:
    virtual Result lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual Result unlock() = 0;
    virtual BufferDesc desc() const = 0;
};

class BaseTexture;

// A 2-D image: a level of a texture, a face level of a cube texture, a render target, a
// depth-stencil surface, an offscreen plain surface or the back buffer.
class Surface : public Resource {
public:
    virtual SurfaceDesc desc() const = 0;
    virtual Result lock_rect(LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result unlock_rect() = 0;
    // Replaces the whole rows [first, end) (a block format's rows start and end on its block rows,
    // or at the bottom) with `bytes`, one packed row of the surface's pitch after another: what a
    // lock of those rows, a copy and an unlock do.
    virtual Result write_rows(uint32_t first, uint32_t end, const uint8_t* bytes) = 0;
    // The texture this surface is a level of (with a reference), or null.
    virtual BaseTexture* container() = 0;

protected:
    Surface() = default;
    explicit Surface(Object* owner) : Resource(owner) {}
};

class BaseTexture : public Resource {
public:
    virtual uint32_t level_count() const = 0;
};

class Texture : public BaseTexture {
public:
    virtual Result level_desc(uint32_t level, SurfaceDesc* desc) const = 0;
    virtual Result lock_rect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result unlock_rect(uint32_t level) = 0;
    // Level surface with a reference the caller releases.
    virtual Result surface_level(uint32_t level, Surface** surface) = 0;
    // False while the texture's storage is still being made elsewhere: filling or drawing it now
    // would wait for that.
    virtual bool storage_ready() const { return true; }
};

class CubeTexture : public BaseTexture {
public:
    virtual Result level_desc(uint32_t level, SurfaceDesc* desc) const = 0;
    virtual Result lock_rect(uint32_t face, uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result unlock_rect(uint32_t face, uint32_t level) = 0;
    virtual Result cube_map_surface(uint32_t face, uint32_t level, Surface** surface) = 0;
};

class VolumeTexture : public BaseTexture {
public:
    virtual Result level_desc(uint32_t level, VolumeDesc* desc) const = 0;
    virtual Result lock_box(uint32_t level, LockedBox* locked, const Box* box, uint32_t flags) = 0;
    virtual Result unlock_box(uint32_t level) = 0;
};

class VertexDeclaration : public Object {
public:
    // The elements, ending with decl_end().
    virtual const std::vector<VertexElement>& elements() const = 0;
};

// Shaders are GLSL 330 sources of our own shader format (shader_format.md beside this file).
class VertexShader : public Object {};
class PixelShader : public Object {};

class Query : public Object {
public:
    virtual uint32_t query_type() const = 0;
    virtual Result issue(uint32_t flags) = 0;  // QueryIssue bits
    // ok with the result in data, ok_false while the result is not ready yet.
    virtual Result get_data(void* data, uint32_t size, uint32_t flags) = 0;
};

class Device : public Object {
public:
    // ---- device state and frame ----
    // ok, err_device_lost (nothing can be done until the device can be reset) or
    // err_device_not_reset (Reset will now work).
    virtual Result test_cooperative_level() = 0;
    // Recreates the back buffer and the automatic depth-stencil surface with `params`; every
    // state returns to its default. Fails with err_invalid_call while any default-pool resource
    // the caller created is still alive, and with err_device_lost while the device is lost.
    virtual Result reset(PresentParameters* params) = 0;
    virtual Result present() = 0;
    virtual Result begin_scene() = 0;
    virtual Result end_scene() = 0;
    virtual Result clear(uint32_t rect_count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;
    virtual Result get_device_caps(Caps* caps) const = 0;
    virtual Result get_display_mode(DisplayMode* mode) const = 0;
    virtual uint32_t available_texture_mem() const = 0;
    virtual void set_gamma_ramp(const GammaRamp& ramp) = 0;
    virtual void get_gamma_ramp(GammaRamp* ramp) const = 0;

    // ---- render targets and surfaces ----
    virtual Result get_back_buffer(uint32_t index, Surface** surface) = 0;
    virtual Result get_render_target(uint32_t index, Surface** surface) = 0;
    virtual Result set_render_target(uint32_t index, Surface* surface) = 0;
    virtual Result get_depth_stencil_surface(Surface** surface) = 0;
    virtual Result set_depth_stencil_surface(Surface* surface) = 0;
    virtual Result create_render_target(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
        uint32_t quality, bool lockable, Surface** surface) = 0;
    virtual Result create_depth_stencil_surface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
        uint32_t quality, bool discard, Surface** surface) = 0;
    virtual Result create_offscreen_plain_surface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
        Surface** surface) = 0;
    // Copies between render targets and textures, scaling with the filter (TextureFilter).
    virtual Result stretch_rect(Surface* source, const Rect* source_rect, Surface* dest, const Rect* dest_rect,
        uint32_t filter) = 0;
    virtual Result color_fill(Surface* surface, const Rect* rect, uint32_t color) = 0;
    // Copies a render target into a system-memory surface of the same size and format.
    virtual Result get_render_target_data(Surface* render_target, Surface* dest) = 0;
    virtual Result update_surface(Surface* source, const Rect* source_rect, Surface* dest, int32_t dest_x,
        int32_t dest_y) = 0;

    // ---- textures ----
    virtual Result create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
        uint32_t pool, Texture** texture) = 0;
    virtual Result create_cube_texture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
        CubeTexture** texture) = 0;
    virtual Result create_volume_texture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
        uint32_t usage, uint32_t format, uint32_t pool, VolumeTexture** texture) = 0;
    virtual Result set_texture(uint32_t stage, BaseTexture* texture) = 0;
    virtual Result get_texture(uint32_t stage, BaseTexture** texture) = 0;

    // ---- states ----
    virtual Result set_render_state(uint32_t state, uint32_t value) = 0;
    virtual Result get_render_state(uint32_t state, uint32_t* value) const = 0;
    virtual Result set_texture_stage_state(uint32_t stage, uint32_t state, uint32_t value) = 0;
    virtual Result get_texture_stage_state(uint32_t stage, uint32_t state, uint32_t* value) const = 0;
    virtual Result set_sampler_state(uint32_t sampler, uint32_t state, uint32_t value) = 0;
    virtual Result get_sampler_state(uint32_t sampler, uint32_t state, uint32_t* value) const = 0;
    virtual Result set_transform(uint32_t transform, const Matrix* matrix) = 0;
    virtual Result get_transform(uint32_t transform, Matrix* matrix) const = 0;
    // The transform becomes matrix x transform.
    virtual Result multiply_transform(uint32_t transform, const Matrix* matrix) = 0;
    virtual Result set_viewport(const Viewport* viewport) = 0;
    virtual Result get_viewport(Viewport* viewport) const = 0;
    virtual Result set_scissor_rect(const Rect* rect) = 0;
    virtual Result set_material(const Material* material) = 0;
    virtual Result get_material(Material* material) const = 0;
    virtual Result set_light(uint32_t index, const Light* light) = 0;
    virtual Result get_light(uint32_t index, Light* light) const = 0;
    virtual Result light_enable(uint32_t index, bool enable) = 0;
    virtual Result get_light_enable(uint32_t index, bool* enable) const = 0;

    // ---- geometry ----
    virtual Result create_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
        VertexBuffer** buffer) = 0;
    virtual Result create_index_buffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
        IndexBuffer** buffer) = 0;
    virtual Result create_vertex_declaration(const VertexElement* elements, VertexDeclaration** declaration) = 0;
    virtual Result set_vertex_declaration(VertexDeclaration* declaration) = 0;
    virtual Result set_fvf(uint32_t fvf) = 0;
    virtual Result get_fvf(uint32_t* fvf) const = 0;
    virtual Result set_stream_source(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual Result set_indices(IndexBuffer* buffer) = 0;
    virtual Result draw_primitive(uint32_t type, uint32_t start_vertex, uint32_t primitive_count) = 0;
    virtual Result draw_indexed_primitive(uint32_t type, int32_t base_vertex, uint32_t min_index,
        uint32_t vertex_count, uint32_t start_index, uint32_t primitive_count) = 0;
    virtual Result draw_primitive_up(uint32_t type, uint32_t primitive_count, const void* vertices,
        uint32_t stride) = 0;
    virtual Result draw_indexed_primitive_up(uint32_t type, uint32_t min_index, uint32_t vertex_count,
        uint32_t primitive_count, const void* indices, uint32_t index_format, const void* vertices,
        uint32_t stride) = 0;

    // ---- shaders ----
    virtual Result create_vertex_shader(const char* source, VertexShader** shader) = 0;
    virtual Result set_vertex_shader(VertexShader* shader) = 0;
    virtual Result create_pixel_shader(const char* source, PixelShader** shader) = 0;
    virtual Result set_pixel_shader(PixelShader* shader) = 0;
    // Four-float registers from `first`.
    virtual Result set_vertex_shader_constant_f(uint32_t first, const float* data, uint32_t count) = 0;
    virtual Result set_pixel_shader_constant_f(uint32_t first, const float* data, uint32_t count) = 0;

    // ---- queries and cursor ----
    virtual Result create_query(uint32_t type, Query** query) = 0;
    virtual Result set_cursor_properties(uint32_t hot_x, uint32_t hot_y, Surface* image) = 0;
    virtual void set_cursor_position(int32_t x, int32_t y, uint32_t flags) = 0;
    // Returns the former visibility.
    virtual bool show_cursor(bool show) = 0;

    // ---- this system's own ----
    // The device lock: re-entrant, shared with the renderer's loader threads.
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Reports the device lost from now on, as a display-mode change or a minimised window does.
    virtual void mark_lost() = 0;
    // Copies a surface (null: the back buffer, which still holds the presented frame) into
    // rgba as width x height pixels of 4 bytes R, G, B, A, row 0 at the top.
    virtual Result read_pixels(Surface* surface, std::vector<uint8_t>& rgba, uint32_t* width, uint32_t* height) = 0;
};

// The graphics system: adapters, display modes, format checks and device creation.
class System : public Object {
public:
    virtual uint32_t adapter_count() const = 0;
    virtual Result adapter_identifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) const = 0;
    virtual uint32_t adapter_mode_count(uint32_t adapter, uint32_t format) const = 0;
    virtual Result enum_adapter_modes(uint32_t adapter, uint32_t format, uint32_t mode, DisplayMode* out) const = 0;
    virtual Result adapter_display_mode(uint32_t adapter, DisplayMode* mode) const = 0;
    virtual Result check_device_type(uint32_t adapter, uint32_t device_type, uint32_t display_format,
        uint32_t back_buffer_format, bool windowed) const = 0;
    virtual Result check_device_format(uint32_t adapter, uint32_t device_type, uint32_t adapter_format,
        uint32_t usage, uint32_t resource_type, uint32_t check_format) const = 0;
    virtual Result check_depth_stencil_match(uint32_t adapter, uint32_t device_type, uint32_t adapter_format,
        uint32_t render_target_format, uint32_t depth_stencil_format) const = 0;
    virtual Result check_device_multisample_type(uint32_t adapter, uint32_t device_type, uint32_t surface_format,
        bool windowed, uint32_t multisample_type, uint32_t* quality_levels) const = 0;
    virtual Result device_caps(uint32_t adapter, uint32_t device_type, Caps* caps) const = 0;
    // params->device_window is the platform::WindowHandle to draw into.
    virtual Result create_device(uint32_t adapter, uint32_t device_type, uint32_t behavior_flags,
        PresentParameters* params, Device** device) = 0;
};

// The OpenGL system; null when the video system cannot start.
System* create_gl_system();

}  // namespace platform::gpu
