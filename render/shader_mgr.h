// The shader and effect manager: effects, lookup textures, HDR resources and the model queue.
#pragma once

#include "platform/gpu/device.h"

// TODO(stand-in): the manager loads its effects, HDR targets and unit quad; until then it has no
// device objects and every call around device creation and reset does nothing.
class ShaderMgr
{
public:
    static ShaderMgr* instance();

    void init();
    void onDeviceLost();
    void onDeviceReset();
    // The single-sample depth surface used while rendering into a texture; null without HDR.
    platform::gpu::Surface* depthStencilSurface() const { return nullptr; }
};

extern ShaderMgr* shader_mgr;
