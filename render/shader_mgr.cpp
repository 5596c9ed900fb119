#include "render/shader_mgr.h"

ShaderMgr* shader_mgr = nullptr;

ShaderMgr* ShaderMgr::instance()
{
    static ShaderMgr manager;
    shader_mgr = &manager;
    return shader_mgr;
}

// TODO(stand-in): no effects to load, release or restore yet.
void ShaderMgr::init()
{
}

void ShaderMgr::onDeviceLost()
{
}

void ShaderMgr::onDeviceReset()
{
}
