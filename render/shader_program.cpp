/*
 * Builds an effect, or a vertex shader with an optional pixel shader, from one source file and
 * sets it on the device for drawing. Both constructors run create() and then register the object
 * as a device listener, so that it can be released and created again around a device reset.
 * create() fetches the device and the file's bytes and passes them to the effect path or the
 * shader path. Drawing calls apply(0), then the further passes in rising order, then end().
 */
#include "render/shader_program.h"

#include <cstdlib>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"

namespace gpu = platform::gpu;

namespace {

// Null when there is no renderer or it is not Direct3D. The downcast is valid only after that
// check, so callers must handle null.
GfxD3D* direct3d_renderer()
{
    return renderer != nullptr && renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer) : nullptr;
}

[[noreturn]] void shader_build_fatal(const char* text)
{
    report_fatal_error(text);
    // Keeps the noreturn promise if the report comes back; the builders rely on it not to go on
    // with a null object.
    std::exit(1);
}

}  // namespace

// isEffect_ is true by default, so this form clears it in the initializer list, before create()
// reads it to choose a path.
ShaderProgram::ShaderProgram(std::string label, std::string fileName, std::string vertexEntry,
    std::string vertexProfile, bool hasPixelShader, std::string pixelEntry, std::string pixelProfile)
    : fileName_(std::move(fileName)), vertexEntry_(std::move(vertexEntry)), vertexProfile_(std::move(vertexProfile)),
      pixelEntry_(std::move(pixelEntry)), pixelProfile_(std::move(pixelProfile)), hasPixelShader_(hasPixelShader),
      isEffect_(false)
{
    static_cast<void>(label);
    create();
    registerWithRenderer();
}

ShaderProgram::ShaderProgram(std::string fileName) : fileName_(std::move(fileName))
{
    create();
    registerWithRenderer();
}

ShaderProgram::~ShaderProgram()
{
    // release() leaves the vertex declaration alone, so it is dropped separately here. The
    // listener entry must go too, or the renderer would keep a pointer to a destroyed object.
    release();
    if (vertexDeclaration_ != nullptr)
        vertexDeclaration_->release();
    if (GfxD3D* const gfx = direct3d_renderer())
        gfx->removeDeviceListener(this);
}

void ShaderProgram::registerWithRenderer()
{
    if (GfxD3D* const gfx = direct3d_renderer())
        gfx->addDeviceListener(this);
}

void ShaderProgram::create()
{
    // Lets create() run repeatedly: the old objects go first, and the device pointer is then
    // fetched anew.
    release();
    const GfxD3D* const gfx = direct3d_renderer();
    device_ = gfx != nullptr ? gfx->device : nullptr;
    VfsFile file(fileName_);
    const auto bytes = file.readAll();
    if (device_ == nullptr || !bytes) {
        engine_log.write(("Shader " + fileName_ + " not found!").c_str());
        return;
    }
    const auto* const text = reinterpret_cast<const char*>(bytes->data());
    if (isEffect_)
        createEffect(text, bytes->size());
    else
        createShaders(text, bytes->size());
}

void ShaderProgram::createEffect(const char* text, size_t length)
{
    std::string errors;
    effect_ = gpu::Effect::create(device_, text, length, &errors);
    if (effect_ == nullptr) {
        engine_log.writeText("Failed to create effect ", fileName_.c_str());
        engine_log.writeText("errors: ", errors.c_str());
        shader_build_fatal("FATAL ERROR! Failed to create effect");
    }
}

void ShaderProgram::createShaders(const char* text, size_t length)
{
    std::string body;
    vertexConstants_ = compileEntry(text, length, gpu::ShaderStage::vertex, vertexEntry_, &body);
    if (gpu::failed(device_->create_vertex_shader(body.c_str(), &vertexShader_))) {
        engine_log.writeText("Failed to create vertex shader ", vertexEntry_.c_str());
        shader_build_fatal("FATAL ERROR! Failed to create vertex shader");
    }
    const GfxD3D* const gfx = direct3d_renderer();
    // The pixel members are still null from release(), so apply() will set a null pixel shader.
    if (!hasPixelShader_ || gfx == nullptr || !gfx->pixelShadersEnabled)
        return;
    pixelConstants_ = compileEntry(text, length, gpu::ShaderStage::pixel, pixelEntry_, &body);
    if (gpu::failed(device_->create_pixel_shader(body.c_str(), &pixelShader_))) {
        engine_log.writeText("Failed to create pixel shader ", pixelEntry_.c_str());
        shader_build_fatal("FATAL ERROR! Failed to create pixel shader");
    }
}

std::unique_ptr<gpu::ConstantTable> ShaderProgram::compileEntry(const char* text, size_t length,
    gpu::ShaderStage stage, const std::string& entry, std::string* body)
{
    auto constants = std::make_unique<gpu::ConstantTable>();
    std::string errors;
    // A failure ends the process, so the returned table is never null.
    if (!gpu::read_shader_entry(text, length, stage, entry, body, constants.get(), &errors)) {
        const bool vertex = stage == gpu::ShaderStage::vertex;
        engine_log.writeText(vertex ? "Couldn't compile shader " : "couldn't compile pixel shader ", entry.c_str());
        engine_log.writeText("errors: ", errors.c_str());
        shader_build_fatal(vertex ? "FATAL ERROR! Failed to create vertex shader" : "FATAL ERROR! Failed to create pixel shader");
    }
    return constants;
}

void ShaderProgram::release()
{
    effect_.reset();
    if (vertexShader_ != nullptr)
        vertexShader_->release();
    // Cleared after its release, so that a second release() does not give the same reference back
    // twice.
    vertexShader_ = nullptr;
    vertexConstants_.reset();
    if (pixelShader_ != nullptr)
        pixelShader_->release();
    pixelShader_ = nullptr;
    pixelConstants_.reset();
}

gpu::Result ShaderProgram::createVertexDeclaration(const gpu::VertexElement* elements)
{
    // The old declaration goes first, so without a device the program is left with none and the
    // result is err_invalid_call.
    if (vertexDeclaration_ != nullptr) {
        vertexDeclaration_->release();
        vertexDeclaration_ = nullptr;
    }
    const gpu::Result result =
        device_ != nullptr ? device_->create_vertex_declaration(elements, &vertexDeclaration_) : gpu::err_invalid_call;
    if (gpu::failed(result))
        engine_log.write("dvGFX2: Unable to create vertex declaration!\n");
    return result;
}

// With an effect of two passes, apply(0) returns 2, apply(1) closes pass 0, opens pass 1 and
// returns -1, and end() closes pass 1 and the effect.
int ShaderProgram::apply(int pass)
{
    if (device_ == nullptr)
        return 0;
    device_->set_vertex_declaration(vertexDeclaration_);
    if (effect_ == nullptr) {
        device_->set_vertex_shader(vertexShader_);
        device_->set_pixel_shader(pixelShader_);
        return 0;
    }
    if (pass == 0) {
        uint32_t passes = 0;
        effect_->begin(&passes);
        effect_->begin_pass(0);
        return static_cast<int>(passes);
    }
    // Expects the previous pass to be open, so passes must follow an apply(0) without an end()
    // between them.
    effect_->end_pass();
    effect_->begin_pass(static_cast<uint32_t>(pass));
    return -1;
}

void ShaderProgram::end()
{
    if (effect_ != nullptr) {
        effect_->end_pass();
        effect_->end();
    }
    if (pixelShader_ != nullptr && device_ != nullptr)
        device_->set_pixel_shader(nullptr);
}

void ShaderProgram::setTechnique(const char* name)
{
    if (effect_ != nullptr)
        effect_->set_technique(name);
}
