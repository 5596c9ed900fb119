#include "render/shader_mgr.h"

#include <cstring>

#include "render/gfx_d3d.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

ShaderMgr* shader_mgr = nullptr;

namespace {

// The unit quad as a strip: (0, 0), (0, 1), (1, 0), (1, 1).
constexpr float unit_quad[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};

constexpr gpu::VertexElement position_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    gpu::decl_end(),
};

}  // namespace

ShaderMgr* ShaderMgr::instance()
{
    static ShaderMgr manager;
    shader_mgr = &manager;
    return shader_mgr;
}

void ShaderMgr::init()
{
    if (renderer == nullptr)
        return;
    loadEffects();
    loaded = true;
    quadBuffer = renderer->createVertexBuffer(4, GFXVERTEXNONE, gpu::usage_writeonly, sizeof unit_quad[0]);
    void* const vertices = renderer->lockVertexBuffer(quadBuffer, 0, 4, 0, true);
    if (vertices != nullptr) {
        std::memcpy(vertices, unit_quad, sizeof unit_quad);
        renderer->unlockVertexBuffer(quadBuffer);
    }
}

void ShaderMgr::loadEffects()
{
    unloadEffects();
    blitProgram = new ShaderProgram("blit.fx");
    blitProgram->createVertexDeclaration(position_declaration);
}

void ShaderMgr::unloadEffects()
{
    delete blitProgram;
    blitProgram = nullptr;
}

// TODO(stand-in): no HDR resources or effect-manager objects to release or restore yet.
void ShaderMgr::onDeviceLost()
{
}

void ShaderMgr::onDeviceReset()
{
}
