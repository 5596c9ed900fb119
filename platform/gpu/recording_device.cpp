/*
 * Stands in for a graphics device by bookkeeping alone. Most methods write their line of text
 * first and check their arguments afterwards, so a refused call shows up among the recorded ones
 * too; an accepted one then updates state_ or hands out an object held in main memory. Buffers,
 * textures and queries share small heap values with the device (the pool counter, the lock list,
 * the answers), which lets a test steer or read objects already handed out. A loss runs from
 * mark_lost() through end_loss() to reset(), which succeeds only once the callers' default-pool
 * resources are gone.
 */
#include "platform/gpu/recording_device.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace platform::gpu {

namespace {

// A vertex buffer that notes every lock for the device's vertex_locks().
class RecordingVertexBuffer final : public CpuVertexBuffer {
public:
    using Locks = std::shared_ptr<std::vector<RecordingDevice::BufferLock>>;
    // The lock list is owned jointly with the device, so a buffer that outlives the device still
    // has somewhere to write.
    RecordingVertexBuffer(const BufferDesc& desc, PoolCounter counter, Locks locks)
        : CpuVertexBuffer(desc, std::move(counter)), locks_(std::move(locks))
    {
    }
    // Notes the lock before the base class judges it, so a refused lock is listed as well, with
    // the offset, size and flags just as the caller passed them.
    Result lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override
    {
        locks_->push_back({offset, size, flags});
        return CpuVertexBuffer::lock(offset, size, data, flags);
    }

private:
    Locks locks_;
};

// Holds its own copy of the source, so the caller may free the text after creation. Nothing
// compiles it: any text that is not null makes a shader.
class RecordedVertexShader : public VertexShader {
public:
    explicit RecordedVertexShader(const char* source) : source_(source) {}

private:
    std::string source_;
};

// The pixel counterpart of RecordedVertexShader, again with its own copy of the text.
class RecordedPixelShader : public PixelShader {
public:
    explicit RecordedPixelShader(const char* source) : source_(source) {}

private:
    std::string source_;
};

// Answers as the device was told (one sample passed by default); an event has happened.
template <class Answer>
class RecordedQuery : public Query {
public:
    // The answer's type is a template parameter because RecordingDevice declares it private, so
    // this class cannot name it. Sharing the pointer lets set_occlusion_answer() change what
    // queries made earlier report.
    RecordedQuery(uint32_t type, std::shared_ptr<Answer> answer) : type_(type), answer_(std::move(answer)) {}
    uint32_t query_type() const override { return type_; }
    // Accepts any flags and keeps nothing: get_data() answers the same whether or not the query
    // was ever issued.
    Result issue(uint32_t flags) override { return ok; }
    // After set_occlusion_answer(250, false) an occlusion query returns ok_false and leaves `data`
    // untouched; after (250, true) it writes 250. An event query ignores both values and writes 1.
    Result get_data(void* data, uint32_t size, uint32_t flags) override
    {
        const bool occlusion = type_ == query_occlusion;
        if (occlusion && !answer_->ready)
            return ok_false;
        // A null or too small buffer is skipped and the result is still ok, so a caller can poll
        // without taking the value. The copy goes through memcpy because `data` need not be
        // aligned for a uint32_t.
        if (data != nullptr && size >= sizeof(uint32_t)) {
            const uint32_t answer = occlusion ? answer_->samples : 1;
            std::memcpy(data, &answer, sizeof answer);
        }
        return ok;
    }

private:
    uint32_t type_;
    std::shared_ptr<Answer> answer_;
};

// Has its storage when the device says so.
class RecordedTexture final : public CpuTexture {
public:
    RecordedTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
        PoolCounter counter, std::shared_ptr<const bool> storage_ready)
        : CpuTexture(width, height, levels, usage, format, pool, std::move(counter)),
          storage_ready_(std::move(storage_ready))
    {
    }
    // Reads the shared flag at each call, so set_texture_storage_ready() also changes the answer
    // of textures that already exist.
    bool storage_ready() const override { return *storage_ready_; }

private:
    std::shared_ptr<const bool> storage_ready_;
};

// Compares bits, not numbers: 0.0f and -0.0f count as different, and a NaN equals itself when its
// bits match. A state is therefore called redundant only when exactly the same bytes were sent
// again.
bool same_bytes(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

}  // namespace

// The constructor and destructor are private, so outside code gets its devices here and cannot put
// one on the stack.
RecordingDevice* RecordingDevice::create(uint32_t width, uint32_t height)
{
    return new RecordingDevice(width, height);
}

RecordingDevice::RecordingDevice(uint32_t width, uint32_t height)
    : pool_counter_(std::make_shared<uint32_t>(0)), width_(width), height_(height)
{
    make_default_surfaces(width, height);
    // The last argument tells whether there is an automatic depth-stencil surface; reset() takes
    // it from its parameters instead.
    reset_device_state(state_, width, height, true);
}

RecordingDevice::~RecordingDevice()
{
    reset_device_state(state_, width_, height_, true);
    drop_default_surfaces();
}

// The two surfaces get no pool counter. default_pool_count() thus covers only what callers
// created, and a back buffer reference still held by a caller does not make reset() fail.
void RecordingDevice::make_default_surfaces(uint32_t width, uint32_t height)
{
    back_buffer_ = new CpuSurface(nullptr, nullptr,
        {fmt_x8r8g8b8, rtype_surface, usage_rendertarget, pool_default, multisample_none, 0, width, height}, 0, 0,
        nullptr);
    depth_stencil_ = new CpuSurface(nullptr, nullptr,
        {fmt_d24s8, rtype_surface, usage_depthstencil, pool_default, multisample_none, 0, width, height}, 0, 0,
        nullptr);
    // The bindings are separate from the creation references kept in back_buffer_ and
    // depth_stencil_, so another target can be bound while the device's own surfaces stay alive.
    rebind<Surface>(render_target_, back_buffer_);
    rebind<Surface>(depth_target_, depth_stencil_);
}

// Unbinds first, then gives up the creation references. back_buffer_ and depth_stencil_ keep their
// old addresses afterwards, so make_default_surfaces() must follow unless the device is being
// destroyed.
void RecordingDevice::drop_default_surfaces()
{
    rebind<Surface>(render_target_, nullptr);
    rebind<Surface>(depth_target_, nullptr);
    back_buffer_->release();
    depth_stencil_->release();
}

std::vector<std::string> RecordingDevice::calls_named(std::string_view name) const
{
    std::vector<std::string> found;
    for (const std::string& line : calls_) {
        // Requiring a space or the end after the name keeps longer names out: "set_texture" finds
        // "set_texture 0 null" but not "set_texture_stage_state 0 1 4". The size is compared first
        // so that the index stays inside the line.
        if (line.starts_with(name) && (line.size() == name.size() || line[name.size()] == ' '))
            found.push_back(line);
    }
    return found;
}

// Leaves state_, the present count and the vertex locks alone. A state set before the clear
// therefore still counts as redundant when it is sent again with the same value afterwards.
void RecordingDevice::clear_calls()
{
    calls_.clear();
    state_calls_ = 0;
    redundant_state_calls_ = 0;
    draw_calls_ = 0;
}

// For calls logged without arguments; it spares the string stream that record_call() needs. Both
// honour set_recording().
void RecordingDevice::record(const char* name)
{
    if (recording_)
        calls_.emplace_back(name);
}

// Callers come here after their checks and before storing the new value, so refused calls are not
// counted. Sending 1 twice to a state that holds 0 gives two state calls, one of them redundant.
void RecordingDevice::count_state(bool changed)
{
    ++state_calls_;
    if (!changed)
        ++redundant_state_calls_;
}

// Hands the planned failure over once and disarms it. The methods that ask do so after checking
// their arguments, so a call refused for bad arguments leaves the failure waiting for the next
// valid one.
Result RecordingDevice::take_create_failure()
{
    const Result result = fail_next_create_;
    fail_next_create_ = ok;
    return result;
}

void RecordingDevice::mark_lost()
{
    record("mark_lost");
    loss_ = Loss::lost;
}

// Moves on only from a loss in progress; on a healthy device it does nothing, so it cannot make
// one ask for a reset.
void RecordingDevice::end_loss()
{
    if (loss_ == Loss::lost)
        loss_ = Loss::resettable;
}

// Reports the three stages of a loss: err_device_lost after mark_lost(), err_device_not_reset
// after end_loss(), and ok again after a successful reset().
Result RecordingDevice::test_cooperative_level()
{
    record("test_cooperative_level");
    switch (loss_) {
    case Loss::lost: return err_device_lost;
    case Loss::resettable: return err_device_not_reset;
    default: return ok;
    }
}

Result RecordingDevice::reset(PresentParameters* params)
{
    // The line is written before the null check, so null parameters are recorded as "reset 0 0".
    record_call("reset", params != nullptr ? params->back_buffer_width : 0,
        params != nullptr ? params->back_buffer_height : 0);
    if (params == nullptr)
        return err_invalid_call;
    // Refused before anything is touched: until end_loss() is called, the state and the surfaces
    // stay as they were. A device that was never lost may be reset too.
    if (loss_ == Loss::lost)
        return err_device_lost;
    reset_device_state(state_, width_, height_, true);
    drop_default_surfaces();
    // A default-pool resource that is still alive, such as one unreleased render target, refuses
    // the reset. The default surfaces are already gone by now, so they are made again at the old
    // size to keep the device usable. The state stays reset and loss_ keeps its value, so the
    // caller can release the resource and try again.
    if (*pool_counter_ != 0) {
        make_default_surfaces(width_, height_);
        return err_invalid_call;
    }
    // A size of 0 becomes 1, so 0 x 600 gives a back buffer of 1 x 600. The caller's parameters
    // are not written back.
    width_ = params->back_buffer_width == 0 ? 1 : params->back_buffer_width;
    height_ = params->back_buffer_height == 0 ? 1 : params->back_buffer_height;
    make_default_surfaces(width_, height_);
    // The state was first reset with the old size, so it is reset again to match the new size and
    // the choice of depth-stencil surface.
    reset_device_state(state_, width_, height_, params->enable_auto_depth_stencil != 0);
    gamma_.set_windowed(params->windowed != 0);
    loss_ = Loss::none;
    return ok;
}

// Counts only the frames that were accepted. Unlike test_cooperative_level(), it gives
// err_device_lost for both stages of a loss.
Result RecordingDevice::present()
{
    record("present");
    if (loss_ != Loss::none)
        return err_device_lost;
    ++present_count_;
    return ok;
}

// Scenes do not nest: a second begin fails and leaves the first one open. The draw methods do not
// look at in_scene_.
Result RecordingDevice::begin_scene()
{
    record("begin_scene");
    if (in_scene_)
        return err_invalid_call;
    in_scene_ = true;
    return ok;
}

Result RecordingDevice::end_scene()
{
    record("end_scene");
    if (!in_scene_)
        return err_invalid_call;
    in_scene_ = false;
    return ok;
}

Result RecordingDevice::clear(uint32_t rect_count, const Rect* rects, uint32_t flags, uint32_t color, float z,
    uint32_t stencil)
{
    // The rectangle is written out only when there is exactly one, giving eight numbers instead of
    // four. Two or more rectangles are recorded like a clear without any.
    if (rect_count == 1 && rects != nullptr) {
        record_call("clear", flags, color, z, stencil, rects->left, rects->top, rects->right, rects->bottom);
    } else {
        record_call("clear", flags, color, z, stencil);
    }
    return ok;
}

// Hands out caps_ as it is now, so a change made through caps() shows at the next call. Const
// methods like this one leave no line, since record() is not const.
Result RecordingDevice::get_device_caps(Caps* caps) const
{
    if (caps == nullptr)
        return err_invalid_call;
    *caps = caps_;
    return ok;
}

// The mode takes its size from the back buffer, so it changes with reset().
Result RecordingDevice::get_display_mode(DisplayMode* mode) const
{
    if (mode == nullptr)
        return err_invalid_call;
    *mode = {width_, height_, 60, fmt_x8r8g8b8};
    return ok;
}

// A fixed 256 MiB (268435456 bytes), whatever has been created.
uint32_t RecordingDevice::available_texture_mem() const
{
    return 256u << 20;
}

// Goes through gamma_, which decides whether the ramp reaches display_; a test sees the outcome in
// display_ramp().
void RecordingDevice::set_gamma_ramp(const GammaRamp& ramp)
{
    record("set_gamma_ramp");
    gamma_.set(ramp);
}

void RecordingDevice::get_gamma_ramp(GammaRamp* ramp) const
{
    *ramp = gamma_.ramp();
}

// The display is just a ramp in memory, so reading and writing it cannot fail.
bool RecordingDevice::Display::read(GammaRamp* out) const
{
    *out = ramp;
    return true;
}

bool RecordingDevice::Display::write(const GammaRamp& in)
{
    ramp = in;
    return true;
}

// There is one back buffer, at index 0, returned whatever is bound as the render target. The
// caller receives a reference of its own and must release it.
Result RecordingDevice::get_back_buffer(uint32_t index, Surface** surface)
{
    if (index != 0 || surface == nullptr)
        return err_invalid_call;
    back_buffer_->add_ref();
    *surface = back_buffer_;
    return ok;
}

Result RecordingDevice::get_render_target(uint32_t index, Surface** surface)
{
    record_call("get_render_target", index);
    if (index != 0 || surface == nullptr || render_target_ == nullptr)
        return err_not_found;
    render_target_->add_ref();
    *surface = render_target_;
    return ok;
}

Result RecordingDevice::set_render_target(uint32_t index, Surface* surface)
{
    // The line tells only whether the target is the back buffer; current_render_target() tells
    // which surface it is.
    record_call("set_render_target", index, surface == back_buffer_ ? "back_buffer" : "surface");
    // Null is refused, so a render target stays bound between calls; set_viewport() relies on that
    // when it reads the target's size.
    if (index != 0 || surface == nullptr || (surface->desc().usage & usage_rendertarget) == 0)
        return err_invalid_call;
    rebind<Surface>(render_target_, surface);
    // A new target resets the viewport to its whole area: one of 256 x 256 gives 0, 0, 256, 256
    // with depth 0 to 1. This happens even when the same surface is set again and leaves no
    // set_viewport line, so a caller wanting a smaller viewport must set it afterwards.
    const SurfaceDesc desc = surface->desc();
    state_.viewport = {0, 0, desc.width, desc.height, 0.0f, 1.0f};
    return ok;
}

Result RecordingDevice::get_depth_stencil_surface(Surface** surface)
{
    if (surface == nullptr)
        return err_invalid_call;
    if (depth_target_ == nullptr)
        return err_not_found;
    depth_target_->add_ref();
    *surface = depth_target_;
    return ok;
}

// Null is allowed here, unlike for the render target, and leaves no depth surface bound;
// get_depth_stencil_surface() then answers err_not_found. The viewport is not touched.
Result RecordingDevice::set_depth_stencil_surface(Surface* surface)
{
    record("set_depth_stencil_surface");
    if (surface != nullptr && (surface->desc().usage & usage_depthstencil) == 0)
        return err_invalid_call;
    rebind<Surface>(depth_target_, surface);
    return ok;
}

// The surface carries the pool counter, so it must be released before reset() can succeed.
// `lockable` has no effect.
Result RecordingDevice::create_render_target(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
    uint32_t quality, bool lockable, Surface** surface)
{
    record_call("create_render_target", width, height, format);
    if (surface == nullptr || width == 0 || height == 0)
        return err_invalid_call;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *surface = new CpuSurface(nullptr, nullptr,
        {format, rtype_surface, usage_rendertarget, pool_default, multisample, quality, width, height}, 0, 0,
        pool_counter_);
    return ok;
}

Result RecordingDevice::create_depth_stencil_surface(uint32_t width, uint32_t height, uint32_t format,
    uint32_t multisample, uint32_t quality, bool discard, Surface** surface)
{
    record_call("create_depth_stencil_surface", width, height, format);
    if (surface == nullptr || width == 0 || height == 0 || !format_is_depth(format))
        return err_invalid_call;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *surface = new CpuSurface(nullptr, nullptr,
        {format, rtype_surface, usage_depthstencil, pool_default, multisample, quality, width, height}, 0, 0,
        pool_counter_);
    return ok;
}

Result RecordingDevice::create_offscreen_plain_surface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
    Surface** surface)
{
    record_call("create_offscreen_plain_surface", width, height, format, pool);
    if (surface == nullptr || width == 0 || height == 0 || pool == pool_managed)
        return err_invalid_call;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *surface = new CpuSurface(nullptr, nullptr, {format, rtype_surface, 0, pool, multisample_none, 0, width, height},
        0, 0, pool_counter_);
    return ok;
}

// Like the three methods after it, this checks its pointers and moves no pixels: the destination
// keeps its contents, and the rectangles are not recorded.
Result RecordingDevice::stretch_rect(Surface* source, const Rect* source_rect, Surface* dest, const Rect* dest_rect,
    uint32_t filter)
{
    record_call("stretch_rect", filter);
    return source != nullptr && dest != nullptr ? ok : err_invalid_call;
}

Result RecordingDevice::color_fill(Surface* surface, const Rect* rect, uint32_t color)
{
    record_call("color_fill", color);
    return surface != nullptr ? ok : err_invalid_call;
}

Result RecordingDevice::get_render_target_data(Surface* render_target, Surface* dest)
{
    record("get_render_target_data");
    return render_target != nullptr && dest != nullptr ? ok : err_invalid_call;
}

Result RecordingDevice::update_surface(Surface* source, const Rect* source_rect, Surface* dest, int32_t dest_x,
    int32_t dest_y)
{
    record_call("update_surface", dest_x, dest_y);
    return source != nullptr && dest != nullptr ? ok : err_invalid_call;
}

Result RecordingDevice::create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
    uint32_t format, uint32_t pool, Texture** texture)
{
    record_call("create_texture", width, height, levels, usage, format, pool);
    if (texture == nullptr || width == 0 || height == 0 || format_bits(format) == 0)
        return err_invalid_call;
    // Render targets and dynamic textures are accepted in the default pool only.
    if ((usage & (usage_rendertarget | usage_dynamic)) != 0 && pool != pool_default)
        return err_invalid_call;
    // A format refused by the test gives err_not_available rather than err_invalid_call, so a
    // caller can tell a missing format from a bad argument and try another. Only this method looks
    // at the list, and a planned failure stays armed.
    if (std::find(refused_texture_formats_.begin(), refused_texture_formats_.end(), format)
        != refused_texture_formats_.end())
        return err_not_available;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *texture = new RecordedTexture(width, height, levels, usage, format, pool, pool_counter_, storage_ready_);
    return ok;
}

Result RecordingDevice::create_cube_texture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
    uint32_t pool, CubeTexture** texture)
{
    record_call("create_cube_texture", edge, levels, usage, format, pool);
    if (texture == nullptr || edge == 0 || format_bits(format) == 0)
        return err_invalid_call;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *texture = new CpuCubeTexture(edge, levels, usage, format, pool, pool_counter_);
    return ok;
}

Result RecordingDevice::create_volume_texture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
    uint32_t usage, uint32_t format, uint32_t pool, VolumeTexture** texture)
{
    record_call("create_volume_texture", width, height, depth, levels, usage, format, pool);
    if (texture == nullptr || width == 0 || height == 0 || depth == 0 || format_bits(format) == 0)
        return err_invalid_call;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *texture = new CpuVolumeTexture(width, height, depth, levels, usage, format, pool, pool_counter_);
    return ok;
}

// The line says only whether a texture was given; which one is bound at the stage can be read
// through state(). Null unbinds.
Result RecordingDevice::set_texture(uint32_t stage, BaseTexture* texture)
{
    record_call("set_texture", stage, texture == nullptr ? "null" : "texture");
    if (stage >= max_samplers)
        return err_invalid_call;
    rebind<BaseTexture>(state_.textures[stage], texture);
    return ok;
}

Result RecordingDevice::set_render_state(uint32_t state, uint32_t value)
{
    record_call("set_render_state", state, value);
    // The number is used as an index into the state array just below, so it has to be checked
    // first.
    if (!valid_render_state(state))
        return err_invalid_call;
    // The comparison must come before the store, or every call would look redundant.
    count_state(state_.render[state] != value);
    state_.render[state] = value;
    return ok;
}

Result RecordingDevice::set_texture_stage_state(uint32_t stage, uint32_t state, uint32_t value)
{
    record_call("set_texture_stage_state", stage, state, value);
    if (!valid_stage_state(stage, state))
        return err_invalid_call;
    count_state(state_.stage[stage][state] != value);
    state_.stage[stage][state] = value;
    return ok;
}

Result RecordingDevice::set_sampler_state(uint32_t sampler, uint32_t state, uint32_t value)
{
    record_call("set_sampler_state", sampler, state, value);
    if (!valid_sampler_state(sampler, state))
        return err_invalid_call;
    count_state(state_.sampler[sampler][state] != value);
    state_.sampler[sampler][state] = value;
    return ok;
}

Result RecordingDevice::set_transform(uint32_t transform, const Matrix* matrix)
{
    record_call("set_transform", transform);
    // Gives null for a transform the device does not keep, which is refused like a null matrix.
    Matrix* slot = transform_slot(state_, transform);
    if (slot == nullptr || matrix == nullptr)
        return err_invalid_call;
    count_state(!same_bytes(slot, matrix, sizeof(Matrix)));
    *slot = *matrix;
    return ok;
}

Result RecordingDevice::multiply_transform(uint32_t transform, const Matrix* matrix)
{
    record_call("multiply_transform", transform);
    // The given matrix goes on the left: a slot holding S becomes M * S when M is passed, and the
    // order matters because matrix products do not commute.
    Matrix* slot = transform_slot(state_, transform);
    if (slot == nullptr || matrix == nullptr)
        return err_invalid_call;
    *slot = *matrix * *slot;
    return ok;
}

// Null returns before anything is recorded, because the line is made from the viewport's fields.
Result RecordingDevice::set_viewport(const Viewport* viewport)
{
    if (viewport == nullptr)
        return err_invalid_call;
    record_call("set_viewport", viewport->x, viewport->y, viewport->width, viewport->height, viewport->min_z,
        viewport->max_z);
    // The area must lie inside the target bound now, and may touch its edge: at a width of 1024, x
    // 512 with width 512 ends at 1024 and passes, while x 513 ends at 1025 and is refused, leaving
    // the old viewport.
    const SurfaceDesc target = render_target_->desc();
    if (viewport->width == 0 || viewport->height == 0 || viewport->x + viewport->width > target.width
        || viewport->y + viewport->height > target.height)
        return err_invalid_call;
    state_.viewport = *viewport;
    return ok;
}

Result RecordingDevice::set_scissor_rect(const Rect* rect)
{
    if (rect == nullptr)
        return err_invalid_call;
    record_call("set_scissor_rect", rect->left, rect->top, rect->right, rect->bottom);
    state_.scissor = *rect;
    return ok;
}

Result RecordingDevice::set_material(const Material* material)
{
    record("set_material");
    if (material == nullptr)
        return err_invalid_call;
    count_state(!same_bytes(&state_.material, material, sizeof(Material)));
    state_.material = *material;
    return ok;
}

Result RecordingDevice::set_light(uint32_t index, const Light* light)
{
    record_call("set_light", index);
    // The range check relies on the light types being consecutive numbers from light_point to
    // light_directional.
    if (light == nullptr || light->type < light_point || light->type > light_directional)
        return err_invalid_call;
    // Must be read before light_slot(), which can add the slot. The first light given to a new
    // index then counts as a change even if it equals the slot's initial contents.
    const bool existed = index < state_.lights.size();
    LightSlot& slot = light_slot(state_, index);
    count_state(!existed || !same_bytes(&slot.light, light, sizeof(Light)));
    slot.light = *light;
    return ok;
}

// Needs no earlier set_light(): the slot is obtained the same way, and only its enabled flag is
// compared and changed.
Result RecordingDevice::light_enable(uint32_t index, bool enable)
{
    record_call("light_enable", index, enable ? 1 : 0);
    LightSlot& slot = light_slot(state_, index);
    count_state(slot.enabled != enable);
    slot.enabled = enable;
    return ok;
}

Result RecordingDevice::create_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
    VertexBuffer** buffer)
{
    record_call("create_vertex_buffer", length, usage, fvf, pool);
    // A dynamic buffer may not be in the managed pool; create_index_buffer() keeps the same rule.
    if (buffer == nullptr || length == 0 || ((usage & usage_dynamic) != 0 && pool == pool_managed))
        return err_invalid_call;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *buffer = new RecordingVertexBuffer(
        {fmt_vertexdata, rtype_vertexbuffer, usage, pool, length, fvf}, pool_counter_, vertex_locks_);
    return ok;
}

Result RecordingDevice::create_index_buffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
    IndexBuffer** buffer)
{
    record_call("create_index_buffer", length, usage, format, pool);
    if (buffer == nullptr || length == 0 || (format != fmt_index16 && format != fmt_index32)
        || ((usage & usage_dynamic) != 0 && pool == pool_managed))
        return err_invalid_call;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *buffer = new CpuIndexBuffer({format, rtype_indexbuffer, usage, pool, length, 0}, pool_counter_);
    return ok;
}

Result RecordingDevice::create_vertex_declaration(const VertexElement* elements, VertexDeclaration** declaration)
{
    record("create_vertex_declaration");
    if (elements == nullptr || declaration == nullptr)
        return err_invalid_call;
    *declaration = new CpuVertexDeclaration(elements);
    return ok;
}

// A declaration and an FVF code replace each other, so binding a declaration clears the code.
// Passing null clears it too, which leaves neither set.
Result RecordingDevice::set_vertex_declaration(VertexDeclaration* declaration)
{
    record_call("set_vertex_declaration", declaration == nullptr ? "null" : "declaration");
    rebind<VertexDeclaration>(state_.declaration, declaration);
    state_.fvf = 0;
    return ok;
}

Result RecordingDevice::set_fvf(uint32_t fvf)
{
    record_call("set_fvf", fvf);
    // The same code is redundant only when no declaration was bound. After
    // set_vertex_declaration() the code is 0, yet set_fvf(0) still counts as a change because it
    // removes the declaration.
    count_state(state_.fvf != fvf || state_.declaration != nullptr);
    rebind<VertexDeclaration>(state_.declaration, nullptr);
    state_.fvf = fvf;
    return ok;
}

// The offset and stride are stored even with a null buffer, so state() shows exactly what was sent
// last.
Result RecordingDevice::set_stream_source(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    record_call("set_stream_source", stream, buffer == nullptr ? "null" : "buffer", offset, stride);
    if (stream >= max_streams)
        return err_invalid_call;
    rebind<VertexBuffer>(state_.streams[stream].buffer, buffer);
    state_.streams[stream].offset = offset;
    state_.streams[stream].stride = stride;
    return ok;
}

Result RecordingDevice::set_indices(IndexBuffer* buffer)
{
    record_call("set_indices", buffer == nullptr ? "null" : "buffer");
    rebind<IndexBuffer>(state_.indices, buffer);
    return ok;
}

// Without a buffer on stream 0 the draw is recorded but refused, and draw_calls_ does not rise.
// The range of vertices is not checked against the buffer.
Result RecordingDevice::draw_primitive(uint32_t type, uint32_t start_vertex, uint32_t primitive_count)
{
    record_call("draw_primitive", type, start_vertex, primitive_count);
    if (state_.streams[0].buffer == nullptr)
        return err_invalid_call;
    ++draw_calls_;
    return ok;
}

Result RecordingDevice::draw_indexed_primitive(uint32_t type, int32_t base_vertex, uint32_t min_index,
    uint32_t vertex_count, uint32_t start_index, uint32_t primitive_count)
{
    record_call("draw_indexed_primitive", type, base_vertex, min_index, vertex_count, start_index,
        primitive_count);
    if (state_.streams[0].buffer == nullptr || state_.indices == nullptr)
        return err_invalid_call;
    ++draw_calls_;
    return ok;
}

// A draw_primitive() straight after this one fails until set_stream_source() binds stream 0 again,
// which exposes a caller that wrongly expects its binding to survive.
Result RecordingDevice::draw_primitive_up(uint32_t type, uint32_t primitive_count, const void* vertices,
    uint32_t stride)
{
    record_call("draw_primitive_up", type, primitive_count, stride);
    if (vertices == nullptr)
        return err_invalid_call;
    // Drawing from memory unbinds stream 0 and the indices.
    rebind<VertexBuffer>(state_.streams[0].buffer, nullptr);
    ++draw_calls_;
    return ok;
}

Result RecordingDevice::draw_indexed_primitive_up(uint32_t type, uint32_t min_index, uint32_t vertex_count,
    uint32_t primitive_count, const void* indices, uint32_t index_format, const void* vertices, uint32_t stride)
{
    record_call("draw_indexed_primitive_up", type, min_index, vertex_count, primitive_count, index_format,
        stride);
    if (vertices == nullptr || indices == nullptr)
        return err_invalid_call;
    rebind<VertexBuffer>(state_.streams[0].buffer, nullptr);
    rebind<IndexBuffer>(state_.indices, nullptr);
    ++draw_calls_;
    return ok;
}

Result RecordingDevice::create_vertex_shader(const char* source, VertexShader** shader)
{
    // The source is left out of the line, so a test sees that a shader was made but not its text.
    record("create_vertex_shader");
    if (source == nullptr || shader == nullptr)
        return err_invalid_call;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *shader = new RecordedVertexShader(source);
    return ok;
}

Result RecordingDevice::set_vertex_shader(VertexShader* shader)
{
    record_call("set_vertex_shader", shader == nullptr ? "null" : "shader");
    rebind<VertexShader>(state_.vertex_shader, shader);
    return ok;
}

Result RecordingDevice::create_pixel_shader(const char* source, PixelShader** shader)
{
    record("create_pixel_shader");
    if (source == nullptr || shader == nullptr)
        return err_invalid_call;
    if (const Result failure = take_create_failure(); failed(failure))
        return failure;
    *shader = new RecordedPixelShader(source);
    return ok;
}

Result RecordingDevice::set_pixel_shader(PixelShader* shader)
{
    record_call("set_pixel_shader", shader == nullptr ? "null" : "shader");
    rebind<PixelShader>(state_.pixel_shader, shader);
    return ok;
}

Result RecordingDevice::set_vertex_shader_constant_f(uint32_t first, const float* data, uint32_t count)
{
    record_call("set_vertex_shader_constant_f", first, count);
    // Constants are counted in registers of four floats. A range may end exactly at the limit, and
    // a refused one changes nothing.
    if (data == nullptr || first + count > max_vertex_constants)
        return err_invalid_call;
    // Copies straight across neighbouring registers: first 4 with count 2 takes 8 floats, 32
    // bytes, into registers 4 and 5. This needs the registers to lie without gaps in memory.
    std::memcpy(state_.vertex_constants[first].data(), data, count * 4 * sizeof(float));
    return ok;
}

Result RecordingDevice::set_pixel_shader_constant_f(uint32_t first, const float* data, uint32_t count)
{
    record_call("set_pixel_shader_constant_f", first, count);
    if (data == nullptr || first + count > max_pixel_constants)
        return err_invalid_call;
    // The same layout as for the vertex constants, with a limit of its own.
    std::memcpy(state_.pixel_constants[first].data(), data, count * 4 * sizeof(float));
    return ok;
}

Result RecordingDevice::create_query(uint32_t type, Query** query)
{
    record_call("create_query", type);
    if (query == nullptr)
        return err_invalid_call;
    // Only these two types exist here; any other gives err_not_available, which a caller can take
    // as the query not being supported. Each query shares the device's single occlusion answer.
    if (type != query_occlusion && type != query_event)
        return err_not_available;
    *query = new RecordedQuery<OcclusionAnswer>(type, occlusion_);
    return ok;
}

Result RecordingDevice::set_cursor_properties(uint32_t hot_x, uint32_t hot_y, Surface* image)
{
    record_call("set_cursor_properties", hot_x, hot_y);
    return image != nullptr ? ok : err_invalid_call;
}

void RecordingDevice::set_cursor_position(int32_t x, int32_t y, uint32_t flags)
{
    record_call("set_cursor_position", x, y, flags);
}

// Returns the visibility from before the call. The cursor starts hidden, so a first
// show_cursor(true) returns false and a second returns true.
bool RecordingDevice::show_cursor(bool show)
{
    record_call("show_cursor", show ? 1 : 0);
    const bool was = cursor_shown_;
    cursor_shown_ = show;
    return was;
}

// Nothing is ever drawn, so there are no pixels to give; the outputs are left as they were.
Result RecordingDevice::read_pixels(Surface* surface, std::vector<uint8_t>& rgba, uint32_t* width, uint32_t* height)
{
    return err_not_available;
}

}  // namespace platform::gpu
