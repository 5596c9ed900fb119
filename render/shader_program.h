// A vertex/pixel shader pair or an effect, rebuilt from its source after every device reset.
#pragma once

#include <memory>
#include <string>

#include "platform/gpu/device.h"
#include "platform/gpu/effect.h"

// TODO(stand-in): only the effect form is built; the vertex/pixel form (a pair of shaders with
// their constant tables from one source) comes with the shader programs.
class ShaderProgram
{
public:
    // The effect form: builds the effect from the file (found by bare name) on the renderer's
    // device and registers with the renderer for device resets.
    explicit ShaderProgram(std::string fileName);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void create();
    void release();
    platform::gpu::Result createVertexDeclaration(const platform::gpu::VertexElement* elements);
    // Pass 0 begins the effect and gives its pass count; a later pass ends the one before and
    // gives -1. Without an effect: 0.
    int apply(int pass);
    void end();
    void setTechnique(const char* name);
    platform::gpu::Effect* effect() const { return effect_.get(); }
    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
    std::unique_ptr<platform::gpu::Effect> effect_;
    platform::gpu::VertexDeclaration* vertexDeclaration = nullptr;
    platform::gpu::Device* device = nullptr;
};
