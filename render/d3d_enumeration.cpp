#include "render/d3d_enumeration.h"

#include <cstdlib>

#include "render/engine_log.h"

const EngineLog engine_log;
std::vector<platform::DisplayModeInfo> display_modes;

// TODO(stand-in): the probe checks for a usable context and lists the modes; adapters, devices
// and depth formats come with the renderer.
void d3d_enumeration_init()
{
    switch (platform::probe_gpu(display_modes)) {
    case platform::GpuProbeResult::ok:
        return;
    case platform::GpuProbeResult::no_display:
        engine_log.write("Can't create Direct3D9 interface");
        break;
    case platform::GpuProbeResult::no_device:
        engine_log.write("No compatible 3D devices found");
        break;
    }
    std::exit(1);
}

void d3d_enumeration_release()
{
    display_modes.clear();
    platform::release_gpu();
}
