/*
 * Builds lists of adapters, devices and display modes from the gpu system and answers later
 * lookups against them. Initialisation probes the GPU, creates the system and walks adapter by
 * adapter: modes are filtered, each format is checked for a device and a depth-stencil format, and
 * the two results are joined into mode combos. The walk and the searches share the globals below,
 * so direct3d must be set before anything here queries it, and the depth and stencil limits steer
 * every depth-stencil search.
 */
#include "render/d3d_enumeration.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gpu/probe.h"
#include "render/engine_log.h"

namespace gpu = platform::gpu;

gpu::System* direct3d = nullptr;
std::vector<AdapterInfo> d3d_adapters;
// Index into d3d_adapters, or -1 while no adapter with a windowed device has been chosen.
int32_t d3d_current_adapter = -1;
uint32_t d3d_min_depth_bits = 16;
// With 8 stencil bits asked for, D24S8 is the only candidate that can pass: D15S1 and D24X4S4 have
// too few, and the formats without stencil require a limit of 0.
uint32_t d3d_min_stencil_bits = 8;
std::vector<gpu::DisplayMode> display_modes;

namespace {

struct DepthCandidate {
    uint32_t format;
    uint32_t depthBits;
    uint32_t stencilBits;
    bool needsNoStencil;  // only tried when no stencil bits are asked for
};

// In the order they are tried.
constexpr DepthCandidate depth_candidates[] = {
    {gpu::fmt_d16, 16, 0, true},
    {gpu::fmt_d15s1, 15, 1, false},
    {gpu::fmt_d24x8, 24, 0, true},
    {gpu::fmt_d24s8, 24, 8, false},
    {gpu::fmt_d24x4s4, 24, 4, false},
    {gpu::fmt_d32, 32, 0, true},
};

bool candidate_allowed(const DepthCandidate& candidate)
{
    // The starting depth limit of 16 already shuts out D15S1, which has 15 bits.
    if (d3d_min_depth_bits > candidate.depthBits)
        return false;
    if (candidate.needsNoStencil)
        return d3d_min_stencil_bits == 0;
    return d3d_min_stencil_bits <= candidate.stencilBits;
}

std::vector<gpu::DisplayMode> adapter_modes(uint32_t adapter)
{
    std::vector<gpu::DisplayMode> modes;
    const uint32_t count = direct3d->adapter_mode_count(adapter, gpu::fmt_x8r8g8b8);
    for (uint32_t i = 0; i < count; ++i) {
        gpu::DisplayMode mode{};
        // A mode that fails to enumerate is skipped, and the later indices are still read.
        if (!gpu::failed(direct3d->enum_adapter_modes(adapter, gpu::fmt_x8r8g8b8, i, &mode)))
            modes.push_back(mode);
    }
    return modes;
}

// Every check is accepted, so the first eligible kind of vertex processing is taken.
uint32_t choose_vertex_processing(const gpu::Caps& caps)
{
    const bool hardware = (caps.dev_caps & gpu::devcaps_hwtransformandlight) != 0;
    // The pure-device bit counts only together with hardware transform; on its own it falls
    // through to software processing.
    if (hardware && (caps.dev_caps & gpu::devcaps_puredevice) != 0)
        return gpu::create_pure_device | gpu::create_hardware_vertexprocessing;
    if (hardware)
        return gpu::create_hardware_vertexprocessing;
    return gpu::create_software_vertexprocessing;
}

struct UsableFormat {
    uint32_t format;
    uint32_t vertexProcessing;
    uint32_t depthStencilFormat;
};

// Searches from the deepest limit down, because the candidate table starts with D16 and a single
// pass at 16 would settle for it. With a stencil limit of 0, the pass at 32 allows only D32 and
// the pass at 24 tries D24X8 first. With a limit of 8, the pass at 32 allows nothing and D24S8 is
// first tried at 24. The shared depth limit keeps the value of the last pass, so a later direct
// call to find_depth_stencil_format uses it.
bool find_depth_stencil_for(uint32_t adapter, uint32_t deviceType, uint32_t format, uint32_t& out)
{
    for (const uint32_t depthBits : {32u, 24u, 16u}) {
        d3d_min_depth_bits = depthBits;
        if (find_depth_stencil_format(adapter, deviceType, format, out))
            return true;
    }
    return false;
}

std::vector<UsableFormat> usable_formats(uint32_t adapter, const DeviceInfo& device,
    const std::vector<uint32_t>& formats)
{
    std::vector<UsableFormat> usable;
    for (const uint32_t format : formats) {
        if (gpu::failed(direct3d->check_device_type(adapter, device.deviceType, format, format, false)))
            continue;
        UsableFormat entry{format, choose_vertex_processing(device.caps), 0};
        if (find_depth_stencil_for(adapter, device.deviceType, format, entry.depthStencilFormat))
            usable.push_back(entry);
    }
    return usable;
}

bool enumerate_device(uint32_t adapter, const AdapterInfo& info, const std::vector<gpu::DisplayMode>& modes,
    const std::vector<uint32_t>& formats, DeviceInfo& device)
{
    device.deviceType = gpu::devtype_hal;
    device.typeName = "HAL";
    if (gpu::failed(direct3d->device_caps(adapter, device.deviceType, &device.caps)))
        return false;
    const std::vector<UsableFormat> usable = usable_formats(adapter, device, formats);
    // Modes form the outer loop, so the combos keep the ascending pixel-count order of the mode
    // list. A usable desktop format that no listed mode has adds no combo, but still counts for
    // windowed below.
    for (const gpu::DisplayMode& mode : modes) {
        for (const UsableFormat& format : usable) {
            if (format.format == mode.format)
                device.modes.push_back(
                    {mode.width, mode.height, mode.format, format.vertexProcessing, format.depthStencilFormat});
        }
    }
    const gpu::DisplayMode& desktop = info.desktopMode;
    const auto current = std::find_if(device.modes.begin(), device.modes.end(), [&](const ModeCombo& combo) {
        return combo.width == desktop.width && combo.height == desktop.height && combo.format == desktop.format;
    });
    // Falls back to the first combo, the smallest mode, when the desktop mode is not in the list.
    device.currentMode = current == device.modes.end() ? 0 : static_cast<int32_t>(current - device.modes.begin());
    device.windowed = std::any_of(usable.begin(), usable.end(),
        [&](const UsableFormat& format) { return format.format == formats.front(); });
    return !device.modes.empty();
}

bool enumerate_adapter(uint32_t adapter, AdapterInfo& info, std::vector<gpu::DisplayMode>& modes)
{
    direct3d->adapter_identifier(adapter, 0, &info.identifier);
    direct3d->adapter_display_mode(adapter, &info.desktopMode);
    modes = usable_display_modes(adapter_modes(adapter));
    // The desktop format must stay first, since enumerate_device reads formats.front() as the
    // desktop's when it sets windowed.
    std::vector<uint32_t> formats{info.desktopMode.format};
    for (const gpu::DisplayMode& mode : modes) {
        if (std::find(formats.begin(), formats.end(), mode.format) == formats.end())
            formats.push_back(mode.format);
    }
    DeviceInfo device;
    if (enumerate_device(adapter, info, modes, formats, device))
        info.devices.push_back(device);
    return !info.devices.empty();
}

// Takes the first windowed device in adapter order and copies that adapter's modes. If there is
// none, the index stays -1 and display_modes stays empty. The argument must run parallel to
// d3d_adapters.
void choose_current_adapter(const std::vector<std::vector<gpu::DisplayMode>>& adapterModes)
{
    for (size_t a = 0; a < d3d_adapters.size(); ++a) {
        AdapterInfo& adapter = d3d_adapters[a];
        for (size_t d = 0; d < adapter.devices.size(); ++d) {
            if (adapter.devices[d].windowed) {
                adapter.currentDevice = static_cast<int32_t>(d);
                d3d_current_adapter = static_cast<int32_t>(a);
                display_modes = adapterModes[a];
                return;
            }
        }
    }
}

}  // namespace

std::vector<gpu::DisplayMode> usable_display_modes(const std::vector<gpu::DisplayMode>& modes)
{
    std::vector<gpu::DisplayMode> usable;
    for (const gpu::DisplayMode& mode : modes) {
        if (mode.format != gpu::fmt_x8r8g8b8 || mode.width < 640 || mode.height < 400)
            continue;
        const bool known = std::any_of(usable.begin(), usable.end(), [&](const gpu::DisplayMode& other) {
            return other.width == mode.width && other.height == mode.height && other.format == mode.format;
        });
        // The third field is zeroed and left out of the comparison, so modes that differ only
        // there become one entry.
        if (!known)
            usable.push_back({mode.width, mode.height, 0, mode.format});
    }
    // The product is taken in 64 bits so that it cannot wrap. 1024x768 (786432) sorts before
    // 1280x720 (921600), and equal counts keep the adapter's order.
    std::stable_sort(usable.begin(), usable.end(), [](const gpu::DisplayMode& a, const gpu::DisplayMode& b) {
        return uint64_t{a.width} * a.height < uint64_t{b.width} * b.height;
    });
    return usable;
}

bool find_depth_stencil_format(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat, uint32_t& out)
{
    out = 0;
    for (const DepthCandidate& candidate : depth_candidates) {
        if (!candidate_allowed(candidate))
            continue;
        if (gpu::failed(direct3d->check_device_format(adapter, deviceType, adapterFormat, gpu::usage_depthstencil,
                gpu::rtype_surface, candidate.format)))
            continue;
        // Being offered as a depth surface is not enough; the format must also work together with
        // a render target of the adapter format.
        if (gpu::failed(direct3d->check_depth_stencil_match(adapter, deviceType, adapterFormat, adapterFormat,
                candidate.format)))
            continue;
        out = candidate.format;
        return true;
    }
    return false;
}

// Enumerated lists hold only X8R8G8B8 combos, so asking them for depth 16 or 24 ends at the first
// combo of that size. The result points into the caller's vector and is valid only while that
// vector is unchanged.
const ModeCombo* find_display_mode(const std::vector<ModeCombo>& modes, uint32_t width, uint32_t height, int depth)
{
    const uint32_t wanted = depth == 16 ? gpu::fmt_r5g6b5 : depth == 24 ? gpu::fmt_r8g8b8 : gpu::fmt_x8r8g8b8;
    const ModeCombo* firstOfSize = nullptr;
    for (const ModeCombo& combo : modes) {
        if (combo.width != width || combo.height != height)
            continue;
        if (combo.format == wanted)
            return &combo;
        if (firstOfSize == nullptr)
            firstOfSize = &combo;
    }
    return firstOfSize;
}

bool enumerate_d3d_devices()
{
    d3d_adapters.clear();
    display_modes.clear();
    d3d_current_adapter = -1;
    std::vector<std::vector<gpu::DisplayMode>> adapterModes;
    const uint32_t count = direct3d->adapter_count();
    for (uint32_t adapter = 0; adapter < count; ++adapter) {
        AdapterInfo info;
        std::vector<gpu::DisplayMode> modes;
        if (enumerate_adapter(adapter, info, modes)) {
            // Both lists grow together, so one index serves both. Adapters without a usable device
            // are left out, so an index can be lower than the adapter's number.
            d3d_adapters.push_back(info);
            adapterModes.push_back(modes);
        }
    }
    if (d3d_adapters.empty())
        return false;
    choose_current_adapter(adapterModes);
    return true;
}

void d3d_enumeration_init()
{
    // Without a display no system is created, which leads to the first exit below; any other
    // failed probe ends at the second, without enumerating.
    const platform::GpuProbeResult probe = platform::probe_gpu();
    if (probe != platform::GpuProbeResult::no_display)
        direct3d = gpu::create_gl_system();
    if (direct3d == nullptr) {
        engine_log.write("Can't create Direct3D9 interface");
        std::exit(1);
    }
    if (probe != platform::GpuProbeResult::ok || !enumerate_d3d_devices()) {
        engine_log.write("No compatible 3D devices found");
        std::exit(1);
    }
}

void d3d_enumeration_release()
{
    d3d_adapters.clear();
    display_modes.clear();
    // The system is released before the GPU beneath it, and the null pointer keeps a second call
    // from releasing it again.
    if (direct3d != nullptr)
        direct3d->release();
    direct3d = nullptr;
    platform::release_gpu();
}
