// Device creation, reset, loss and release of the renderer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/sys/timer.h"
#include "render/d3d_enumeration.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"
#include "render/screen_font.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

// Creates the graphics device from the enumerated adapters, carries it through loss and reset, and
// tears it down again. Creation finishes by running the reset path, so default-pool objects, view
// 0 and the first clear come from the same code at start-up and after a loss. A reset releases the
// default-pool objects, resets the device with the stored present parameters and then rebuilds
// them, notifying the registered shader programs on both sides. The lost flag blocks resets until
// the polling loop finds that the device can take one. At teardown, whatever holds device
// references goes before the device itself.
uint8_t hdr_disabled = 0;

namespace {

// The block-compressed formats have four-character codes far outside the consecutive range that
// readSupportedFormats walks, so they are listed one by one.
constexpr uint32_t supported_block_formats[] = {
    gpu::fmt_dxt1, gpu::fmt_dxt2, gpu::fmt_dxt3, gpu::fmt_dxt4, gpu::fmt_dxt5};

const char* device_type_name(uint32_t deviceType)
{
    switch (deviceType) {
    case gpu::devtype_ref:
        return "REF";
    case gpu::devtype_sw:
        return "SW";
    default:
        return "HAL";
    }
}

// `simulated` is set for a device type other than HAL. The software case ignores it, and an
// unknown combination adds nothing to the description.
const char* vertex_processing_name(uint32_t vertexProcessing, bool simulated)
{
    switch (vertexProcessing) {
    case gpu::create_pure_device | gpu::create_hardware_vertexprocessing:
        return simulated ? " (simulated pure hw vp)" : " (pure hw vp)";
    case gpu::create_hardware_vertexprocessing:
        return simulated ? " (simulated hw vp)" : " (hw vp)";
    case gpu::create_mixed_vertexprocessing:
        return simulated ? " (simulated mixed vp)" : " (mixed vp)";
    case gpu::create_software_vertexprocessing:
        return " (sw vp)";
    default:
        return "";
    }
}

const char* depth_stencil_name(uint32_t format)
{
    switch (format) {
    case gpu::fmt_d16:
        return " (D16)";
    case gpu::fmt_d15s1:
        return " (D15S1)";
    case gpu::fmt_d24x8:
        return " (D24X8)";
    case gpu::fmt_d24s8:
        return " (D24S8)";
    case gpu::fmt_d24x4s4:
        return " (D24X4S4)";
    case gpu::fmt_d32:
        return " (D32)";
    default:
        return "";
    }
}

// Version words carry the major number in bits 8-15 and the minor in bits 0-7.
uint32_t version_of(uint32_t word)
{
    // The upper half of a shader version word marks the shader kind, so it is masked off before
    // comparing. For example 0xFFFE0200 becomes 0x0200, version 2.0, which compares greater than
    // 0x0101, version 1.1.
    return word & 0xFFFF;
}

// A debugging adapter takes the device when present, with the reference device type.
bool find_debug_adapter(uint32_t& adapter)
{
    const uint32_t count = direct3d->adapter_count();
    for (uint32_t a = 0; a < count; ++a) {
        gpu::AdapterIdentifier identifier{};
        if (!gpu::failed(direct3d->adapter_identifier(a, 0, &identifier)) &&
            std::strstr(identifier.description, "PerfHUD") != nullptr) {
            adapter = a;
            return true;
        }
    }
    // `adapter` is left untouched here, so the caller keeps the default adapter 0 it started with.
    return false;
}

// The callback is optional: creation and checkDevice both reset the device with a null one.
void report_progress(DeviceProgressCallback progress, float value)
{
    if (progress != nullptr)
        progress(value);
}

}  // namespace

const char* d3d_error_name(gpu::Result result)
{
    return gpu::error_name(result);
}

void build_gamma_ramp(float g, uint16_t ramp[256])
{
    for (int i = 0; i < 256; ++i) {
        if (g == 1.0f) {
            // The identity ramp is exact: i * 257 takes 255 to 65535 and 128 to 32896. The power
            // formula below divides by 256 and would stop short of full white.
            ramp[i] = static_cast<uint16_t>(i * 256 + i);
            continue;
        }
        // Adding 0.5 makes the cast round to nearest: for g = 2 and i = 128, 0.25 * 65535 + 0.5 is
        // 16384.25, stored as 16384. The clamp below matters when the power reaches 1 or more, as
        // with g = 0, where the sum 65535.5 is cut to 65535.
        const double value = std::pow(i / 256.0, static_cast<double>(g)) * 65535.0 + 0.5;
        ramp[i] = static_cast<uint16_t>(std::min(value, 65535.0));
    }
}

GfxD3D::GfxD3D()
    : projectionStack(10, gpu::ts_projection, "PM Stack Overflow!", "PM Stack Underflow!",
          "PM Stack is not empty! entries left: "),
      worldStack(30, gpu::ts_world, "MWM Stack Overflow!", "MWM Stack Underflow!",
          "MWM Stack is not empty! entries left: "),
      viewStack(30, gpu::ts_view, "WVM Stack Overflow!", "WVM Stack Underflow!",
          "WVM Stack is not empty! entries left: ")
{
}

GfxD3D::~GfxD3D()
{
    // releaseDevice needs a live device. A renderer whose device was never created skips it, which
    // is why the fonts are cleared separately below.
    if (device != nullptr)
        releaseDevice();
    fonts.clear();
    defaultFont = currentFont = -1;
    reportLeftOverState();
}

void GfxD3D::reportLeftOverState() const
{
    // A balanced state has exactly one saved value, its base entry, so any other size means that
    // pushes and pops did not match. The matrix stacks below count from zero instead.
    for (int id = 0; id < render_state_count; ++id) {
        if (states[id].saved.size() == 1)
            continue;
        char line[96];
        std::snprintf(line, sizeof line, "States stack is not empty! item %d - %d entries left", id,
            static_cast<int>(states[id].saved.size()));
        engine_log.write(line);
    }
    for (const MatrixStack* stack : {&projectionStack, &worldStack, &viewStack}) {
        if (stack->depth() != 0)
            engine_log.writeInt(stack->leftOverMessage(), stack->depth());
    }
}

void GfxD3D::setLastError(gpu::Result result)
{
    lastErrorText = d3d_error_name(result);
}

void GfxD3D::readClientRect()
{
    clientRect = platform::client_rect(window);
}

bool GfxD3D::createDeviceObject(uint32_t adapter, uint32_t deviceType, uint32_t behaviour)
{
    const gpu::Result result = direct3d->create_device(adapter, deviceType, behaviour, &presentParams, &device);
    if (gpu::failed(result)) {
        // `device` is null after a failed attempt, so releaseDeviceObject and the other null
        // checks can rely on the pointer alone.
        device = nullptr;
        setLastError(result);
        return false;
    }
    device->get_device_caps(&caps);
    // Textures used before the first frame are stamped with the frame time; from 0 they would look
    // idle for as long as the clock has run, and the first sweep would drop them.
    gfx_frame_time = platform::system_time_ms();
    return true;
}

void GfxD3D::releaseDeviceObject()
{
    if (device == nullptr)
        return;
    // `release` returns the remaining reference count. A count above zero means some object still
    // holds the device; this is only logged, and the pointer is dropped either way.
    if (device->release() != 0)
        engine_log.write("Error: D3DDevice object is still referenced!");
    device = nullptr;
}

// Returns 1 with a working device, or 0 without one. The present parameters filled in here are
// kept as a member, because each later reset starts from them and changes only the size and the
// multisampling.
int GfxD3D::createDevice(void* instance_, platform::WindowHandle window_)
{
    instance = instance_;
    window = window_;
    // The enumeration ends the program without adapters; a renderer made without it has no device.
    if (direct3d == nullptr || d3d_adapters.empty())
        return 0;
    const AdapterInfo& adapter = d3d_adapters[0];
    const DeviceInfo& info = adapter.devices[adapter.currentDevice];
    const ModeCombo* mode = &info.modes[info.currentMode];
    // Windowed mode needs both the setting and an adapter device that supports it; otherwise the
    // full-screen mode search below runs.
    const bool windowed = !fullscreen && info.windowed != 0;
    readClientRect();
    presentParams = {};
    // A window without a client area would give a zero size, so each side is at least 1.
    uint32_t backWidth = static_cast<uint32_t>(std::max(clientRect.width(), 1));
    uint32_t backHeight = static_cast<uint32_t>(std::max(clientRect.height(), 1));
    if (!windowed) {
        // The requested size is tried first, then 1024 by 768 at the same depth. `width` and
        // `height` are overwritten with each fallback, so a request for 1600 by 900 that is not
        // offered leaves 1024 and 768 there for the rest of the renderer.
        const ModeCombo* chosen = find_display_mode(info.modes, width, height, depth);
        if (chosen == nullptr) {
            chosen = find_display_mode(info.modes, 1024, 768, depth);
            width = 1024;
            height = 768;
        }
        // Neither size offered: the desktop mode, at its own size.
        if (chosen == nullptr) {
            chosen = mode;
            width = static_cast<int32_t>(mode->width);
            height = static_cast<int32_t>(mode->height);
        }
        mode = chosen;
        backWidth = static_cast<uint32_t>(width);
        backHeight = static_cast<uint32_t>(height);
    }
    presentParams.back_buffer_width = backWidth;
    presentParams.back_buffer_height = backHeight;
    presentParams.back_buffer_format = mode->format;
    presentParams.back_buffer_count = 1;
    presentParams.multisample_type = gpu::multisample_none;
    presentParams.swap_effect = gpu::swap_discard;
    presentParams.device_window = window;
    presentParams.windowed = windowed ? 1 : 0;
    presentParams.enable_auto_depth_stencil = 1;
    presentParams.auto_depth_stencil_format = mode->depthStencilFormat;
    presentParams.presentation_interval = gpu::present_interval_immediate;
    width = static_cast<int32_t>(backWidth);
    height = static_cast<int32_t>(backHeight);

    const bool software = mode->vertexProcessing == gpu::create_software_vertexprocessing;
    if (software)
        engine_log.write("Forcing SW vertex processing");
    uint32_t creationAdapter = 0;
    uint32_t creationType = info.deviceType;
    if (find_debug_adapter(creationAdapter))
        creationType = gpu::devtype_ref;
    // Hardware vertex processing is tried first even when the mode asks for software. The
    // multithreaded flag makes the device guard its own calls.
    bool created = createDeviceObject(creationAdapter, creationType,
        gpu::create_hardware_vertexprocessing | gpu::create_multithreaded);
    if (!created)
        engine_log.writeText("Can't create hw vp D3D device\nD3D Returned error: ", lastErrorText);
    // The second attempt covers a failed creation and a device with vertex shaders of 1.1 or
    // lower: 0x0101 is replaced by a mixed device, 0x0200 is kept. The first device must be
    // released before another is made, and the new one uses adapter 0 with the enumerated type
    // even if a debugging adapter was found.
    if (!software && (!created || version_of(caps.vertex_shader_version) <= 0x0101)) {
        releaseDeviceObject();
        creationType = info.deviceType;
        if (!createDeviceObject(0, creationType, gpu::create_mixed_vertexprocessing | gpu::create_multithreaded)) {
            engine_log.writeText("Can't create mixed D3D device\nD3D Returned error: ", lastErrorText);
            return 0;
        }
        created = true;
    }
    // Software vertex processing gets no second attempt.
    if (!created)
        return 0;
    // Pixel shaders count as available from version 1.1; this reads the caps of whichever device
    // survived the attempts above.
    pixelShadersEnabled = version_of(caps.pixel_shader_version) >= 0x0101;
    buildDescription(creationType, mode->vertexProcessing, mode->depthStencilFormat);
    readSupportedFormats();

    sceneLevel = 0;
    reserveDefaultFont();
    // The reset creates the default-pool objects and sets up view 0, so it has to come before the
    // initial states and the shader manager. The default font has its id by then.
    resetDevice(nullptr);
    setInitialStates();
    restoreRenderTarget();
    ShaderMgr::instance()->init();
    return 1;
}

// Builds text of the form "HAL (pure hw vp): adapter name (D24S8)". The log line is written before
// the depth format is appended, so the log lacks that last part.
void GfxD3D::buildDescription(uint32_t deviceType, uint32_t vertexProcessing, uint32_t depthStencilFormat)
{
    description = device_type_name(deviceType);
    description += vertex_processing_name(vertexProcessing, deviceType != gpu::devtype_hal);
    if (deviceType == gpu::devtype_hal) {
        description += ": ";
        description += d3d_adapters[0].identifier.description;
    }
    engine_log.writeText("Device: ", description.c_str());
    description += depth_stencil_name(depthStencilFormat);
}

void GfxD3D::readSupportedFormats()
{
    supportedFormats.clear();
    // Support is tested for textures on adapter 0 against the current back buffer format, so the
    // list is valid only for that format. Formats are kept in the order they are tested,
    // block-compressed ones last.
    const auto check = [this](uint32_t format) {
        if (!gpu::failed(direct3d->check_device_format(0, gpu::devtype_hal, presentParams.back_buffer_format, 0,
                gpu::rtype_texture, format)))
            supportedFormats.push_back(format);
    };
    for (uint32_t format = gpu::fmt_r8g8b8; format <= gpu::fmt_x4r4g4b4; ++format)
        check(format);
    for (const uint32_t format : supported_block_formats)
        check(format);
}

bool GfxD3D::resetDevice(DeviceProgressCallback progress)
{
    // A device still marked lost cannot be reset, so checkDevice clears the flag before calling
    // this.
    if (deviceLost || device == nullptr)
        return false;
    readClientRect();
    // In a window the back buffer follows the client area; in full screen the chosen mode size
    // stays.
    if (presentParams.windowed) {
        width = clientRect.width();
        height = clientRect.height();
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    presentParams.back_buffer_width = static_cast<uint32_t>(width);
    presentParams.back_buffer_height = static_cast<uint32_t>(height);
    // The stored sample count takes effect only here, and only while HDR lighting is off.
    presentParams.multisample_type = hdr_disabled != 0 ? static_cast<uint32_t>(multisampleCount) : 0;

    host_services.release_particle_devices();
    device->lock();
    // Direct3D refuses a reset while default-pool resources exist, so they must all be gone before
    // the call below.
    releaseDefaultPool();
    gpu::Result result = device->reset(&presentParams);
    if (gpu::failed(result)) {
        // An unsupported sample count is a possible cause of the failure, so one more try is made
        // without multisampling. The default pool is already released and needs no second pass.
        presentParams.multisample_type = gpu::multisample_none;
        result = device->reset(&presentParams);
    }
    // On failure the device lock is given back and the default-pool objects stay released; they
    // are rebuilt only after a reset that succeeds.
    if (gpu::failed(result)) {
        setLastError(result);
        device->unlock();
        return false;
    }
    recreateDefaultPool(progress);
    device->unlock();

    resetViewZero();
    applyViewport();
    // The reset drops the device's cursor, so the image is set again from its file with the
    // remembered hot spot, and then its visibility.
    if (!cursorFile.empty()) {
        setCursorImage(cursorFile.c_str(), cursorHotX, cursorHotY);
        showCursor(cursorShown);
    }
    clear(gpu::clear_target | gpu::clear_zbuffer | gpu::clear_stencil);
    recomputeWidescreen();
    // A reset ends any open scene. When the caller was between beginScene and endScene, the scene
    // is reopened so that the nesting count still matches the device.
    if (sceneLevel > 0)
        device->begin_scene();
    return true;
}

// View 0 covers the whole back buffer, so this has to run after `width` and `height` have their
// final values.
void GfxD3D::resetViewZero()
{
    currentView = 0;
    GfxView whole;
    whole.width = width;
    whole.height = height;
    whole.fov = 60.0f;
    whole.nearClip = 0.001f;
    whole.farClip = 20000.0f;
    setViewParams(0, whole);
    selectView(0);
    engine_log.write("Creating viewport");
}

void GfxD3D::releaseDefaultPool()
{
    presentStillDrawing = false;
    host_services.release_grass_devices();
    releaseFontDeviceObjects();
    releaseDefaultPoolTextures();
    releaseDynamicBuffers();
    releasePixelShaders();
    // Listeners drop their device objects here and build them again in recreateDefaultPool, both
    // in the order they were added.
    for (ShaderProgram* program : deviceListeners)
        program->release();
    ShaderMgr::instance()->onDeviceLost();
}

void GfxD3D::recreateDefaultPool(DeviceProgressCallback progress)
{
    host_services.restore_grass_devices();
    // A reset returns render states to the device's defaults, so the remembered values no longer
    // hold; -1 marks them as not applied.
    for (RenderStateEntry& entry : states)
        entry.applied = -1;
    restoreFontDeviceObjects();
    report_progress(progress, -1.0f);
    recreateDynamicVertexBuffers();
    report_progress(progress, 0.2f);
    recreateDefaultPoolTextures();
    report_progress(progress, 0.4f);
    // Lights do not survive a reset either. Their records do, so each is sent again under its old
    // id together with its on or off state.
    for (const auto& [id, record] : lights) {
        sendLight(id, record);
        device->light_enable(static_cast<uint32_t>(id), record.enabled);
    }
    recreateDynamicIndexBuffers();
    report_progress(progress, 0.6f);
    recreatePixelShaders();
    for (ShaderProgram* program : deviceListeners)
        program->create();
    applyFixedFunctionDefaults(4);
    report_progress(progress, 0.8f);
    ShaderMgr::instance()->onDeviceReset();
    report_progress(progress, 1.0f);
}

void GfxD3D::releaseDefaultPoolTextures()
{
    // The object being filled may be a default-pool one; it is made again after the reset.
    if (uploading != nullptr)
        uploading->upload.restart();
    for (const std::unique_ptr<TextureEntry>& entry : textures) {
        // Only entries with a default-pool flag that are currently loaded lose their object. The
        // entry itself stays in its slot, so texture handles held elsewhere remain valid across
        // the reset.
        if (entry == nullptr || !entry->loaded || (entry->flags & TEX_DEFAULT_POOL_KINDS) == 0)
            continue;
        if (entry->object != nullptr)
            entry->object->release();
        entry->object = nullptr;
        entry->loaded = false;
    }
}

void GfxD3D::releaseFontDeviceObjects()
{
    for (const auto& [id, font] : fonts)
        font->invalidateDeviceObjects();
}

void GfxD3D::restoreFontDeviceObjects()
{
    for (const auto& [id, font] : fonts)
        font->restoreDeviceObjects();
}

bool GfxD3D::checkDevice()
{
    if (device == nullptr)
        return true;
    for (;;) {
        // While the device is lost this polls every 100 ms and keeps pumping window messages, so
        // the call blocks until the state changes. "Not reset" means the device is back and
        // waiting for a reset; any other result returns at once.
        const gpu::Result level = device->test_cooperative_level();
        if (level == gpu::err_device_lost) {
            deviceLost = true;
            host_services.pump_messages();
            platform::sleep_ms(100);
            continue;
        }
        if (level == gpu::err_device_not_reset) {
            deviceLost = false;
            resetDevice(nullptr);
            if (sceneLevel > 0)
                device->begin_scene();
        }
        return true;
    }
}

void GfxD3D::markDeviceLost()
{
    // With the flag set, resetDevice refuses to run.
    deviceLost = true;
    if (device != nullptr)
        device->mark_lost();
}

void GfxD3D::releaseDevice()
{
    // A bound texture or render target is referenced by the device, so the stages are emptied and
    // the original target is put back before the table releases its objects.
    for (uint32_t stage = 0; stage < gpu::max_texture_stages; ++stage)
        setTexture(-1, static_cast<int>(stage));
    restoreRenderTarget();
    for (std::unique_ptr<TextureEntry>& entry : textures) {
        if (entry != nullptr && entry->object != nullptr)
            entry->object->release();
    }
    textures.clear();
    uploading.reset();
    fonts.clear();
    // Programs and shaders built on the device go before it.
    ShaderMgr::instance()->unloadEffects();
    ShaderMgr::instance()->releaseHdrResources();
    ShaderMgr::instance()->quadBuffer = -1;
    releasePixelShaders();
    // Buffers still held would keep the device referenced.
    host_services.release_particle_devices();
    for (std::unique_ptr<VertexBufferRecord>& record : vertexBuffers) {
        if (record != nullptr && record->buffer != nullptr)
            record->buffer->release();
    }
    vertexBuffers.clear();
    for (std::unique_ptr<IndexBufferRecord>& record : indexBuffers) {
        if (record != nullptr && record->buffer != nullptr)
            record->buffer->release();
    }
    indexBuffers.clear();
    releaseDeviceObject();
}

bool GfxD3D::isDeviceAvailable() const
{
    // Tells whether enumeration found an adapter, not whether a device exists, so it can be true
    // before createDevice.
    return !d3d_adapters.empty();
}

const char* GfxD3D::deviceDescription() const
{
    return description.c_str();
}

const char* GfxD3D::lastError() const
{
    return lastErrorText;
}

int64_t GfxD3D::availableTextureMemory() const
{
    // -1 means there is no device, which keeps it apart from a device reporting 0 bytes free.
    return device != nullptr ? static_cast<int64_t>(device->available_texture_mem()) : -1;
}

void GfxD3D::addDeviceListener(ShaderProgram* program)
{
    // Only the pointer is kept, so a program must be removed before it is destroyed. One added
    // twice is called twice, and a removal takes out just its first entry.
    deviceListeners.push_back(program);
}

void GfxD3D::removeDeviceListener(ShaderProgram* program)
{
    const auto found = std::find(deviceListeners.begin(), deviceListeners.end(), program);
    if (found != deviceListeners.end())
        deviceListeners.erase(found);
}

void GfxD3D::setMultisample(int n)
{
    // For example 4 is stored as 4, while 1 and 17 both become 0, no multisampling.
    multisampleCount = n >= 2 && n <= 16 ? n : 0;
}

bool GfxD3D::supportsMultisample(int n) const
{
    if (direct3d == nullptr || d3d_adapters.empty())
        return false;
    const AdapterInfo& adapter = d3d_adapters[0];
    const DeviceInfo& info = adapter.devices[adapter.currentDevice];
    // Before the device exists, the format of the current enumerated mode stands in for the back
    // buffer format.
    const uint32_t format =
        device != nullptr ? presentParams.back_buffer_format : info.modes[info.currentMode].format;
    const uint32_t type = n == 1 ? gpu::multisample_none : static_cast<uint32_t>(n);
    return !gpu::failed(
        direct3d->check_device_multisample_type(0, info.deviceType, format, !fullscreen, type, nullptr));
}

void GfxD3D::setGamma(float g)
{
    if (device == nullptr)
        return;
    gpu::GammaRamp ramp{};
    build_gamma_ramp(g, ramp.red);
    // One curve serves all three channels, so the correction does not tint greys.
    std::memcpy(ramp.green, ramp.red, sizeof ramp.red);
    std::memcpy(ramp.blue, ramp.red, sizeof ramp.red);
    device->set_gamma_ramp(ramp);
}

void GfxD3D::queueRenderItem(int view, const dvMatrix& viewMatrix_, const dvMatrix& worldMatrix_,
    QueuedDrawable* object)
{
    if (view < 0 || view >= gfx_view_count)
        return;
    RenderQueueItem item;
    // The key is the object's address; the matrices are copied, but the item does not keep the
    // object alive. A view out of range drops the request silently.
    item.key = reinterpret_cast<uintptr_t>(object);
    item.viewMatrix = viewMatrix_;
    item.worldMatrix = worldMatrix_;
    views[view].renderQueue.push_back(item);
}

bool GfxD3D::setImmediateTextureLoad(bool on)
{
    immediateLoad = on;
    // Returns the new setting, not the previous one.
    return immediateLoad;
}
