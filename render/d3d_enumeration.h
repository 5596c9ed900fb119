// The graphics interface and the display modes, found before the entry function runs.
#pragma once

#include <vector>

#include "platform/gpu/probe.h"

// The modes of the primary display.
extern std::vector<platform::DisplayModeInfo> display_modes;

// Creates the graphics interface and lists the display modes; ends the process with code 1,
// before any window exists, when there is no usable device.
void d3d_enumeration_init();
void d3d_enumeration_release();
