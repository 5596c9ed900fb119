// The graphics adapters, their devices and display modes, found before the entry function runs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu/device.h"

// One usable full-screen mode: its size and format with the vertex processing and the
// depth-stencil format found for that format.
struct ModeCombo {
    uint32_t width;
    uint32_t height;
    uint32_t format;
    uint32_t vertexProcessing;  // create flags: 0x50 pure hardware, 0x40 hardware, 0x80 mixed, 0x20 software
    uint32_t depthStencilFormat;
};

struct DeviceInfo {
    uint32_t deviceType = platform::gpu::devtype_hal;
    platform::gpu::Caps caps{};
    const char* typeName = "HAL";
    int32_t windowed = 0;  // the desktop format passed every check
    std::vector<ModeCombo> modes;
    int32_t currentMode = 0;
};

struct AdapterInfo {
    platform::gpu::AdapterIdentifier identifier{};
    platform::gpu::DisplayMode desktopMode{};
    std::vector<DeviceInfo> devices;
    int32_t currentDevice = 0;
};

extern platform::gpu::System* direct3d;
extern std::vector<AdapterInfo> d3d_adapters;
extern int32_t d3d_current_adapter;
extern uint32_t d3d_min_depth_bits;
extern uint32_t d3d_min_stencil_bits;
// The usable display modes of the adapter that can run in a window, for the options screen.
extern std::vector<platform::gpu::DisplayMode> display_modes;

// The adapter's X8R8G8B8 modes of at least 640x400, once per size and format, by pixel count.
std::vector<platform::gpu::DisplayMode> usable_display_modes(const std::vector<platform::gpu::DisplayMode>& modes);

// The first depth-stencil format within the search limits that the adapter offers for the
// format; false (out 0) when there is none.
bool find_depth_stencil_format(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat, uint32_t& out);

// The combo for a full-screen size: the one of the colour depth's format, else the first of
// that size; null when the size is not offered.
const ModeCombo* find_display_mode(const std::vector<ModeCombo>& modes, uint32_t width, uint32_t height,
    int depth);

// Fills the lists from `direct3d`; false when no adapter has a usable device.
bool enumerate_d3d_devices();

// Creates the graphics system and enumerates it; ends the process with code 1, before any window
// exists, when there is no system or no usable device.
void d3d_enumeration_init();
void d3d_enumeration_release();
