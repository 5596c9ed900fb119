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
    // 0 normal, 1 "ANISO NORMAL", 2 highest.
    void setTextureFiltering(int mode) { textureFiltering = mode; }
    int getTextureFiltering() const { return textureFiltering; }
    // The single-sample depth surface used while rendering into a texture; null without HDR.
    platform::gpu::Surface* depthStencilSurface() const { return nullptr; }

private:
    int textureFiltering = 0;
};

extern ShaderMgr* shader_mgr;
