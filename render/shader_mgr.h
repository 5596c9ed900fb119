// The shader and effect manager: effects, lookup textures, HDR resources and the model queue.
#pragma once

#include "platform/gpu/device.h"

class ShaderProgram;

// TODO(stand-in): of the effects only "blit.fx" with its unit quad is loaded; the lighting and
// planet programs, lookup textures, HDR targets and the model queue come with the manager.
class ShaderMgr
{
public:
    static ShaderMgr* instance();

    void init();
    void loadEffects();
    // Deletes the programs loadEffects made; also before the device that built them goes.
    void unloadEffects();
    void onDeviceLost();
    void onDeviceReset();
    // 0 normal, 1 "ANISO NORMAL", 2 highest.
    void setTextureFiltering(int mode) { textureFiltering = mode; }
    int getTextureFiltering() const { return textureFiltering; }
    // The single-sample depth surface used while rendering into a texture; null without HDR.
    platform::gpu::Surface* depthStencilSurface() const { return nullptr; }

    bool loaded = false;
    // The blits' effect and its unit quad (a renderer vertex buffer, -1 until made).
    ShaderProgram* blitProgram = nullptr;
    int quadBuffer = -1;

private:
    int textureFiltering = 0;
};

extern ShaderMgr* shader_mgr;
