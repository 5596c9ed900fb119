// Pixel shaders addressed by id, rebuilt from their kept source after a device reset.
#include <cstring>

#include "render/gfx_d3d.h"

namespace gpu = platform::gpu;

namespace {

// Ids come from one counter for the whole program; a failed build uses none.
int32_t next_pixel_shader_id = 0;

}  // namespace

// The record owns one reference to its shader. The pointer is null after releasePixelShaders, so
// nothing is released twice.
PixelShaderRecord::~PixelShaderRecord()
{
    if (shader != nullptr)
        shader->release();
}

int GfxD3D::createPixelShader(const char* source, int length)
{
    if (device == nullptr || source == nullptr)
        return -1;
    // A negative length means the source ends at its NUL. Otherwise at most length bytes are read,
    // stopping early at a NUL: length 7 with a NUL after 3 characters gives 3.
    const size_t size = length < 0 ? std::strlen(source) : strnlen(source, static_cast<size_t>(length));
    auto record = std::make_unique<PixelShaderRecord>();
    record->code.assign(source, size);
    if (record->code.empty() || gpu::failed(device->create_pixel_shader(record->code.c_str(), &record->shader))) {
        record->shader = nullptr;
        return -1;
    }
    record->id = next_pixel_shader_id++;
    const int id = record->id;
    pixelShaders[id] = std::move(record);
    return id;
}

bool GfxD3D::setPixelShader(int pixelShader)
{
    if (device == nullptr)
        return true;
    const auto found = pixelShaders.find(pixelShader);
    // An unknown id, such as the -1 of a failed create, unbinds the current shader.
    device->set_pixel_shader(found != pixelShaders.end() ? found->second->shader : nullptr);
    return true;
}

void GfxD3D::setPixelShaderConstants(int firstRegister, const float* data, int registerCount)
{
    if (device != nullptr)
        device->set_pixel_shader_constant_f(static_cast<uint32_t>(firstRegister), data,
            static_cast<uint32_t>(registerCount));
}

// Code and ids stay in the table, so callers' ids hold across a reset.
void GfxD3D::releasePixelShaders()
{
    for (const auto& [id, record] : pixelShaders) {
        if (record->shader != nullptr)
            record->shader->release();
        record->shader = nullptr;
    }
}

// Needs a device. Shaders still built are skipped; one that fails stays null and is tried again at
// the next call.
void GfxD3D::recreatePixelShaders()
{
    for (const auto& [id, record] : pixelShaders) {
        if (record->shader == nullptr && gpu::failed(device->create_pixel_shader(record->code.c_str(), &record->shader)))
            record->shader = nullptr;
    }
}
