// The skinning effect: skinned meshes are posed on the graphics card by "skelanim.fx", with
// their bone matrices, the transforms and the scene light, and for the decay and transporter
// looks three textures of its own.
#pragma once

#include <cstdint>

#include "platform/gpu/device.h"

class dvMesh;
class ShaderProgram;

// The effect holds this many bone matrices; bones past them are never written.
inline constexpr int skin_effect_bone_slots = 30;

class SkinEffect
{
public:
    // Made on first use, with nothing loaded and drawing enabled.
    static SkinEffect* instance();

    // With the shader manager's effects: the program, its declaration and the textures. A
    // missing texture file is logged and leaves it and the ones after it unloaded.
    void init();
    // On device loss and when the manager lets its effects go.
    void release();

    // `beginLit` while enabled.
    void applyLit(const dvMesh& mesh);
    void beginLit(const dvMesh& mesh);
    void beginDecay(const dvMesh& mesh, float level);
    void beginTransport(const dvMesh& mesh, float level);
    void end();

    ShaderProgram* program = nullptr;
    platform::gpu::BaseTexture* decayTexture = nullptr;
    platform::gpu::BaseTexture* deathTexture = nullptr;
    platform::gpu::BaseTexture* transporterTexture = nullptr;
    uint8_t enabled = 1;

private:
    SkinEffect() = default;
    void setBoneMatrices(const dvMesh& mesh);
    void setCommonParameters();
    // Binds the two look textures and sets the alpha test of the decay and transporter looks.
    void setLookStages(platform::gpu::BaseTexture* second, float level);
};

// level x factor truncated toward zero; 255 when that is above 255 or negative.
int skin_alpha_reference(float level, float factor);
