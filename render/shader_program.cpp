#include "render/shader_program.h"

#include <cstdlib>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"

namespace gpu = platform::gpu;

namespace {

GfxD3D* direct3d_renderer()
{
    return renderer != nullptr && renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer) : nullptr;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string fileName) : fileName_(std::move(fileName))
{
    create();
    if (GfxD3D* const gfx = direct3d_renderer())
        gfx->addDeviceListener(this);
}

ShaderProgram::~ShaderProgram()
{
    release();
    if (vertexDeclaration != nullptr)
        vertexDeclaration->release();
    if (GfxD3D* const gfx = direct3d_renderer())
        gfx->removeDeviceListener(this);
}

void ShaderProgram::create()
{
    effect_.reset();
    const GfxD3D* const gfx = direct3d_renderer();
    device = gfx != nullptr ? gfx->device : nullptr;
    VfsFile file(fileName_);
    const auto bytes = file.readAll();
    if (device == nullptr || !bytes) {
        engine_log.writeText("Shader not found: ", fileName_.c_str());
        return;
    }
    std::string errors;
    effect_ = gpu::Effect::create(device, reinterpret_cast<const char*>(bytes->data()), bytes->size(), &errors);
    if (effect_ == nullptr) {
        engine_log.writeText("Failed to create effect ", fileName_.c_str());
        engine_log.writeText("errors: ", errors.c_str());
        report_fatal_error("FATAL ERROR! Failed to create effect");
        std::exit(1);
    }
}

void ShaderProgram::release()
{
    effect_.reset();
}

gpu::Result ShaderProgram::createVertexDeclaration(const gpu::VertexElement* elements)
{
    if (vertexDeclaration != nullptr) {
        vertexDeclaration->release();
        vertexDeclaration = nullptr;
    }
    const gpu::Result result =
        device != nullptr ? device->create_vertex_declaration(elements, &vertexDeclaration) : gpu::err_invalid_call;
    if (gpu::failed(result))
        engine_log.write("dvGFX2: Unable to create vertex declaration!\n");
    return result;
}

int ShaderProgram::apply(int pass)
{
    if (device == nullptr)
        return 0;
    device->set_vertex_declaration(vertexDeclaration);
    if (effect_ == nullptr)
        return 0;
    if (pass == 0) {
        uint32_t passes = 0;
        effect_->begin(&passes);
        effect_->begin_pass(0);
        return static_cast<int>(passes);
    }
    effect_->end_pass();
    effect_->begin_pass(static_cast<uint32_t>(pass));
    return -1;
}

void ShaderProgram::end()
{
    if (effect_ == nullptr)
        return;
    effect_->end_pass();
    effect_->end();
}

void ShaderProgram::setTechnique(const char* name)
{
    if (effect_ != nullptr)
        effect_->set_technique(name);
}
